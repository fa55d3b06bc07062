// The quotation commands driven as the window drives them, with plain controls and real rows.
#include <gtest/gtest.h>

#include <functional>

#include "data/QueryCatalogue.h"
#include "engine/Databases.h"
#include "logic/RecordPrompts.h"
#include "quotation/logic/CustomerLookup.h"
#include "quotation_rig.h"
#include "support/test_server.h"

using namespace RecordPrompts;

namespace {

// Headers beyond the sample ones: a number holding "01" elsewhere, one without a number and one
// with a quote, all after the sample rows in natural order.
const QString kMoreHeaders = QStringLiteral(
    "INSERT INTO \"Quomaster\" (\"Cust_no\", quotation_number) VALUES ('S010', 'Q2026005'), "
    "(NULL, 'Q2026006'), ('S''1', 'Q2026007');");

// Google Test builds a new fixture, and so a new rig, for each TEST_F, so headers or lines written
// by one test are not there in the next. The tests that run through a table of cases use plain
// TEST where a case writes rows or needs other sample rows, and build a rig inside the loop.
class QuotationLogicTest : public ::testing::Test {
  protected:
    QuotationRig rig;
};

}  // namespace

// Each case types a text into the search box, runs Find and compares the customer numbers of the
// headers in the order shown. The extra headers make the total seven, one of them with a NULL
// customer number.
TEST(QuotationFindTest, SearchTextChoosesTheHeaders) {
    struct Case {
        QString text;
        QStringList customers;  // Cust_no of the headers found, in the order shown
    };
    // The header with a NULL number is missing here, because NULL matches no pattern. S'1 comes
    // last because it was inserted last; in the sorted list of the empty search it stands before
    // S001 instead.
    const QStringList allNumbered = {"S001", "S001", "S002", "S004", "S010", "S'1"};
    // The empty text and blanks differ: only the empty one brings back the header without a
    // number, so the text must be tested for empty before it is trimmed. Otherwise the text is
    // trimmed and matched anywhere in the number, so 01 finds S001 and S010. A quote has to reach
    // the query as a plain character, while % and _ keep their meaning as wildcards: S00_ finds
    // S001, S002 and S004 but not S010.
    const Case cases[] = {
        // Empty: every header, ordered by customer number (no number sorts first).
        {"", {"", "S'1", "S001", "S001", "S002", "S004", "S010"}},
        // Blanks are a search for nothing: every header with a number, in natural order.
        {"   ", allNumbered},
        {"01", {"S001", "S001", "S010"}},
        {" \t01 ", {"S001", "S001", "S010"}},
        {"'", {"S'1"}},
        {"%", allNumbered},
        {"S00_", {"S001", "S001", "S002", "S004"}},
        {"S9", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QuotationRig rig(kMoreHeaders);
        rig.EdtCustNo.text = c.text;
        rig.logic->Find();
        QStringList customers;
        // A key reads customer number, slash, quotation number, so the part before the slash is
        // the customer. A NULL number gives an empty string there, which is the first entry
        // expected for the empty search.
        for (const QString& key : rig.Headers()) {
            customers << key.section('/', 0, 0);
        }
        EXPECT_EQ(customers, c.customers);
        EXPECT_TRUE(rig.prompts.log->Log().isEmpty()) << "a search that finds nothing is no error";
    }
}

// The lines' command has no WHERE clause; what limits them to one header is the link through
// DataSource and MasterFields. Moving the header is therefore enough to change the lines, with no
// further call to Find.
TEST_F(QuotationLogicTest, FindLinksTheLinesToTheCurrentHeader) {
    rig.logic->Find();
    TADODataSet& lines = rig.data.ADODataSetDilate;
    EXPECT_EQ(lines.DataSource(), &rig.data.DataSourceMaster);
    EXPECT_EQ(lines.MasterFields(), "Cust_no;Quotation_number");
    EXPECT_EQ(lines.CommandText(), "select * from QuoDilate");
    EXPECT_EQ(rig.Lines(), QStringList({"S001/Q2026001/1", "S001/Q2026001/2"}));
    // The second header has the same customer and another quotation number. Linking on Cust_no
    // alone would show three lines for S001 here, so this step shows that both key fields count.
    rig.data.ADODataSetMaster.Next();
    EXPECT_EQ(rig.Lines(), QStringList({"S001/Q2026004/1"}));
    rig.data.ADODataSetMaster.Last();
    EXPECT_EQ(rig.Lines(), QStringList({"S004/Q2026003/1", "S004/Q2026003/2"}));
}

// Two changes are pending when the second Find runs, and they end differently. The header being
// inserted is given up although its boxes were filled in and left, so the file still holds four
// headers; the edit of an existing line is kept.
TEST_F(QuotationLogicTest, FindDropsAnUnpostedHeaderAndPostsAChangedLine) {
    rig.logic->Find();
    TADODataSet& lines = rig.data.ADODataSetDilate;
    lines.Edit();
    lines.FieldByName("name_number").SetAsString("彩盒 A-101");
    rig.logic->New();
    rig.DBEdit1.TypeAndLeave("S005");
    rig.DBEdit3.TypeAndLeave("Q2026009");
    rig.logic->Find();
    EXPECT_EQ(rig.File("Quomaster", "quotation_number").size(), 4);
    EXPECT_EQ(rig.File("QuoDilate", "name_number").first(), "彩盒 A-101");
    // The flag is still the 1 that New set, although the inserted row it stood for is gone.
    EXPECT_EQ(rig.logic->AppendFlag(), 1) << "Find leaves AppendFlag alone";
}

// With no search made yet, New has to open the headers itself, and does so with the command text
// the dataset already carries. The lines are opened by Find, not by New, so they stay closed here.
TEST_F(QuotationLogicTest, NewBeforeFindOpensTheDesignTextAndLeavesTheLinesClosed) {
    rig.logic->New();
    TADODataSet& headers = rig.data.ADODataSetMaster;
    EXPECT_EQ(headers.CommandText(), "select  * from Quomaster");
    EXPECT_EQ(headers.State(), dsInsert);
    // The four sample headers and the row being inserted, which counts before it is posted.
    EXPECT_EQ(headers.RecordCount(), 5);
    EXPECT_FALSE(rig.data.ADODataSetDilate.Active());
    EXPECT_TRUE(rig.HeaderInputsEnabled());
    EXPECT_TRUE(rig.BtnUndo.enabled && rig.BtnSave.enabled);
    EXPECT_EQ(rig.logic->AppendFlag(), 1);
}

// When the headers are already open, New inserts into the current result instead of opening them
// again, so the search text and the rows found both stay.
TEST_F(QuotationLogicTest, NewAfterFindKeepsTheSearchAndShowsNoLines) {
    rig.EdtCustNo.text = "S004";
    rig.logic->Find();
    const QString searchText = rig.data.ADODataSetMaster.CommandText();
    EXPECT_EQ(rig.DBEdit2.Text(), "昆山精密");
    rig.logic->New();
    EXPECT_EQ(rig.data.ADODataSetMaster.CommandText(), searchText);
    // The lone slash is the new row, whose two key fields are still empty. The lines are linked on
    // those fields, so none match it.
    EXPECT_EQ(rig.Headers(), QStringList({"S004/Q2026003", "/"}));
    EXPECT_EQ(rig.Lines(), QStringList());
    // The new header's number is empty, so the name box shows the first customer.
    EXPECT_EQ(rig.DBEdit1.Text(), "");
    EXPECT_EQ(rig.DBEdit2.Text(), "大成五金");
    EXPECT_EQ(rig.data.ADOQuery1.RecordCount(), 5);
}

// Calling New while an insert is pending settles the first row before the second begins. A row
// that was typed into is posted, giving five headers in the file; an untouched one is dropped,
// leaving four.
TEST(QuotationNewTwiceTest, FirstRowIsPostedOnlyWhenTypedInto) {
    for (const bool typed : {true, false}) {
        SCOPED_TRACE(typed ? "typed" : "untouched");
        QuotationRig rig;
        rig.logic->New();
        if (typed) {
            rig.DBEdit1.Type("S003");
            rig.DBEdit3.Type("Q2026010");  // still in the boxes: New gathers the texts
        }
        rig.logic->New();
        EXPECT_EQ(rig.data.ADODataSetMaster.State(), dsInsert);
        EXPECT_EQ(rig.File("Quomaster", "quotation_number").contains("Q2026010"), typed);
        EXPECT_EQ(rig.File("Quomaster", "\"Cust_no\"").size(), typed ? 5 : 4);
    }
}

// Save's question, notice and outcome after each way of reaching it.
TEST(QuotationSaveTest, BranchesFollowAppendFlagAndTheAnswer) {
    // One way of reaching Save and what must hold after it. The prompts are compared as a whole
    // list, so a missing notice fails the case as much as an unexpected one.
    struct Case {
        const char* name;
        std::function<void(QuotationRig&)> before;
        std::initializer_list<bool> answers;
        QStringList prompts;
        TDataSetState state;
        int appendFlag;
        int headersInFile;
        bool undoAndSave = true;  // New enabled them, and Save never disables them
    };
    const auto newTyped = [](QuotationRig& r) {
        r.logic->New();
        r.DBEdit1.Type("S005");
        r.DBEdit3.Type("Q2026010");
    };
    // A first Save with the answer given; what it showed is forgotten.
    const auto newTypedThenSave = [&](bool answer) {
        // The inner lambda captures by copy because it runs after the outer call has returned,
        // when the parameter answer no longer exists.
        return [=](QuotationRig& r) {
            newTyped(r);
            r.prompts.log->QueueAnswers({answer});
            r.logic->Save();
            // Without this the question and notice of the first Save would be counted among the
            // prompts of the Save under test.
            r.prompts.log->ClearLog();
        };
    };
    // The question depends on AppendFlag, not on the state of the row. New sets the flag to 1 and
    // the first Save takes it back to 0 even when the answer is Cancel, while the row stays in
    // dsInsert. The next Save therefore asks to modify, yet posts the new row: 4 headers become 5.
    // With nothing pending, OK still shows the notice and the count does not move.
    const Case cases[] = {
        {.name = "New, OK",
         .before = newTyped,
         .answers = {true},
         .prompts = {kSaveQuestion, kSaved},
         .state = dsBrowse,
         .appendFlag = 0,
         .headersInFile = 5},
        {.name = "New, Cancel",
         .before = newTyped,
         .answers = {false},
         .prompts = {kSaveQuestion},
         .state = dsInsert,
         .appendFlag = 0,
         .headersInFile = 4},
        {.name = "New, Cancel, OK: the second Save asks to modify",
         .before = newTypedThenSave(false),
         .answers = {true},
         .prompts = {kModifyQuestion, kModified},
         .state = dsBrowse,
         .appendFlag = 0,
         .headersInFile = 5},
        {.name = "nothing pending, OK",
         .before = newTypedThenSave(true),
         .answers = {true},
         .prompts = {kModifyQuestion, kModified},
         .state = dsBrowse,
         .appendFlag = 0,
         .headersInFile = 5},
        {.name = "after Find, nothing pending, Cancel",
         .before = [](QuotationRig& r) { r.logic->Find(); },
         .answers = {false},
         .prompts = {kModifyQuestion},
         .state = dsBrowse,
         .appendFlag = 0,
         .headersInFile = 4,
         .undoAndSave = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuotationRig rig;
        c.before(rig);
        // The answers are queued only after the preparation has run, since that may call Save
        // itself and use up an answer of its own.
        rig.prompts.log->QueueAnswers(c.answers);
        rig.logic->Save();
        EXPECT_EQ(rig.prompts.log->Texts(), c.prompts);
        EXPECT_EQ(rig.data.ADODataSetMaster.State(), c.state);
        EXPECT_EQ(rig.logic->AppendFlag(), c.appendFlag);
        EXPECT_EQ(rig.File("Quomaster", "\"Cust_no\"").size(), c.headersInFile);
        // The inputs and the name box are switched off after Cancel as well as after OK, even
        // where the row is still being inserted.
        EXPECT_FALSE(rig.HeaderInputsEnabled());
        EXPECT_FALSE(rig.DBEdit2.Enabled());
        EXPECT_EQ(rig.BtnUndo.enabled && rig.BtnSave.enabled, c.undoAndSave);
    }
}

// The duplicate key makes the post fail, and the error leaves Save before it resets AppendFlag or
// disables the inputs. The clerk can thus correct the number and save the same row again. No
// answer is queued in this test, and the question then counts as answered with OK.
TEST_F(QuotationLogicTest, RefusedPostKeepsTheRowAndTheInputs) {
    rig.logic->New();
    rig.DBEdit1.Type("S001");
    rig.DBEdit3.Type("Q2026001");  // the header S001/Q2026001 exists already
    // Save lets the error out, and RunGuarded turns it into a prompt; the log therefore holds the
    // question first and the error second, with no notice of success.
    RunGuarded([&] { rig.logic->Save(); });
    ASSERT_EQ(rig.prompts.log->Log().size(), 2);
    EXPECT_EQ(rig.prompts.log->Log()[0].text, kSaveQuestion);
    EXPECT_EQ(rig.prompts.log->Log()[1].kind, PromptKind::Error);
    EXPECT_EQ(rig.data.ADODataSetMaster.State(), dsInsert);
    EXPECT_EQ(rig.DBEdit3.Text(), "Q2026001");
    EXPECT_EQ(rig.logic->AppendFlag(), 1);
    EXPECT_TRUE(rig.HeaderInputsEnabled());
    EXPECT_TRUE(rig.DBEdit2.Enabled());

    // Only the quotation number is typed again, as S001 is still in its box. The flag is still 1,
    // so Save asks the same question as before and not the one about modifying.
    rig.DBEdit3.Type("Q2026011");  // corrected, and saved again
    rig.prompts.log->ClearLog();
    rig.logic->Save();
    EXPECT_EQ(rig.prompts.log->Texts(), QStringList({kSaveQuestion, kSaved}));
    EXPECT_TRUE(rig.File("Quomaster", "quotation_number").contains("Q2026011"));
}

// Save disables the name box along with the header inputs, but New enables only the header inputs.
// The box is thus enabled until the first Save and stays disabled through the next New.
TEST_F(QuotationLogicTest, NameBoxStaysDisabledAfterSaveAndUndoSaveStayEnabled) {
    EXPECT_TRUE(rig.DBEdit2.Enabled());
    rig.logic->New();
    rig.logic->Save();
    rig.logic->New();
    EXPECT_TRUE(rig.HeaderInputsEnabled());
    EXPECT_FALSE(rig.DBEdit2.Enabled());
    rig.logic->Save();
    EXPECT_TRUE(rig.BtnUndo.enabled && rig.BtnSave.enabled);
}

// The inputs start disabled; New switches the eleven on in their order; Save switches them off
// with the name box second.
TEST_F(QuotationLogicTest, InputsAreSwitchedInTheirOrder) {
    // Records each switch as a sign and the control's name, such as +DBEdit1. The override does
    // not pass the call on to the base class, so only the log shows what was switched. It keeps a
    // reference to the log, which has to outlive the control.
    struct Logged : PlainTextControl {
        Logged(QStringList& log, QString name) : log(log), name(std::move(name)) {}
        void SetEnabled(bool on) override { log << (on ? "+" : "-") + name; }
        QStringList& log;
        QString name;
    };
    QStringList log;
    // The controls are held by pointer because make hands out their addresses while the vector is
    // still growing; objects stored directly would move when it reallocates.
    std::vector<std::unique_ptr<Logged>> controls;
    const auto make = [&](const char* name) {
        controls.push_back(std::make_unique<Logged>(log, name));
        return controls.back().get();
    };
    // The position in this list sets the order of switching, so two entries exchanged here would
    // show up in the log.
    QuotationHeaderInputs inputs{make("DBEdit1"),     make("DBEdit3"),     make("DBEdit4"),
                                 make("DBEdit5"),     make("DBEdit6"),     make("DBEdit7"),
                                 make("DBComboBox1"), make("DBComboBox2"), make("DBComboBox3"),
                                 make("DBComboBox4"), make("DBComboBox5")};
    // A second command object on the rig's data, given the logging controls in place of the rig's
    // own. Its constructor already switches the inputs off, which is why the log is checked before
    // New is called.
    QuotationMaintenance logic(
        rig.data, {&rig.EdtCustNo, inputs, make("DBEdit2"), &rig.BtnUndo, &rig.BtnSave},
        rig.clerkPrompts);
    EXPECT_EQ(log, QStringList({"-DBEdit1", "-DBEdit3", "-DBEdit4", "-DBEdit5", "-DBEdit6",
                                "-DBEdit7", "-DBComboBox1", "-DBComboBox2", "-DBComboBox3",
                                "-DBComboBox4", "-DBComboBox5"}))
        << "the header inputs start disabled, the name box enabled";
    // Drops the entries made by the constructor, so that the next comparison covers New and Save
    // alone.
    log.clear();
    logic.New();
    logic.Save();
    EXPECT_EQ(log, QStringList({"+DBEdit1",     "+DBEdit3",     "+DBEdit4",     "+DBEdit5",
                                "+DBEdit6",     "+DBEdit7",     "+DBComboBox1", "+DBComboBox2",
                                "+DBComboBox3", "+DBComboBox4", "+DBComboBox5", "-DBEdit1",
                                "-DBEdit2",     "-DBEdit3",     "-DBEdit4",     "-DBEdit5",
                                "-DBEdit6",     "-DBEdit7",     "-DBComboBox1", "-DBComboBox2",
                                "-DBComboBox3", "-DBComboBox4", "-DBComboBox5"}));
}

TEST_F(QuotationLogicTest, NameFollowsTheNumberAsItIsTyped) {
    struct Case {
        QString typed;
        QString name;
    };
    // A partial number can match several customers, and the box shows the first: S00 gives the
    // name of S001. Blanks around the number are ignored, S9 matches nobody and empties the box,
    // and an empty text selects the customers again from the first.
    const Case cases[] = {
        {"S", "大成五金"}, {"S0", "大成五金"},     {"S00", "大成五金"}, {"S003", "華興塑膠"},
        {"S9", ""},        {" S004 ", "昆山精密"}, {"", "大成五金"},
    };
    rig.logic->New();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Only the difference is checked, so lookups already made by New or by earlier cases do
        // not matter. One typed text must run the lookup exactly once.
        const int before = rig.lookups;
        rig.DBEdit1.Type(c.typed);
        EXPECT_EQ(rig.lookups, before + 1);
        EXPECT_EQ(rig.DBEdit2.Text(), c.name);
    }
    EXPECT_EQ(rig.data.ADODataSetMaster.FieldByName("Cust_no").AsString(), "")
        << "the lookup leaves the header row alone";
}

// The lookup is tied to a change of the text in the number box, not to a move of the header. The
// counts follow from that: Find brings S001 (1), the second header has the same number (still 1),
// then S002 (2), S004 (3), the empty text on Close (4) and S001 again after the last Find (5).
TEST_F(QuotationLogicTest, NameFollowsTheHeaderRowAsItMoves) {
    EXPECT_EQ(rig.DBEdit2.Text(), "大成五金");  // the first customer, from the start
    rig.logic->Find();
    EXPECT_EQ(rig.lookups, 1);
    TADODataSet& headers = rig.data.ADODataSetMaster;
    headers.Next();  // the same customer: the text does not change, nothing runs
    EXPECT_EQ(rig.lookups, 1);
    headers.Next();
    EXPECT_EQ(rig.DBEdit2.Text(), "永昌包裝");
    headers.Last();
    EXPECT_EQ(rig.DBEdit2.Text(), "昆山精密");
    EXPECT_EQ(rig.data.ADOQuery1.RecordCount(), 1);
    headers.Close();  // the text empties: every customer again
    EXPECT_EQ(rig.lookups, 4);
    EXPECT_EQ(rig.data.ADOQuery1.RecordCount(), 5);
    rig.DBEdit1.SetEnabled(false);  // runs while the box is disabled too
    rig.logic->Find();
    EXPECT_EQ(rig.lookups, 5);
}

// Opening the window and looking up an empty number are not the same query. The first includes a
// customer whose number is NULL; the second leaves it out, so 5 of the 6 customers remain after
// New.
TEST(QuotationNameLookupTest, EmptyNumberSkipsCustomersWithoutOne) {
    if (testsupport::NamedTestServer()) {
        GTEST_SKIP() << "the customer goes before the others by the file's own row id";
    }
    // Row id 0 puts this customer ahead of the sample ones in the file's natural order, so its
    // name is the one shown while the query includes it.
    QuotationRig rig(QStringLiteral(
        "INSERT INTO customer (rowid, cust_no, cust_name) VALUES (0, NULL, '無編號客戶');"));
    EXPECT_EQ(rig.DBEdit2.Text(), "無編號客戶");  // the window opens on every customer
    rig.logic->New();
    EXPECT_EQ(rig.DBEdit2.Text(), "大成五金");
    EXPECT_EQ(rig.data.ADOQuery1.RecordCount(), 5);
}

// The table is dropped after New, so it is the lookup run by typing that fails. The call is not
// wrapped in RunGuarded: the error is shown as a prompt on the way and does not come out of Type.
// The customer query is left closed, which empties the name box.
TEST_F(QuotationLogicTest, LookupThatCannotOpenLeavesTheNameBoxEmpty) {
    rig.logic->New();
    rig.db.dropTable("customer");
    rig.DBEdit1.Type("S002");
    ASSERT_EQ(rig.prompts.log->Log().size(), 1);
    EXPECT_EQ(rig.prompts.log->Log()[0].kind, PromptKind::Error);
    EXPECT_FALSE(rig.data.ADOQuery1.Active());
    EXPECT_EQ(rig.DBEdit2.Text(), "");
}

TEST_F(QuotationLogicTest, LinesCarryTheHeaderKeysAndArePostedAsTheyAreLeft) {
    rig.logic->Find();
    TADODataSet& lines = rig.data.ADODataSetDilate;
    // Append copies the two linked fields from the current header into the new line. That alone
    // does not count as a change, so moving to the first line drops the row and the file keeps its
    // six lines.
    lines.Append();  // untouched: dropped when left
    EXPECT_EQ(lines.FieldByName("Cust_no").AsString(), "S001");
    EXPECT_EQ(lines.FieldByName("quotation_number").AsString(), "Q2026001");
    lines.First();
    EXPECT_EQ(rig.File("QuoDilate", "serial_number").size(), 6);

    lines.Append();
    lines.FieldByName("serial_number").SetAsString("3");
    // The pending line has to be settled while its own header is still current. It is stored under
    // Q2026001, not under Q2026004, the header moved to.
    rig.data.ADODataSetMaster.Next();  // the header row changes: the line is posted first
    EXPECT_EQ(
        rig.File("QuoDilate", "\"Cust_no\" || '/' || quotation_number || '/' || serial_number")
            .last(),
        "S001/Q2026001/3");
}

// A line can be added while its header is itself not yet in the file. The keys are typed with
// TypeAndLeave so that they are in the header row, where Append picks them up. A single Save with
// one question then stores both the line and the header.
TEST_F(QuotationLogicTest, LinesOfANewHeaderArePostedBeforeItAndCarryItsKeys) {
    rig.logic->Find();
    rig.logic->New();
    rig.DBEdit1.TypeAndLeave("S003");
    rig.DBEdit3.TypeAndLeave("Q2026012");  // leaving the box re-filters the lines
    TADODataSet& lines = rig.data.ADODataSetDilate;
    EXPECT_EQ(lines.RecordCount(), 0);
    lines.Append();
    lines.FieldByName("name_number").SetAsString("紙袋 G-1");
    rig.logic->Save();
    EXPECT_EQ(rig.prompts.log->Texts(), QStringList({kSaveQuestion, kSaved}));
    EXPECT_EQ(rig.File("QuoDilate", "\"Cust_no\" || '/' || quotation_number || '/' || name_number")
                  .last(),
              "S003/Q2026012/紙袋 G-1");
    EXPECT_EQ(rig.File("Quomaster", "quotation_number").last(), "Q2026012");
    EXPECT_EQ(lines.State(), dsBrowse);
}

// The failed Find leaves the headers closed but the lines open. With no current header to link to,
// the lines show all six rows of the table instead of those of one quotation.
TEST_F(QuotationLogicTest, HeadersThatCannotOpenLeaveTheLinesUnfiltered) {
    rig.logic->Find();
    rig.db.renameTable("Quomaster", "Quomaster_gone");
    RunGuarded([&] { rig.logic->Find(); });
    ASSERT_EQ(rig.prompts.log->Log().size(), 1);
    EXPECT_EQ(rig.prompts.log->Log()[0].kind, PromptKind::Error);
    EXPECT_FALSE(rig.data.ADODataSetMaster.Active());
    EXPECT_TRUE(rig.data.ADODataSetDilate.Active());
    EXPECT_EQ(rig.Lines().size(), 6);
}

// New enables the inputs before it opens the headers, and comes to the buttons and AppendFlag only
// afterwards. When the opening fails, the inputs are therefore already on, while Undo and Save
// stay disabled and the flag stays 0.
TEST_F(QuotationLogicTest, NewThatCannotOpenTheHeadersChangesOnlyTheInputs) {
    rig.db.dropTable("Quomaster");
    RunGuarded([&] { rig.logic->New(); });
    ASSERT_EQ(rig.prompts.log->Log().size(), 1);
    EXPECT_EQ(rig.prompts.log->Log()[0].kind, PromptKind::Error);
    EXPECT_TRUE(rig.HeaderInputsEnabled());
    EXPECT_FALSE(rig.BtnUndo.enabled || rig.BtnSave.enabled);
    EXPECT_EQ(rig.logic->AppendFlag(), 0);
}

// A click in the lookup list moves the quotation window's customer query by the whole number.
TEST(CustomerLookupClickTest, OwnerQueryMovesOnlyToACustomerItHolds) {
    struct Case {
        const char* name;
        QString headerNumber;  // typed into the header: narrows the owner's customer query
        int clickedRow;        // in the lookup list
        QString shown;
        bool ownerQueryClosed = false;
    };
    // Rows count from 0, so row 2 is the third customer, S003, and row 4 the last of five. With
    // S001 typed in the header, the owner's query holds that customer only; S003 is not in it, so
    // the query stays where it was and the name does not change.
    const Case cases[] = {
        {.name = "any customer after New",
         .headerNumber = "",
         .clickedRow = 2,
         .shown = "華興塑膠"},
        {.name = "the last one", .headerNumber = "", .clickedRow = 4, .shown = "聯合印刷"},
        {.name = "outside the owner's selection",
         .headerNumber = "S001",
         .clickedRow = 2,
         .shown = "大成五金"},
        {.name = "owner query closed",
         .headerNumber = "",
         .clickedRow = 2,
         .shown = "",
         .ownerQueryClosed = true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuotationRig rig;
        CustomerLookupData lookup(rig.databases);
        OpenAtWindowCreation(lookup.ADOConnection1, lookup.ADOQuery1);
        rig.logic->New();
        rig.DBEdit1.Type(c.headerNumber);
        if (c.ownerQueryClosed) {
            // This must come after the typing, because a change of the number runs the lookup and
            // would open the query again.
            rig.data.ADOQuery1.Close();
        }
        lookup.ADOQuery1.MoveTo(c.clickedRow);
        // On a closed owner query the call raises an error, which RunGuarded puts in the log as a
        // prompt. A customer that is merely not in the owner's selection raises none, so that case
        // expects an empty log.
        RunGuarded([&] { ShowClickedCustomer(lookup.ADOQuery1, rig.data.ADOQuery1); });
        EXPECT_EQ(rig.DBEdit2.Text(), c.shown);
        EXPECT_EQ(rig.DBEdit1.Text(), c.headerNumber) << "the header's number is not written";
        EXPECT_EQ(rig.prompts.log->Texts(),
                  c.ownerQueryClosed
                      ? QStringList({"ADOQuery1: Cannot perform this operation on a closed "
                                     "dataset."})
                      : QStringList());
    }
}
