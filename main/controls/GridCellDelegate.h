#pragma once
// The cell editor of a TDBGrid is a TDBEdit bound to the cell's column, so a cell types,
// refuses characters and writes its text exactly as an edit box does. The delegate hands the
// keys that belong to the grid (moving between rows, Insert, Ctrl+Delete, Escape, Tab) to the
// grid, and keeps an editor whose text was refused open.

#include <QStyledItemDelegate>

class TDBGrid;

class GridCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    explicit GridCellDelegate(TDBGrid* grid);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

  protected:
    bool eventFilter(QObject* object, QEvent* event) override;

  private:
    TDBGrid* grid_;
};
