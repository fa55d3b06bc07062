#pragma once
// The rows of a data set as a Qt table for TDBGrid. A cell is read from the data set only when
// a view asks for it, so painting a screenful of a 100,000-row data set reads that screenful.
// The model follows the data set through a data link and tells the grid, before and after the
// rows change, so that the grid can close its cell editor and move its current cell.

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <vector>

#include "controls/DataEventLink.h"
#include "data/TDataSource.h"

class TCustomADODataSet;

// One column of a grid: the data set's column it shows, its title and whether it is shown.
struct TColumn {
    QString FieldName;
    QString Title;
    bool Visible = true;
    Qt::Alignment TitleAlignment = Qt::AlignCenter;
};

class GridModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    // What the row indicator shows for a row (vertical header data in this role).
    static constexpr int IndicatorRole = Qt::UserRole + 1;
    enum Indicator { IndicatorNone, IndicatorBrowsing, IndicatorEditing, IndicatorInserting };

    explicit GridModel(QObject* parent = nullptr);

    void SetDataSource(TDataSource* source);
    TDataSource* DataSource() const { return link_.DataSource(); }
    TCustomADODataSet* DataSet() const;  // nullptr unless open
    int CurrentRow() const;              // -1 with no rows
    // Whether a row of the view is the empty row an editable grid shows over no rows.
    bool IsEmptyRow(int row) const { return row >= 0 && row < rows_ && CurrentRow() < 0; }

    // Column definitions; with none, every column of the data set titled with its name.
    void SetColumns(const QList<TColumn>& columns);
    const QList<TColumn>& Columns() const { return definitions_; }
    const QList<TColumn>& ShownColumns() const { return shown_; }
    TField* FieldOf(int column) const;  // nullptr when the data set lacks it or is closed

    void SetEditable(bool on);
    void SetTitleColor(const QColor& color);
    // Shows the rows the data set has read since the view last heard of them: at the end, or
    // above the new row being appended after the last.
    void ShowArrivedRows();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  signals:
    void RowsAboutToChange();  // the rows, their order or the current row are about to change
    void RowsChanged();        // ... and have changed
    void RowsCameAbove();      // rows arrived above the current row, a new one after the last

  private:
    void OnDataEvent(TDataEvent event, TField* field);
    void Rebuild();
    int ShownRowCount() const;
    void RefreshRows();
    void MarkCurrentRow();

    DataEventLink link_{[this](TDataEvent event, TField* field) { OnDataEvent(event, field); }};
    QList<TColumn> definitions_;
    QList<TColumn> shown_;
    std::vector<int> fieldIndexes_;  // per shown column; -1 when the data set lacks it
    int rows_ = 0;
    int markedRow_ = -1;
    bool newRowShown_ = false;  // a row being appended after the last is among the rows shown
    bool editable_ = true;
    QColor titleColor_;
};
