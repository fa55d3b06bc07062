// The grid over a data set: its columns, the current row in step both ways, the cell-click
// event, a read-only grid, and a data set of 100,000 rows.
#include <QElapsedTimer>
#include <QSignalSpy>
#include <functional>
#include <span>

#include "grid_fixture.h"

namespace {

// The four arguments of SetColumns pair with the query by field name, and a column that is not
// visible stays in the model: columnCount is 3, and column 2 is hidden in the view alone. Code
// that indexes columns must therefore count the hidden ones too.
TEST_F(GridTest, ShowsTheDefinedColumnsWithCentredTitlesAndHidesTheHiddenOnes) {
    grid->SetColumns({{"Cust_no", "客戶編號"},
                      {"quotation_number", "報價單號"},
                      {.FieldName = "ap_user", .Title = "", .Visible = false}});
    Open("select * from Quomaster");
    QAbstractItemModel* model = grid->model();
    ASSERT_EQ(model->columnCount(), 3);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "客戶編號");
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "報價單號");
    EXPECT_EQ(model->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignCenter);
    EXPECT_FALSE(grid->isColumnHidden(1));
    EXPECT_TRUE(grid->isColumnHidden(2));
    EXPECT_EQ(model->rowCount(), 4);
    EXPECT_EQ(Shown(0, 1), "Q2026001");

    // Opening again gives the view its columns anew, so the hiding has to outlast a close and not
    // be a one-time step of the first open.
    query.Close();
    query.Open();
    EXPECT_TRUE(grid->isColumnHidden(2)) << "still hidden after the data set opens again";
}

// Columns come in the order of the select list, not of the table: cust_name is asked for first and
// stands at index 0. Closing takes them all away, since with no definitions the open query is
// their only source.
TEST_F(GridTest, WithoutDefinitionsShowsEveryColumnOfTheQueryTitledWithItsName) {
    Open("select cust_name, cust_no from customer");
    QAbstractItemModel* model = grid->model();
    ASSERT_EQ(model->columnCount(), 2);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "cust_name");
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "cust_no");
    EXPECT_EQ(Shown(4, 0), "聯合印刷");
    query.Close();
    EXPECT_EQ(model->columnCount(), 0);
}

TEST_F(GridTest, ColumnWidthsFollowTheFieldsDisplayWidthsAndFitTheTitles) {
    const QString longTitle = "A title much wider than ten digits";
    grid->SetColumns({{"cust_no", "No"},
                      {"cust_name", "Name"},
                      {"all_name", "Full"},
                      {"PostalCode", longTitle}});
    Open("select * from customer");  // widths 10, 30, 80 and 10 characters
    EXPECT_LT(grid->columnWidth(0), grid->columnWidth(1));
    EXPECT_LT(grid->columnWidth(1), grid->columnWidth(2));
    // 80 characters against 10 gives the factor 8. The tolerance of one narrow column leaves room
    // for spacing that does not grow with the character count.
    EXPECT_NEAR(grid->columnWidth(2), 8 * grid->columnWidth(0), grid->columnWidth(0));
    // PostalCode is 10 characters wide but its title has 34, so here the title decides the width.
    // It is measured in the header's own font, as that is what draws it.
    EXPECT_GE(grid->columnWidth(3),
              grid->horizontalHeader()->fontMetrics().horizontalAdvance(longTitle));
}

TEST_F(GridTest, KeepsTheCurrentRowInStepWithTheDataSetBothWays) {
    grid->SetColumns({{"cust_no", "No"}, {"cust_name", "Name"}});
    Open("select * from customer");
    // From the data set to the grid: two moves from row 0 make row 2 current. The marker is
    // checked both as the model's value and as painted, because a right value does not prove that
    // the row was repainted.
    query.Next();
    query.Next();
    EXPECT_EQ(grid->currentIndex().row(), 2);
    EXPECT_EQ(Indicator(2), GridModel::IndicatorBrowsing);
    EXPECT_EQ(Indicator(0), GridModel::IndicatorNone);
    EXPECT_TRUE(IndicatorPainted(2));
    EXPECT_FALSE(IndicatorPainted(0));

    // From the grid to the data set: rows count from 0, so row 4 is S005 and Up gives S004. With
    // five rows one PageUp reaches row 0.
    ClickCell(grid, 4, 1);
    EXPECT_EQ(query.RecNo(), 4);
    EXPECT_EQ(Field("cust_no"), "S005");
    EXPECT_EQ(Indicator(4), GridModel::IndicatorBrowsing);
    Key(Qt::Key_Up);
    EXPECT_EQ(Field("cust_no"), "S004");
    Key(Qt::Key_PageUp);
    EXPECT_EQ(query.RecNo(), 0);
}

