/*
 * Joins the view's editing machinery to the grid and its bound cell editor: the grid makes the
 * editor, the editor writes its own text through TryUpdateRecord, and the event filter decides
 * which keys reach the base delegate. No text passes through the model.
 */
#include "controls/GridCellDelegate.h"

#include <QKeyEvent>

#include "controls/TDBEdit.h"
#include "controls/TDBGrid.h"

GridCellDelegate::GridCellDelegate(TDBGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

QWidget* GridCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                        const QModelIndex& index) const {
    return grid_->CreateCellEditor(parent, index);
}

// The editor shows its column by itself, and follows it.
void GridCellDelegate::setEditorData(QWidget*, const QModelIndex&) const {}

void GridCellDelegate::setModelData(QWidget* editor, QAbstractItemModel*,
                                    const QModelIndex&) const {
    if (auto* cell = qobject_cast<TDBEdit*>(editor)) {
        cell->TryUpdateRecord();
    }
}

bool GridCellDelegate::eventFilter(QObject* object, QEvent* event) {
    auto* cell = qobject_cast<TDBEdit*>(object);
    if (!cell) {
        return QStyledItemDelegate::eventFilter(object, event);
    }
    switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            // Tested first because the base delegate would take Tab and Escape itself and close
            // the editor.
            if (TDBGrid::IsGridKey(*key)) {
                grid_->GridKey(key);
                return true;
            }
            const bool submits = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            // A refused text ends the key here; passed on, Enter would make the base delegate
            // commit and close the editor.
            if (submits && !cell->TryUpdateRecord()) {
                return true;
            }
            return QStyledItemDelegate::eventFilter(object, event);
        }
        case QEvent::FocusOut:
            return false;  // the editor writes its text itself and stays open if it was refused
        default:
            return QStyledItemDelegate::eventFilter(object, event);
    }
}
