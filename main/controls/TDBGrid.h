#pragma once
// A grid over the rows of a data source's data set, the current row marked by the row
// indicator and kept in step with the data set both ways.
//
//   auto* grid = new TDBGrid(groupBox);
//   grid->SetDataSource(DataSourceDitale);
//   grid->SetColumns({{"Cust_no", "客戶編號"}, {"ap_user", "", false}});  // or none: all columns
//   grid->SetReadOnly(true);
//   grid->SetImeName(kChineseInputMethod);
//   connect(grid, &TDBGrid::CellClick, this, [this](int column) { ... });
//
// Clicking a row makes it current (settling the pending row first). An editable grid edits the
// current row as the clerk types into a cell (the cell editor is a TDBEdit); Down on the last
// row appends a row, and on a new row nothing was typed into does nothing at the end of the
// rows and cancels the row elsewhere; Up on such a row at the end cancels it; Insert inserts a
// row; Ctrl+Delete deletes the current row after "Delete record?"; Escape puts back the cell
// being typed into, and with nothing being typed cancels the row; leaving the grid cancels a
// new row nothing was typed into. In every grid Tab and Shift+Tab walk the cells row by row and
// leave the grid after its last cell or before its first. Column widths follow the fields' display
// widths. However the grid is resized, its current row stays in sight.

#include <QPointer>
#include <QTableView>

#include "controls/GridModel.h"
#include "controls/TDBEdit.h"

class TDBGrid : public QTableView {
    Q_OBJECT
  public:
    explicit TDBGrid(QWidget* parent = nullptr);
    ~TDBGrid() override;

    void SetDataSource(TDataSource* source) { model_->SetDataSource(source); }
    TDataSource* DataSource() const { return model_->DataSource(); }

    // Column definitions in their order; with none (the default) the grid shows every column of
    // the data set in its order, each titled with its name.
    void SetColumns(const QList<TColumn>& columns) { model_->SetColumns(columns); }
    const QList<TColumn>& Columns() const { return model_->Columns(); }

    void SetReadOnly(bool on);
    bool ReadOnly() const { return readOnly_; }

    // The input method of the grid and of its cell editor.
    void SetImeName(const QString& name);
    QString ImeName() const;

    // The colour of the column titles (the style's when not set).
    void SetTitleColor(const QColor& color) { model_->SetTitleColor(color); }

    // The cell editor while one is open.
    TDBEdit* CellEditor() const { return editor_; }

    // Used by the cell editor's delegate.
    QWidget* CreateCellEditor(QWidget* parent, const QModelIndex& index);
    static bool IsGridKey(const QKeyEvent& event);
    void GridKey(QKeyEvent* event);

  signals:
    // The left mouse button was released over a data cell (not a title, not the row
    // indicator, not an open cell editor) of the row that is current; the grid column.
    void CellClick(int column);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

  private:
    TCustomADODataSet* DataSet() const { return model_->DataSet(); }
    bool CanModify() const;
    bool UntouchedNewRow() const;
    bool CommitCellEditor();
    void CloseCellEditor();
    void FollowCurrentRow();
    void SetCurrentCell(int row, int column);
    void KeepCurrentRowInSight();
    void MoveDataSetTo(int row);
    void LayOutColumns();
    int DefaultColumnWidth(int column) const;
    void RowDown();
    void RowUp();
    void EscapeKey();
    bool TabKey(bool forward);
    void LeaveByTab(bool forward);
    int FirstShownColumn(int step) const;
    void ChooseColumnAt(int x);
    void DeleteKey();
    void LeaveGrid();
    bool Contains(const QWidget* widget) const;

    GridModel* model_;
    QPointer<TDBEdit> editor_;
    QMetaObject::Connection focusWatch_;
    bool readOnly_ = false;
    bool following_ = false;    // the current cell moves because the data set moved
    bool pressOnCell_ = false;  // the last press landed on a data cell of the current row
};