// However its window changes size, the grid keeps its current row in sight with the marker
// beside it; the data set stays on its row.
TEST_F(GridTest, KeepsTheCurrentRowInSightAsItsWindowChangesSize) {
    AddLines(94);  // 100 rows with the sample's six
    grid->SetColumns({{"serial_number", "No"}, {"name_number", "Name"}});
    Open("select * from QuoDilate");
    QElapsedTimer clock;
    clock.start();
    // Rows past the first batch arrive while events are processed, so the loop has to pump them.
    // The ten-second limit turns a stalled read into a failed assertion below instead of a test
    // that hangs.
    while (grid->model()->rowCount() < 100 && clock.elapsed() < 10000) {
        QApplication::processEvents();
    }
    ASSERT_EQ(grid->model()->rowCount(), 100);
    const QSize normal = window.size();
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // Builds a change to be run later: the height is captured by value, so each table entry keeps
    // its own, and the width is 640 for all of them.
    auto resize = [this](int height) { return [this, height] { window.resize(640, height); }; };
    // The changes of a list build on each other: "taller again" starts from the 150-high window,
    // not from a fresh one.
    const Change shrinkAndGrow[] = {
        {"150 high", resize(150)},
        {"taller again", resize(normal.height())},
        {"90 high, two rows in sight", resize(90)},
        {"back to its size", resize(normal.height())},
    };
    const Change maximiseAndRestore[] = {
        {"maximised", [this] { window.showMaximized(); }},
        {"restored", [this] { window.showNormal(); }},
        {"150 high", resize(150)},
        {"maximised", [this] { window.showMaximized(); }},
        {"restored", [this] { window.showNormal(); }},
    };
    struct Case {
        int row;
        std::span<const Change> changes;
    };
    // Row 40 has many rows on both sides. Row 95 is the fifth from the end of 100, so a window
    // that grows there runs out of rows below it and must show more of those above.
    const Case cases[] = {{40, shrinkAndGrow}, {95, maximiseAndRestore}, {40, maximiseAndRestore}};
    for (const Case& c : cases) {
        // Every case starts from the same size, whatever the one before left. The events are
        // processed before the move so that the grid is laid out at that size when it scrolls to
        // the row.
        window.showNormal();
        window.resize(normal);
        QApplication::processEvents();
        query.MoveTo(c.row);
        ASSERT_EQ(grid->currentIndex().row(), c.row);
        // The row must be in sight beforehand, or a failure below could not be laid to the change
        // of size.
        ASSERT_TRUE(RowInSight(grid, c.row));
        for (const Change& change : c.changes) {
            SCOPED_TRACE(QString("row %1, %2").arg(c.row).arg(change.what).toStdString());
            change.apply();
            QApplication::processEvents();
            EXPECT_TRUE(RowInSight(grid, c.row))
                << "row at " << grid->rowViewportPosition(c.row) << " in a viewport of "
                << grid->viewport()->height();
            EXPECT_TRUE(IndicatorPainted(c.row));
            EXPECT_EQ(query.RecNo(), c.row);
        }
    }
}

TEST_F(GridTest, AClickSettlesThePendingRowAndARefusedPostKeepsTheRow) {
    grid->SetColumns({{"cust_no", "No"}, {"cust_name", "Name"}});
    Open("select * from customer");
    // The edit is made through the data set, with no cell editor open, so it is the row itself
    // that the click has to post before it can move on.
    query.Edit();
    query.FieldByName("cust_name").SetAsString("大成");
    ClickCell(grid, 3, 0);
    EXPECT_EQ(Stored("select cust_name from customer where cust_no = 'S001'"), QStringList{"大成"});
    EXPECT_EQ(query.RecNo(), 3);

    // The first click moved to row 3, which is S004, so this edit gives it a number that row 0
    // already has. The refused post leaves the row in dsEdit, with its changes still pending.
    query.Edit();
    query.FieldByName("cust_no").SetAsString("S001");  // taken: the file refuses the row
    ClickCell(grid, 0, 0);
    EXPECT_EQ(prompts.log->ErrorTexts().size(), 1);
    EXPECT_EQ(query.State(), dsEdit);
    EXPECT_EQ(query.RecNo(), 3);
    EXPECT_EQ(grid->currentIndex().row(), 3) << "the grid stays on the row that could not be left";
}

