#pragma once
// A grid on the fixture's data source in a shown window, worked with a clerk's hands
// (support/clerk_hands.h, support/grid_hands.h): keys go to whatever has the focus (the grid or
// its cell editor).

#include <QHeaderView>
#include <QImage>
#include <QLineEdit>

#include "controls/TDBEdit.h"
#include "controls/TDBGrid.h"
#include "controls_fixture.h"
#include "data/TCustomADODataSet.h"
#include "support/grid_hands.h"

class GridTest : public ControlsTest, protected GridHands {
  protected:
    void SetUp() override {
        grid = Place(new TDBGrid(&window));
        grid->SetDataSource(&source);
        elsewhere = Place(new QLineEdit(&window));
        ShowWindow();
    }

    QModelIndex Cell(int row, int column) const { return grid->model()->index(row, column); }
    QString Shown(int row, int column) const { return GridHands::Shown(grid, row, column); }

    int Indicator(int row) const {
        return grid->model()->headerData(row, Qt::Vertical, GridModel::IndicatorRole).toInt();
    }

    bool IndicatorPainted(int row) const { return GridHands::IndicatorPainted(grid, row); }

    // Lines "line 1" to "line <count>" under header Q9 of S001, after the sample's lines.
    void AddLines(int count) {
        testsupport::RunSqlScript(
            work.filePath("data.mdb"),
            QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n "
                           "where i < %1) insert into QuoDilate (Cust_no, quotation_number, "
                           "serial_number, name_number) select 'S001', 'Q9', i, 'line ' || i "
                           "from n;")
                .arg(count));
    }

    TDBGrid* grid = nullptr;
    QLineEdit* elsewhere = nullptr;  // an unbound box to move the focus to
};
