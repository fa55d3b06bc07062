// Editing in the grid: typing into cells, the Down, Up, Insert, Ctrl+Delete and Escape keys, a
// new row nothing was typed into, and a cell text the column refuses.
#include "grid_fixture.h"

namespace {

class GridEditingTest : public GridTest {
  protected:
    void SetUp() override {
        GridTest::SetUp();
        grid->SetColumns({{"cust_no", "客戶編號"}, {"cust_name", "簡稱"}, {"last_date", "日期"}});
        Open("select * from customer");
    }

    QStringList StoredNumbers() const { return Stored("select cust_no from customer"); }
};

TEST_F(GridEditingTest, TypingIntoACellEditsTheRowAndDownPostsIt) {
    ClickCell(grid, 0, 1);
    Type("Da");  // the first character replaces the cell's text, as in a spreadsheet
    ASSERT_NE(grid->CellEditor(), nullptr);
    EXPECT_EQ(grid->CellEditor()->text(), "Da");
    EXPECT_EQ(query.State(), dsEdit);
    EXPECT_EQ(Indicator(0), GridModel::IndicatorEditing);

    Key(Qt::Key_Return);
    EXPECT_EQ(grid->CellEditor(), nullptr);
    EXPECT_EQ(Field("cust_name"), "Da");
    EXPECT_EQ(query.State(), dsEdit) << "leaving the cell writes the field, not the row";

    Key(Qt::Key_Down);
    EXPECT_EQ(Stored("select cust_name from customer where cust_no = 'S001'"), QStringList{"Da"});
    EXPECT_EQ(query.RecNo(), 1);
}

TEST_F(GridEditingTest, EscapePutsBackTheCellAndThenCancelsTheRow) {
    ClickCell(grid, 0, 1);
    Type("XX");
    Key(Qt::Key_Escape);
    EXPECT_EQ(grid->CellEditor(), nullptr);
    EXPECT_EQ(Shown(0, 1), "大成五金");
    EXPECT_EQ(query.State(), dsEdit) << "the first Escape only puts the cell back";
    Key(Qt::Key_Escape);
    EXPECT_EQ(query.State(), dsBrowse);

    ClickCell(grid, 0, 0);
    Key(Qt::Key_F2);
    Key(Qt::Key_End);
    Type("9");
    Key(Qt::Key_Tab);  // written into the row, the next cell current
    EXPECT_EQ(Field("cust_no"), "S0019");
    Key(Qt::Key_Escape);  // nothing typed pending: the row is cancelled
    EXPECT_EQ(query.State(), dsBrowse);
    EXPECT_EQ(Field("cust_no"), "S001");
    EXPECT_EQ(StoredNumbers().first(), "S001");
}

TEST_F(GridEditingTest, DownOnTheLastRowAppendsAndDoesNothingMoreOnAnUntouchedNewRow) {
    ClickCell(grid, 4, 0);
    Key(Qt::Key_Down);
    EXPECT_EQ(query.State(), dsInsert);
    EXPECT_EQ(query.RecordCount(), 6);
    EXPECT_EQ(grid->currentIndex().row(), 5);
    EXPECT_EQ(Indicator(5), GridModel::IndicatorInserting);

    Key(Qt::Key_Down);
    EXPECT_EQ(query.State(), dsInsert);
    EXPECT_EQ(query.RecordCount(), 6);

    Key(Qt::Key_Up);  // an untouched new row at the end is dropped
    EXPECT_EQ(query.State(), dsBrowse);
    EXPECT_EQ(query.RecordCount(), 5);
    EXPECT_EQ(Field("cust_no"), "S005");
    EXPECT_EQ(StoredNumbers().size(), 5);
}

TEST_F(GridEditingTest, DownOnAnUntouchedInsertedRowCancelsIt) {
    ClickCell(grid, 2, 0);
    Key(Qt::Key_Insert);
    EXPECT_EQ(query.State(), dsInsert);
    EXPECT_EQ(query.RecNo(), 2);
    EXPECT_EQ(Shown(3, 0), "S003") << "the new row stands before the row that was current";
    Key(Qt::Key_Down);
    EXPECT_EQ(query.State(), dsBrowse);
    EXPECT_EQ(query.RecordCount(), 5);
    EXPECT_EQ(Field("cust_no"), "S003");
}

TEST_F(GridEditingTest, DownOnANewRowWithTypingPostsItAndAppendsAnother) {
    ClickCell(grid, 4, 0);
    Key(Qt::Key_Down);
    Type("S100");
    Key(Qt::Key_Down);
    EXPECT_TRUE(StoredNumbers().contains("S100"));
    EXPECT_EQ(query.State(), dsInsert);
    EXPECT_EQ(query.RecordCount(), 7);
}

TEST_F(GridEditingTest, AClickBelowAnUntouchedInsertedRowLandsOnTheClickedRow) {
    ClickCell(grid, 1, 0);
    Key(Qt::Key_Insert);
    ClickCell(grid, 4, 0);  // shows S004 while the new row stands above it
    EXPECT_EQ(query.State(), dsBrowse);
    EXPECT_EQ(query.RecordCount(), 5);
    EXPECT_EQ(Field("cust_no"), "S004");

    Key(Qt::Key_Insert);
    Type("S050");
    ClickCell(grid, 0, 1);
    EXPECT_EQ(Stored("select cust_no from customer where cust_no = 'S050'"), QStringList{"S050"});
    EXPECT_EQ(Field("cust_no"), "S001");
}

TEST_F(GridEditingTest, CtrlDeleteDeletesTheRowOnlyAfterOkToDeleteRecord) {
    ClickCell(grid, 1, 0);
    prompts.log->QueueAnswers({false, true});
    Key(Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(prompts.log->Log().size(), 1);
    EXPECT_EQ(prompts.log->Log().at(0).kind, PromptKind::DeleteConfirmation);
    EXPECT_EQ(prompts.log->Log().at(0).text, "Delete record?");
    EXPECT_TRUE(StoredNumbers().contains("S002"));

    Key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_FALSE(StoredNumbers().contains("S002"));
    EXPECT_EQ(Field("cust_no"), "S003");
}

TEST_F(GridEditingTest, LeavingTheGridCancelsAnUntouchedNewRowButKeepsATypedOne) {
    ClickCell(grid, 4, 0);
    Key(Qt::Key_Down);
    Focus(elsewhere);
    EXPECT_EQ(query.State(), dsBrowse);
    EXPECT_EQ(query.RecordCount(), 5);

    ClickCell(grid, 4, 0);
    Key(Qt::Key_Down);
    Type("S200");
    Focus(elsewhere);
    EXPECT_EQ(query.State(), dsInsert);
    EXPECT_EQ(Field("cust_no"), "S200") << "the cell's text went into the row as it lost the focus";
}

TEST_F(GridEditingTest, ACellTextTheColumnRefusesKeepsItsEditor) {
    ClickCell(grid, 0, 2);
    Type("abc");
    Key(Qt::Key_Return);
    EXPECT_EQ(prompts.log->ErrorTexts(), QStringList{"'abc' is not a valid date and time."});
    ASSERT_NE(grid->CellEditor(), nullptr);
    EXPECT_TRUE(grid->CellEditor()->hasFocus());
    EXPECT_EQ(grid->CellEditor()->selectedText(), "abc");

    ClickCell(grid, 3,
              0);  // the editor's text is refused again as it loses the focus; the row stays
    EXPECT_EQ(query.RecNo(), 0);
    EXPECT_EQ(prompts.log->ErrorTexts().size(), 2);

    Key(Qt::Key_Escape);
    Key(Qt::Key_Escape);
    ClickCell(grid, 3, 0);
    EXPECT_EQ(query.RecNo(), 3);
    EXPECT_EQ(query.State(), dsBrowse);
}

TEST_F(GridEditingTest, TypingIntoAnEmptyGridStartsItsFirstRow) {
    Open("select * from customer where cust_no = 'none'");
    Focus(grid);
    Type("S9");
    EXPECT_EQ(query.State(), dsInsert);
    ASSERT_NE(grid->CellEditor(), nullptr);
    EXPECT_EQ(grid->CellEditor()->text(), "S9");
}

TEST_F(GridEditingTest, TheGridAndItsCellEditorCarryTheInputMethod) {
    grid->SetImeName(kChineseInputMethod);
    Focus(elsewhere);
    switcher.log->calls.clear();
    ClickCell(grid, 0, 1);
    Key(Qt::Key_F2);
    ASSERT_NE(grid->CellEditor(), nullptr);
    EXPECT_EQ(grid->CellEditor()->ImeName(), kChineseInputMethod);
    Focus(elsewhere);
    EXPECT_EQ(switcher.log->calls.first(), "Activate 中文 (简体) - 微软拼音");
    EXPECT_EQ(switcher.log->calls.count("Activate 中文 (简体) - 微软拼音"), 2);
    EXPECT_EQ(switcher.log->calls.last(), "RestoreDefault");
}

}  // namespace

// A grid over no rows behaves as one with rows: a click chooses the column, typing starts the
// first row in it, and Tab walks the cells and stays in the grid.
TEST_F(GridEditingTest, EmptyGridTakesItsFirstRowInTheColumnClicked) {
    Open("select * from customer where cust_no = 'none'");
    ASSERT_EQ(grid->model()->rowCount(), 1) << "the empty row to type into";
    EXPECT_EQ(Indicator(0), GridModel::IndicatorNone);
    ClickCell(grid, 0, 1);
    EXPECT_EQ(grid->currentIndex().column(), 1);
    EXPECT_EQ(query.State(), dsBrowse) << "a click starts nothing";
    Type("Ne");
    EXPECT_EQ(query.State(), dsInsert);
    ASSERT_NE(grid->CellEditor(), nullptr);
    EXPECT_EQ(grid->CellEditor()->text(), "Ne");
    Key(Qt::Key_Tab);
    EXPECT_EQ(grid->currentIndex().column(), 2);
    EXPECT_EQ(Field("cust_name"), "Ne");
    EXPECT_EQ(Field("cust_no"), "") << "the first column was not typed into";
    Key(Qt::Key_Down);  // the row is posted and a new one begins, in the same column
    EXPECT_EQ(StoredNumbers().size(), 6);
    EXPECT_EQ(query.State(), dsInsert);
    EXPECT_EQ(grid->currentIndex(), Cell(1, 2));
    Key(Qt::Key_Tab);  // past the last cell of the last row: the grid is left, the new row gone
    EXPECT_FALSE(grid->hasFocus() || grid->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(query.State(), dsBrowse) << "nothing was typed into it";
    EXPECT_EQ(query.RecordCount(), 1);
    EXPECT_EQ(StoredNumbers().size(), 6);
}
