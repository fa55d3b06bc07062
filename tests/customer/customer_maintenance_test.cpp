// The customer commands driven as the window drives them, with plain controls and real rows.
#include <gtest/gtest.h>

#include <QDate>
#include <functional>

#include "customer/logic/CustomerMaintenance.h"
#include "customer_rig.h"
#include "data/QueryCatalogue.h"
#include "data/ShortDate.h"
#include "data/TADOConnection.h"
#include "data/TADOQuery.h"
#include "engine/DatabaseError.h"
#include "furniture/Prompts.h"
#include "support/first_row.h"
#include "support/locale_guard.h"
#include "support/recording_services.h"
#include "support/temp_database.h"
#include "windowkit/ServicePrompts.h"

using namespace RecordPrompts;

namespace {

class CustomerLogicTest : public ::testing::Test, public CustomerRig {};

}  // namespace

TEST_F(CustomerLogicTest, StartsBrowsingWithEverythingSwitchedOff) {
    EXPECT_EQ(query.State(), dsBrowse);
    EXPECT_EQ(cust_no.Text(), "S001");
    EXPECT_FALSE(EditableSetEnabled());
    EXPECT_TRUE(cust_no.Enabled());
    EXPECT_FALSE(undo.enabled || save.enabled || find.enabled || cancel.enabled);
    EXPECT_EQ(logic.AppendFlag(), 0);
}

