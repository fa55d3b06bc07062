#pragma once
// A clerk at a data grid, for the window tests: the rows it shows, a click into one cell, and
// whether a row is in sight with the row indicator's mark beside it.
// A fixture derives from GridHands to call these by their plain names.

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QTableView>
#include <QTest>
#include <algorithm>

#include "controls/GridModel.h"
#include "controls/TDBGrid.h"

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

    // Whether the whole row shows in the grid's viewport.
    static bool RowInSight(const QTableView* grid, int row) {
        const int top = grid->rowViewportPosition(row);
        return top >= 0 && top + grid->rowHeight(row) <= grid->viewport()->height();
    }
    // Whether the row indicator shows a mark (dark pixels) beside the row, on the part of the
    // row that shows.
    static bool IndicatorPainted(const QTableView* grid, int row) {
        QHeaderView* indicator = grid->verticalHeader();
        const QImage picture = indicator->grab().toImage();
        const int top = indicator->sectionViewportPosition(row);
        const int bottom = std::min(top + indicator->sectionSize(row), picture.height());
        for (int y = std::max(top, 0); y < bottom; ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                if (picture.pixelColor(x, y).lightness() < 40) {
                    return true;
                }
            }
        }
        return false;
    }
};