// The box is bound to the header's data source and the grid to that of the lines, so a change
// passes from the box to the header's field and from there to the lines, which are read again for
// the new key.
TEST_F(GridTest, ALineGridFollowsItsHeaderAsSoonAsTheHeaderBoxIsLeft) {
    auto* custNo = Place(new TDBEdit(&window));
    custNo->SetDataSource(&source);
    custNo->SetDataField("Cust_no");
    TADODataSet lines;
    TDataSource linesSource;
    LinkLines(lines, linesSource);
    grid->SetColumns({{"quotation_number", "報價單號"}, {"name_number", "品名/品號"}});
    // Takes the place of the header source that the fixture's SetUp gave the grid.
    grid->SetDataSource(&linesSource);
    Open("select * from Quomaster");  // S001 / Q2026001 and its two lines
    lines.Open();
    ASSERT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(Shown(1, 1), "外箱 B-200");

    Focus(custNo);
    custNo->selectAll();
    Type("S002");
    EXPECT_EQ(grid->model()->rowCount(), 2) << "typing alone changes no field";
    // Leaving the box writes S002 into Cust_no; that write, not a post of the header, is what
    // makes the lines follow.
    Focus(elsewhere);
    EXPECT_EQ(lines.RecordCount(), 0) << "S002 / Q2026001 has no lines";
    EXPECT_EQ(grid->model()->rowCount(), 1) << "only the empty row to type a first line into";
    EXPECT_EQ(Shown(0, 1), "");

    // Cancelling puts S001 back into the header's field, and the two lines return with it.
    query.Cancel();
    EXPECT_EQ(grid->model()->rowCount(), 2);
    query.Next();  // S001 / Q2026004
    // One row here is a real line, while one row above was the empty row; only the cell's text
    // tells the two apart.
    EXPECT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(Shown(0, 1), "吊卡 C-10");
}

TEST_F(GridTest, CellClickFiresOnlyForALeftButtonReleasedOverADataCell) {
    grid->SetColumns({{"cust_no", "No"}, {"cust_name", "Name"}});
    Open("select * from customer");
    QSignalSpy cellClicks(grid, &TDBGrid::CellClick);

    ClickCell(grid, 1, 1);
    ASSERT_EQ(cellClicks.count(), 1);
    // takeFirst also removes the recorded signal, so the count starts from 0 again and the clicks
    // that follow must leave it there.
    EXPECT_EQ(cellClicks.takeFirst().at(0).toInt(), 1);
    EXPECT_EQ(query.RecNo(), 1) << "the click made its row current first";

    // None of the clicks from here on may fire the event: right button, title, indicator, the
    // space below the rows, and the open cell editor. Those on rows 2 and 3 must not move the data
    // set either, hence RecNo 1 at the end.
    ClickCell(grid, 2, 0, Qt::RightButton);
    QHeaderView* titles = grid->horizontalHeader();
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                      QPoint(titles->sectionViewportPosition(0) + 5, titles->height() / 2));
    QHeaderView* indicator = grid->verticalHeader();
    QTest::mouseClick(indicator->viewport(), Qt::LeftButton, {},
                      QPoint(indicator->width() / 2, indicator->sectionViewportPosition(3) + 5));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      QPoint(5, grid->viewport()->height() - 3));  // below the last row
    Focus(grid);
    Key(Qt::Key_F2);
    ASSERT_NE(grid->CellEditor(), nullptr);
    QTest::mouseClick(grid->CellEditor(), Qt::LeftButton);
    EXPECT_EQ(cellClicks.count(), 0);
    EXPECT_EQ(query.RecNo(), 1);
}

