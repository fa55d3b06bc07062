#pragma once
// A clerk at a data grid, for the window tests: the rows it shows and a click into one cell.
// A fixture derives from GridHands to call these by their plain names.

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>

#include "data/controls/GridModel.h"
#include "data/controls/TDBGrid.h"

struct GridHands {
    // The rows a grid shows, without the empty row an editable grid shows over no rows.
    static int Rows(TDBGrid* grid) {
        const auto* model = static_cast<GridModel*>(grid->model());
        return model->IsEmptyRow(0) ? 0 : model->rowCount();
    }
    static QString Shown(QAbstractItemView* grid, int row, int column) {
        return grid->model()->index(row, column).data().toString();
    }
    static void ClickCell(QAbstractItemView* grid, int row, int column,
                          Qt::MouseButton button = Qt::LeftButton) {
        const QModelIndex index = grid->model()->index(row, column);
        grid->scrollTo(index);  // as the clerk scrolls a column into sight
        QTest::mouseClick(grid->viewport(), button, {}, grid->visualRect(index).center());
        QApplication::processEvents();
    }
};