// What each command leaves behind: the data set, the editable set, AppendFlag, Undo and
// Save, the rows in the file and the prompts shown.
TEST(CustomerLogicStateTest, CommandsChangeTheStateAsTheTableSays) {
    struct Case {
        const char* name;
        std::function<void(CustomerRig&)> run;
        TDataSetState state;
        bool editable;
        int appendFlag;
        bool undoAndSave;
        int rowsInFile;
        QStringList prompts{};
    };
    using T = CustomerRig;
    const Case cases[] = {
        {.name = "New",
         .run = [](T& t) { t.logic.New(); },
         .state = dsInsert,
         .editable = true,
         .appendFlag = 1,
         .undoAndSave = true,
         .rowsInFile = 5},
        {.name = "Edit",
         .run = [](T& t) { t.logic.Edit(); },
         .state = dsEdit,
         .editable = true,
         .appendFlag = 0,
         .undoAndSave = true,
         .rowsInFile = 5},
        {.name = "Delete OK",
         .run = [](T& t) { t.logic.Delete(); },
         .state = dsBrowse,
         .editable = false,
         .appendFlag = 0,
         .undoAndSave = false,
         .rowsInFile = 4,
         .prompts = {kDeleteQuestion}},
        {.name = "Delete Cancel",
         .run =
             [](T& t) {
                 t.prompts.QueueAnswers({false});
                 t.logic.Delete();
             },
         .state = dsBrowse,
         .editable = false,
         .appendFlag = 0,
         .undoAndSave = false,
         .rowsInFile = 5,
         .prompts = {kDeleteQuestion}},
        {.name = "New, Save OK",
         .run =
             [](T& t) {
                 t.logic.New();
                 t.logic.Save();
             },
         .state = dsBrowse,
         .editable = false,
         .appendFlag = 0,
         .undoAndSave = true,
         .rowsInFile = 6,
         .prompts = {kSaveQuestion, kSaved}},
        {.name = "New, Save Cancel",
         .run =
             [](T& t) {
                 t.logic.New();
                 t.prompts.QueueAnswers({false});
                 t.logic.Save();
             },
         .state = dsInsert,
         .editable = false,
         .appendFlag = 0,
         .undoAndSave = true,
         .rowsInFile = 5,
         .prompts = {kSaveQuestion}},
        {.name = "Edit, Save OK",
         .run =
             [](T& t) {
                 t.logic.Edit();
                 t.tel2.SetText("0911-000000");
                 t.logic.Save();
             },
         .state = dsBrowse,
         .editable = false,
         .appendFlag = 0,
         .undoAndSave = true,
         .rowsInFile = 5,
         .prompts = {kModifyQuestion, kModified}},
        {.name = "Edit, Save Cancel",
         .run =
             [](T& t) {
                 t.logic.Edit();
                 t.prompts.QueueAnswers({false});
                 t.logic.Save();
             },
         .state = dsEdit,
         .editable = false,
         .appendFlag = 0,
         .undoAndSave = true,
         .rowsInFile = 5,
         .prompts = {kModifyQuestion}},
        {.name = "New, Undo",
         .run =
             [](T& t) {
                 t.logic.New();
                 t.logic.Undo();
             },
         .state = dsBrowse,
         .editable = false,
         .appendFlag = 1,
         .undoAndSave = true,
         .rowsInFile = 5},
        {.name = "New, Next",  // the number and date were put in by the program: the row is written
         .run =
             [](T& t) {
                 t.logic.New();
                 t.logic.Next();
             },
         .state = dsBrowse,
         .editable = true,
         .appendFlag = 1,
         .undoAndSave = true,
         .rowsInFile = 6},
        {.name = "New, Find",
         .run =
             [](T& t) {
                 t.logic.New();
                 t.logic.Find();
             },
         .state = dsBrowse,
         .editable = true,
         .appendFlag = 1,
         .undoAndSave = true,
         .rowsInFile = 5},
        {.name = "Edit, Clear search",
         .run =
             [](T& t) {
                 t.logic.Edit();
                 t.logic.ClearSearch();
             },
         .state = dsEdit,
         .editable = true,
         .appendFlag = 0,
         .undoAndSave = true,
         .rowsInFile = 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CustomerRig t;  // a fresh window and file per case
        c.run(t);
        EXPECT_EQ(t.query.State(), c.state);
        EXPECT_EQ(t.EditableSetEnabled(), c.editable);
        EXPECT_EQ(t.logic.AppendFlag(), c.appendFlag);
        EXPECT_EQ(t.undo.enabled, c.undoAndSave);
        EXPECT_EQ(t.save.enabled, c.undoAndSave);
        EXPECT_EQ(t.File("cust_no").size(), c.rowsInFile);
        EXPECT_EQ(t.prompts.Texts(), c.prompts);
    }
}

TEST_F(CustomerLogicTest, NewProposesTheNextNumberAndTodaysDate) {
    logic.New();
    EXPECT_EQ(cust_no.Text(), "S006");
    EXPECT_EQ(create_date.Text(), ToShortDate(QDate::currentDate()));
    EXPECT_EQ(cust_name.focusCount, 1);
    EXPECT_TRUE(cust_name.Text().isEmpty());
    cust_name.SetText("新客戶");
    logic.Save();
    EXPECT_EQ(File("cust_no").last(), "S006");
    EXPECT_EQ(File("cust_name").last(), "新客戶");
    EXPECT_EQ(File("create_date").last(), ToShortDate(QDate::currentDate()));
}

// create_date is a text column: the date New writes is what the file keeps, so it must read
// the same whichever workstation added the customer.
TEST(CustomerNewDate, TodayIsWrittenAsYearMonthDayUnderEveryLocale) {
    const QDate today = QDate::currentDate();
    const QString written =
        QString("%1/%2/%3").arg(today.year()).arg(today.month()).arg(today.day());
    for (const QLocale& workstation : testsupport::WorkstationLocales()) {
        SCOPED_TRACE(workstation.name().toStdString());
        testsupport::LocaleGuard locale(workstation);
        CustomerRig t;
        t.logic.New();
        EXPECT_EQ(t.create_date.Text(), written);
        t.cust_name.SetText("新客戶");
        t.logic.Save();
        EXPECT_EQ(t.File("create_date").last(), written);
    }
}

// New waits for no customer but the last: over a register too long to arrive at once it
// proposes the number after the last stored one while the rest still arrives, and the new
// customer is saved, and shown, after all of them.
TEST_F(CustomerLogicTest, NewOverALongRegisterWaitsForItsLastCustomerOnly) {
    db.run(
        "WITH RECURSIVE n(i) AS (SELECT 6 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
        "INSERT INTO customer (cust_no, cust_name) SELECT 'S' || i, 'name' FROM n");
    logic.New();
    EXPECT_TRUE(query.Fetching()) << "New read every customer";
    EXPECT_EQ(cust_no.Text(), "S3001");
    cust_name.SetText("新客戶");
    testsupport::AwaitFetched(query);  // the rest arrives above the new row, as the clerk types
    EXPECT_EQ(cust_no.Text(), "S3001");
    EXPECT_EQ(cust_name.Text(), "新客戶");
    logic.Save();
    EXPECT_EQ(File("cust_no").size(), 3001);
    EXPECT_EQ(File("cust_no").last(), "S3001");
    EXPECT_EQ(File("cust_name").last(), "新客戶");
    EXPECT_EQ(query.RecNo(), 3000);
    EXPECT_EQ(query.RecordCount(), 3001);
}

TEST_F(CustomerLogicTest, NewTwiceDropsTheFirstRowAndProposesTheSameNumber) {
    logic.New();
    cust_name.SetText("第一次");
    logic.New();
    EXPECT_EQ(cust_no.Text(), "S006");
    EXPECT_EQ(File("cust_no").size(), 5);
}

TEST_F(CustomerLogicTest, NewAfterASearchNumbersFromTheWholeTable) {
    edtname.SetText("S002");
    logic.Find();
    EXPECT_EQ(query.RecordCount(), 1);
    logic.New();
    EXPECT_EQ(query.RecordCount(), 6);
    EXPECT_EQ(cust_no.Text(), "S006");
}

TEST_F(CustomerLogicTest, TheProposedNumberCanBeChangedBeforeSave) {
    logic.New();
    cust_no.SetText("S100");
    logic.Save();
    EXPECT_EQ(File("cust_no").last(), "S100");
}

TEST_F(CustomerLogicTest, EmptyTableStartsAtS001) {
    db.run("DELETE FROM customer");
    logic.New();
    EXPECT_EQ(cust_no.Text(), "S001");
}

// A duplicate number is refused by the file; the row stays pending so the clerk can change
// the number and save again.
TEST_F(CustomerLogicTest, DuplicateNumberIsRefusedAndTheRowKept) {
    logic.New();
    cust_no.SetText("S003");
    cust_name.SetText("重號");
    EXPECT_TRUE(ErrorOf([&] { logic.Save(); })
                    .startsWith("The value 'S003' of column cust_no is already used by another "
                                "row of table customer"));
    EXPECT_EQ(prompts.Texts(), QStringList({kSaveQuestion}));  // no success notice
    EXPECT_EQ(logic.AppendFlag(), 1);
    EXPECT_TRUE(EditableSetEnabled());
    EXPECT_EQ(query.State(), dsInsert);
    EXPECT_EQ(cust_name.Text(), "重號");
    cust_no.SetText("S006");
    logic.Save();
    EXPECT_EQ(File("cust_no").last(), "S006");
    EXPECT_EQ(File("cust_name").last(), "重號");
}

TEST_F(CustomerLogicTest, SaveAnsweredCancelKeepsTheRowUntilUndoOrAMove) {
    logic.New();
    cust_name.SetText("待定");
    prompts.QueueAnswers({false});
    logic.Save();
    logic.Undo();
    EXPECT_EQ(File("cust_no").size(), 5);

    logic.New();
    cust_name.SetText("待定");
    prompts.QueueAnswers({false});
    logic.Save();
    prompts.ClearLog();
    logic.First();  // written without a question or notice
    EXPECT_EQ(File("cust_name").last(), "待定");
    EXPECT_TRUE(prompts.Texts().isEmpty());
}

TEST_F(CustomerLogicTest, UndoKeepsAppendFlagSoTheNextSaveAsksTheSaveQuestion) {
    logic.New();
    logic.Undo();
    logic.Edit();
    tel1.SetText("02-22222222");
    logic.Save();
    EXPECT_EQ(prompts.Texts(), QStringList({kSaveQuestion, kSaved}));
    EXPECT_EQ(logic.AppendFlag(), 0);
    EXPECT_EQ(File("tel1").last(), "02-22222222");  // Undo of a new row returns to the last
}

TEST_F(CustomerLogicTest, EditWhileAddingKeepsAdding) {
    logic.New();
    logic.Edit();
    EXPECT_EQ(query.State(), dsInsert);
    logic.Save();
    EXPECT_EQ(prompts.Texts(), QStringList({kSaveQuestion, kSaved}));
    EXPECT_EQ(File("cust_no").size(), 6);
}

TEST_F(CustomerLogicTest, DeleteWhileAddingAbandonsTheNewRowOnly) {
    logic.New();
    logic.Delete();
    EXPECT_EQ(query.State(), dsBrowse);
    EXPECT_EQ(File("cust_no").size(), 5);
}

TEST_F(CustomerLogicTest, EditWithNoRowsStartsAnUnnumberedRow) {
    edtname.SetText("nobody");
    logic.Find();
    logic.Edit();
    EXPECT_EQ(query.State(), dsInsert);
    EXPECT_EQ(cust_no.Text(), "");
    EXPECT_EQ(logic.AppendFlag(), 0);
    EXPECT_EQ(ErrorOf([&] {
                  logic.Undo();
                  logic.Delete();
              }),
              "ADOQuery1: Cannot perform this operation on an empty dataset");
}

TEST_F(CustomerLogicTest, SaveAfterUndoFailsWithoutANotice) {
    logic.Edit();
    logic.Undo();
    EXPECT_EQ(ErrorOf([&] { logic.Save(); }), "ADOQuery1: Dataset not in edit or insert mode");
    EXPECT_EQ(prompts.Texts(), QStringList({kModifyQuestion}));
}

// New over the rows in the file: the last row's number is followed where its digits can be
// read; a last row without them (saved with an empty number, or one of another form) leaves
// the number to the highest stored S-number, and New goes on as always.
TEST(CustomerNumberingTest, NewNumbersPastALastRowWithoutDigits) {
    struct Case {
        const char* what;
        bool samples;           // the five sample rows, S001 to S005, come first
        QStringList numbers{};  // then rows with these numbers (SQL literals), in this order
        QString proposed;
    };
    const Case cases[] = {
        {"an empty number last", true, {"''"}, "S006"},
        {"no number last", true, {"NULL"}, "S006"},
        {"ABC last", true, {"'ABC'"}, "S006"},
        {"S alone last", true, {"'S'"}, "S006"},
        {"letters after the S last", true, {"'SX12'"}, "S006"},
        {"S001, S007, then an empty number", false, {"'S001'", "'S007'", "''"}, "S008"},
        {"no S-number at all", false, {"'ABC'", "NULL", "''"}, "S001"},
        // The last row's number still rules wherever it can be read.
        {"the samples", true, {}, "S006"},
        {"S001, S007", false, {"'S001'", "'S007'"}, "S008"},
        {"S007, S001", false, {"'S007'", "'S001'"}, "S002"},
        {"another letter last", true, {"'X041'"}, "S042"},
        {"an empty table", false, {}, "S001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CustomerRig t;
        t.query.Close();  // New opens it again; meanwhile it holds no read of the file
        if (!c.samples) {
            t.db.run("DELETE FROM customer");
        }
        for (const QString& number : c.numbers) {
            t.db.run("INSERT INTO customer (cust_no, cust_name) VALUES (" + number + ", '舊客戶')");
        }
        const int rows = t.File("cust_no").size();
        EXPECT_NO_THROW(t.logic.New());
        EXPECT_EQ(t.cust_no.Text(), c.proposed);
        if (t.query.State() != dsInsert) {
            ADD_FAILURE() << "New appended no row";
            continue;
        }
        EXPECT_EQ(t.query.RecordCount(), rows + 1);
        EXPECT_TRUE(t.EditableSetEnabled());
        EXPECT_EQ(t.logic.AppendFlag(), 1);
        t.cust_name.SetText("新客戶");
        t.logic.Save();
        EXPECT_EQ(t.File("cust_no").last(), c.proposed);
        EXPECT_EQ(t.File("cust_no").size(), rows + 1);
    }
}

// Which rows a search finds, by what the two boxes hold.
TEST_F(CustomerLogicTest, FindUsesTheShortNameBoxThenTheAddressBox) {
    db.run(
        "INSERT INTO customer (cust_no, cust_name, incaddr) VALUES "
        "('S006', 'O''Brien', 'TAIPEI 101'), ('S007', '100%', NULL)");
    struct Case {
        QString name{};
        QString address{};
        QStringList found;
    };
    const Case cases[] = {
        {.found = {"S001", "S002", "S003", "S004", "S005", "S006", "S007"}},  // nothing typed
        {.name = "S00", .found = {"S001", "S002", "S003", "S004", "S005", "S006", "S007"}},
        {.name = " S003 ", .found = {"S003"}},
        {.name = "五金", .found = {"S001"}},  // the short name box also finds by short name
        {.name = "O'Brien", .found = {"S006"}},
        {.name = "0%",  // a wildcard
         .found = {"S001", "S002", "S003", "S004", "S005", "S006", "S007"}},
        {.address = "台北", .found = {"S001"}},
        {.address = "TAIPEI", .found = {"S006"}},
        {.address = " ",  // blanks: every address
         .found = {"S001", "S002", "S003", "S004", "S005", "S006"}},
        {.name = "S005",  // both filled: the short-name box only
         .address = "台北",
         .found = {"S005"}},
    };
    for (const Case& c : cases) {
        edtname.SetText(c.name);
        edtaddress.SetText(c.address);
        logic.Find();
        QStringList found;
        for (int i = 0; i < query.RecordCount(); ++i) {
            found << query.DisplayText(i, 0);
        }
        EXPECT_EQ(found, c.found) << c.name.toStdString() << " / " << c.address.toStdString();
        EXPECT_EQ(query.RecNo(), 0);
    }
}

TEST_F(CustomerLogicTest, SearchButtonsStayOnAndClearingKeepsTheResult) {
    logic.SearchTextChanged();
    EXPECT_TRUE(find.enabled && cancel.enabled);
    edtname.SetText("S004");
    logic.Find();
    logic.ClearSearch();
    EXPECT_TRUE(edtname.Text().isEmpty() && edtaddress.Text().isEmpty());
    EXPECT_EQ(query.RecordCount(), 1);
    EXPECT_TRUE(find.enabled && cancel.enabled);
    logic.Find();
    EXPECT_EQ(query.RecordCount(), 5);
}

TEST_F(CustomerLogicTest, MovesFollowTheDataSet) {
    logic.Last();
    EXPECT_EQ(cust_no.Text(), "S005");
    logic.Prior();
    EXPECT_EQ(cust_no.Text(), "S004");
    logic.First();
    logic.Next();
    EXPECT_EQ(cust_no.Text(), "S002");
    EXPECT_EQ(cust_name.Text(), "永昌包裝");
}

namespace {

QStringList NumbersInNaturalOrder(CustomerRig& t) {
    QStringList numbers;
    t.query.Close();
    t.query.Open();
    for (t.query.First(); !t.query.Eof(); t.query.Next()) {
        numbers << t.query.FieldByName("cust_no").AsString();
    }
    return numbers;
}

}  // namespace

// The next number follows the last row of the table in its natural order: a changed customer
// keeps its place there, on the server as in the file, so it never becomes the last.
TEST(CustomerNumberingTest, NewFollowsTheLastAddedAfterEarlierCustomersChanged) {
    struct Case {
        const char* what;
        QString added = {};   // a customer saved first, under New's number
        QStringList changed;  // then these edited, in this order
        QStringList order;
        QString proposed;
    };
    const QStringList samples = {"S001", "S002", "S003", "S004", "S005"};
    const Case cases[] = {
        {.what = "an earlier customer changed",
         .changed = {"S002"},
         .order = samples,
         .proposed = "S006"},
        {.what = "the first, then the last changed",
         .changed = {"S001", "S005"},
         .order = samples,
         .proposed = "S006"},
        {.what = "a customer added, then earlier ones changed",
         .added = "新客戶",
         .changed = {"S003", "S001"},
         .order = samples + QStringList{"S006"},
         .proposed = "S007"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CustomerRig t;  // a fresh copy of the sample rows for each case
        if (!c.added.isEmpty()) {
            t.logic.New();
            t.cust_name.SetText(c.added);
            t.logic.Save();
        }
        for (const QString& number : c.changed) {
            ASSERT_TRUE(t.query.Locate("cust_no", number));
            t.logic.Edit();
            t.tel2.SetText("0911-000000");
            t.logic.Save();
            ASSERT_EQ(t.query.State(), dsBrowse);
        }
        EXPECT_EQ(NumbersInNaturalOrder(t), c.order);
        t.logic.New();
        EXPECT_EQ(t.cust_no.Text(), c.proposed);
    }
}