TEST_F(GridTest, AReadOnlyGridTakesNoEdits) {
    grid->SetReadOnly(true);
    grid->SetColumns({{"cust_no", "No"}, {"cust_name", "Name"}});
    Open("select * from customer");
    Focus(grid);
    Type("X");
    Key(Qt::Key_F2);
    Key(Qt::Key_Insert);
    Key(Qt::Key_Delete, Qt::ControlModifier);
    // Down on the last row would append one in a grid that can be edited, so the row is made
    // current first.
    ClickCell(grid, 4, 0);
    Key(Qt::Key_Down);
    EXPECT_EQ(grid->CellEditor(), nullptr);
    EXPECT_EQ(query.State(), dsBrowse);
    EXPECT_EQ(query.RecordCount(), 5);
    // Ctrl+Delete must stop before its question, not merely after it.
    EXPECT_TRUE(prompts.log->Log().isEmpty());
    EXPECT_EQ(Stored("select count(*) from customer"), QStringList{"5"});
}

TEST_F(GridTest, OpensAndScrolls100000RowsWithoutDelay) {
    AddLines(100000);
    QElapsedTimer clock;
    clock.start();
    Open("select * from QuoDilate");
    // restart returns the time so far and starts again from 0, so the two spans do not overlap and
    // can be added.
    const qint64 opening = clock.restart();
    Focus(grid);
    // grab paints the grid at once, which puts the painting inside the measured time. It happens
    // 22 times: before the first page, after each of 20 pages and after the jump to the end.
    grid->grab();
    for (int page = 0; page < 20; ++page) {
        Key(Qt::Key_PageDown);
        grid->grab();
    }
    Key(Qt::Key_End, Qt::ControlModifier);
    grid->grab();
    const qint64 scrolling = clock.elapsed();
    // 100,000 added lines and the sample's six; the last index is one less, 100005.
    EXPECT_EQ(grid->model()->rowCount(), 100006);
    EXPECT_EQ(query.RecNo(), 100005);
    EXPECT_EQ(Field("name_number"), "line 100000");
    // The rows not read at the open are read by the move to the end: the two budgets together
    // bound fetching every row, showing it and the moves.
    EXPECT_LT(opening, 5000) << "opening and showing took " << opening << " ms";
    EXPECT_LT(opening + scrolling, 6500)
        << "opening, reading every row and 22 moves, each repainted, took " << opening + scrolling
        << " ms";
}

// The grid paints the rows read at the open and grows as the rest arrive, the current row and
// the rows shown staying where they were.
TEST_F(GridTest, ShowsTheFirstRowsAtOnceAndGrowsAsTheRestAreRead) {
    AddLines(20000);
    Open("select * from QuoDilate");
    const int atOpen = grid->model()->rowCount();
    EXPECT_GT(atOpen, 30) << "fewer rows than a screenful";
    EXPECT_LT(atOpen, 20006) << "the open read every row";
    // Made while rows are still arriving, so the later checks show that growth moves neither the
    // data set nor the grid off row 3.
    ClickCell(grid, 3, 0);
    QElapsedTimer clock;
    clock.start();
    while (grid->model()->rowCount() < 20006 && clock.elapsed() < 10000) {
        QApplication::processEvents();
    }
    EXPECT_EQ(grid->model()->rowCount(), 20006);
    EXPECT_EQ(query.RecNo(), 3);
    EXPECT_EQ(grid->currentIndex().row(), 3);
    EXPECT_EQ(grid->model()->index(20005, 3).data().toString(), "line 20000");
}

// Ctrl+End moves the view past the rows read so far: the data set reads on first.
TEST_F(GridTest, CtrlEndRightAfterTheOpenGoesToTheLastRowOfAll) {
    AddLines(20000);
    Open("select * from QuoDilate");
    Focus(grid);
    // Without unread rows the key would have nothing to read on for, and the test would prove
    // nothing.
    ASSERT_LT(query.RecordsRead(), 20006);
    Key(Qt::Key_End, Qt::ControlModifier);
    // No loop waits here as in the test above: the move itself has to bring in the rest before it
    // lands on index 20005 of 20006 rows.
    EXPECT_EQ(query.RecNo(), 20005);
    EXPECT_EQ(Field("name_number"), "line 20000");
}

}  // namespace
