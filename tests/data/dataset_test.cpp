// The data-set operations with their rules and messages, as the windows rely on them.
#include <functional>

#include "data_fixture.h"
#include "engine/Databases.h"
#include "support/failures.h"

namespace {

// A bound control as the data set sees it: holds a text that it hands over when the data set
// gathers pending texts.
class PendingTextLink : public TDataLink {
  public:
    // Attaches the link to the source, after which the data set's notifications reach DataEvent
    // below. The tests declare the source before the link, so the link is destroyed first.
    PendingTextLink(TDataSource& source, QString field) : field_(std::move(field)) {
        SetDataSource(&source);
    }
    // Edit comes before the text is stored, so typing on a browsed row puts the data set into edit
    // state. The field itself still holds its old value here; the text reaches it only with the
    // next UpdateRecord event.
    void Type(const QString& text) {
        DataSource()->Edit();
        pending_ = text;
    }
    // Each event is recorded first, then UpdateRecord hands over the held text. Setting the field
    // raises RecordChange, which enters this method again from within; the test on the event kind
    // keeps that inner call from writing a second time. Clearing the text afterwards makes a later
    // UpdateRecord leave the field alone.
    void DataEvent(TDataEvent event, TField*) override {
        events.push_back(event);
        if (event == TDataEvent::UpdateRecord && pending_) {
            DataSet()->FieldByName(field_).SetAsString(*pending_);
            pending_.reset();
        }
    }
    // Kept in order of arrival and public, so that a test can clear the list between phases and
    // look only at what came after.
    std::vector<TDataEvent> events;

  private:
    QString field_;
    // No value means nothing was typed, which differs from an empty text: an empty text would
    // still be written to the field.
    std::optional<QString> pending_;
};

}  // namespace

// The query is set up but never opened. Moves, edits, Delete and Locate share one message, while
// Post, Cancel and FieldByName each answer in their own way and are checked one by one after the
// loop.
TEST_F(DataTest, OperationsOnAClosedDataSetFailWithTheComponentName) {
    auto connection = Connect();
    auto query = Query(*connection, "select * from customer");
    const QString closed = "ADOQuery1: Cannot perform this operation on a closed dataset";
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"First", [&] { query->First(); }},
        {"Prior", [&] { query->Prior(); }},
        {"Next", [&] { query->Next(); }},
        {"Last", [&] { query->Last(); }},
        {"Edit", [&] { query->Edit(); }},
        {"Append", [&] { query->Append(); }},
        {"Insert", [&] { query->Insert(); }},
        {"Delete", [&] { query->Delete(); }},
        {"Locate", [&] { query->Locate("cust_no", "S001"); }},
    };
    for (const auto& [name, call] : cases) {
        EXPECT_EQ(ErrorOf(call), closed) << name;
    }
    // Post looks at the state before anything else it might complain of, so a closed data set gets
    // the message about the mode and not the one about being closed.
    EXPECT_EQ(ErrorOf([&] { query->Post(); }), "ADOQuery1: Dataset not in edit or insert mode");
    // Cancel with nothing pending does nothing; the empty text from ErrorOf stands for a call that
    // did not fail.
    EXPECT_EQ(ErrorOf([&] { query->Cancel(); }), "");
    // A data set that has not been opened has no fields yet, so even a real column name is not
    // found.
    EXPECT_EQ(ErrorOf([&] { query->FieldByName("cust_no"); }),
              "ADOQuery1: Field 'cust_no' not found");
    // The refused calls must leave no trace: none of them may have opened the query or begun a
    // row.
    EXPECT_EQ(query->State(), dsInactive);
}

TEST_F(DataTest, MessagesOfAnOpenDataSet) {
    auto connection = Connect();
    auto query = Query(*connection, "select * from customer");
    query->Open();
    EXPECT_EQ(ErrorOf([&] { query->Post(); }), "ADOQuery1: Dataset not in edit or insert mode");
    EXPECT_EQ(ErrorOf([&] { query->FieldByName("nothing"); }),
              "ADOQuery1: Field 'nothing' not found");
    EXPECT_EQ(ErrorOf([&] { query->Locate("nothing", "x"); }),
              "ADOQuery1: Field 'nothing' not found");
    // Field names are looked up without regard to case, and the field answers with the column's
    // own spelling, not the caller's.
    EXPECT_EQ(query->FieldByName("CUST_NO").FieldName(), "cust_no");

    TADODataSet headers;
    headers.setObjectName("ADODataSetMaster");
    headers.SetConnection(connection.get());
    headers.SetCommandText(Queries::kAllHeaders);
    headers.Open();
    EXPECT_EQ(ErrorOf([&] { headers.SetCommandText(Queries::kAllHeaders); }), "");  // same text
    // A different text is refused while the data set is open, and the refusal leaves the old text
    // in place, as the check after it shows. The SQL list of a TADOQuery behaves differently:
    // changing it closes the query.
    EXPECT_EQ(ErrorOf([&] { headers.SetCommandText(Queries::kHeadersByCustomer); }),
              "ADODataSetMaster: Cannot perform this operation on an open dataset");
    EXPECT_EQ(headers.CommandText(), Queries::kAllHeaders);

    auto empty = Query(*connection, NoCustomer());
    empty->Open();
    EXPECT_EQ(ErrorOf([&] { empty->Delete(); }),
              "ADOQuery1: Cannot perform this operation on an empty dataset");
    // With no current row the fields still exist and read as empty text, so a bound control can
    // show a blank without a special case.
    EXPECT_EQ(empty->FieldByName("cust_no").AsString(), "");
}

// RecNo counts from 0, so the five rows S001 to S005 have the numbers 0 to 4 and S004 is found at
// 3. Running into an end leaves the current row where it is and raises no error.
TEST_F(DataTest, MovesStopAtTheEnds) {
    auto connection = Connect();
    auto query = Query(*connection, "select * from customer");
    query->Open();
    EXPECT_EQ(query->RecNo(), 0);
    EXPECT_TRUE(query->Bof());
    query->Prior();
    EXPECT_EQ(query->RecNo(), 0);
    query->Next();
    EXPECT_EQ(query->FieldByName("cust_no").AsString(), "S002");
    query->Last();
    EXPECT_TRUE(query->Eof());
    query->Next();
    EXPECT_EQ(query->FieldByName("cust_no").AsString(), "S005");
    query->First();
    EXPECT_EQ(query->FieldByName("cust_no").AsString(), "S001");
    EXPECT_TRUE(query->Locate("cust_no", "S004"));
    EXPECT_EQ(query->RecNo(), 3);
    // A search that finds nothing returns false and does not move: the row stays at 3, where the
    // last successful Locate left it.
    EXPECT_FALSE(query->Locate("cust_no", "S404"));
    EXPECT_FALSE(query->Locate("cust_no", "s001"));  // exact: case counts without options
    EXPECT_EQ(query->RecNo(), 3);
}

// Where the current row lands after Cancel, by how the pending row began.
TEST_F(DataTest, CancelReturnsToTheRightRow) {
    auto connection = Connect();
    auto query = Query(*connection, "select * from customer");
    query->Open();
    struct Case {
        const char* how;
        std::function<void()> begin;
        QString currentAfterCancel;
    };
    // Insert puts its blank row in front of S002 and Edit works on S002 itself, so cancelling
    // either returns there. Append goes to the end first, so its Cancel lands on the last row,
    // S005, and not on the row that was current before.
    const Case cases[] = {
        {"append", [&] { query->Append(); }, "S005"},
        {"insert", [&] { query->Insert(); }, "S002"},
        {"edit", [&] { query->Edit(); }, "S002"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Each round has to start from S002 again, because the append round ends on S005.
        query->Locate("cust_no", "S002");
        c.begin();
        query->FieldByName("cust_name").SetAsString("暫時");
        EXPECT_TRUE(query->Modified());
        query->Cancel();
        EXPECT_EQ(query->State(), dsBrowse);
        // A pending new row counts in RecordCount, so five again means that it is gone from the
        // data set too.
        EXPECT_EQ(query->RecordCount(), 5);
        EXPECT_EQ(query->FieldByName("cust_no").AsString(), c.currentAfterCancel);
        EXPECT_NE(query->FieldByName("cust_name").AsString(), "暫時");
    }
    EXPECT_EQ(Column("customer", "cust_name").size(), 5);
}

TEST_F(DataTest, NewRowsStandWhereTheyWereAddedAndArePostedAtOnce) {
    auto connection = Connect();
    auto query = Query(*connection, "select * from customer");
    query->Open();
    query->Next();
    // After Next the current row is S002 at number 1. The blank row takes number 1, S002 moves to
    // 2 and the count rises from 5 to 6 before anything is written.
    query->Insert();
    EXPECT_EQ(query->State(), dsInsert);
    EXPECT_EQ(query->RecNo(), 1);
    EXPECT_EQ(query->RecordCount(), 6);
    // DisplayText takes row and column, both from 0, and reads a row that is not the current one,
    // here while an insert is pending.
    EXPECT_EQ(query->DisplayText(2, 0), "S002");
    query->FieldByName("cust_no").SetAsString("S010");
    query->Post();
    EXPECT_EQ(query->State(), dsBrowse);
    EXPECT_EQ(query->FieldByName("cust_no").AsString(), "S010");  // the posted row stays current
    EXPECT_EQ(query->DisplayText(1, 0), "S010");

    query->Append();
    // Six rows stand at 0 to 5 by now, so the appended one gets 6.
    EXPECT_EQ(query->RecNo(), 6);
    query->FieldByName("cust_no").SetAsString("S011");
    query->Post();
    // The table lists S010 after S005, although the data set shows it second: the place of an
    // inserted row belongs to the open data set and is not stored.
    EXPECT_EQ(Column("customer", "cust_no"),
              QStringList({"S001", "S002", "S003", "S004", "S005", "S010", "S011"}));
}

// Settling the pending row: moving posts a row that was given a value, drops one that was not.
TEST_F(DataTest, MovingAwaySettlesThePendingRow) {
    auto connection = Connect();
    auto query = Query(*connection, "select * from customer");
    query->Open();
    const std::pair<const char*, std::function<void()>> moves[] = {
        {"First", [&] { query->First(); }},    {"Prior", [&] { query->Prior(); }},
        {"Next", [&] { query->Next(); }},      {"Last", [&] { query->Last(); }},
        {"MoveTo", [&] { query->MoveTo(0); }}, {"Append", [&] { query->Append(); }},
    };
    int expectedRows = 5;
    for (const auto& [name, move] : moves) {
        SCOPED_TRACE(name);
        // Each move is tried on two pending rows, one untouched and one with a number, and the
        // table is counted after each.
        query->Append();
        move();  // untouched: dropped
        // Needed for the Append case, where the move itself begins another pending row. After the
        // other moves nothing is pending and Cancel has no effect.
        query->Cancel();
        EXPECT_EQ(Column("customer", "cust_no").size(), expectedRows);

        query->Append();
        // The running count makes the numbers differ from round to round: S15, S16 and so on up to
        // S19, then S110. A repeated number would be refused as a duplicate key.
        query->FieldByName("cust_no").SetAsString(QString("S1%1").arg(expectedRows));
        move();  // given a value: posted
        query->Cancel();
        EXPECT_EQ(Column("customer", "cust_no").size(), ++expectedRows);
    }
}

TEST_F(DataTest, EditWithoutRowsEntersInsertAndDeleteWhileInsertingDeletesNothing) {
    auto connection = Connect();
    auto query = Query(*connection, NoCustomer());
    query->Open();
    // There is no row to edit, so Edit begins a new one, and the pending row alone makes the count
    // 1.
    query->Edit();
    EXPECT_EQ(query->State(), dsInsert);
    EXPECT_EQ(query->RecordCount(), 1);
    query->Delete();  // acts as Cancel
    EXPECT_EQ(query->State(), dsBrowse);
    EXPECT_EQ(query->RecordCount(), 0);

    auto all = Query(*connection, "select * from customer", "ADOQuery2");
    all->Open();
    all->Append();
    all->FieldByName("cust_no").SetAsString("S099");
    // Only the pending row goes, though it had a value; the stored rows stay, so the table still
    // has five.
    all->Delete();
    EXPECT_EQ(Column("customer", "cust_no").size(), 5);
}

TEST_F(DataTest, DeleteMakesTheFollowingRowCurrent) {
    auto connection = Connect();
    auto query = Query(*connection, "select * from customer");
    query->Open();
    query->Locate("cust_no", "S002");
    query->Delete();
    EXPECT_EQ(query->FieldByName("cust_no").AsString(), "S003");
    // S005 is the last row, so after its deletion there is no following row and the one before it,
    // S004, becomes current.
    query->Last();
    query->Edit();
    query->FieldByName("cust_name").SetAsString("改過");
    query->Delete();  // the edit goes with the row
    EXPECT_EQ(query->State(), dsBrowse);
    EXPECT_EQ(query->FieldByName("cust_no").AsString(), "S004");
    EXPECT_EQ(Column("customer", "cust_no"), QStringList({"S001", "S003", "S004"}));
}

TEST_F(DataTest, CloseAndANewSearchDropThePendingRowUnwritten) {
    auto connection = Connect();
    auto query = Query(*connection, "select * from customer");
    query->Open();
    // The row is given a number and would be posted by a move, but Close does not settle it: S777
    // must not reach the table.
    query->Append();
    query->FieldByName("cust_no").SetAsString("S777");
    query->Close();
    EXPECT_EQ(query->State(), dsInactive);
    query->Open();
    // The second half does the same with a changed row. Reopening made S001 current, so its stored
    // name is the one checked at the end.
    query->Edit();
    query->FieldByName("cust_name").SetAsString("不寫");
    query->SQL().Clear();  // replacing the text closes the query
    query->SQL().Add("select * from customer");
    EXPECT_EQ(query->State(), dsInactive);
    EXPECT_EQ(Column("customer", "cust_no").size(), 5);
    EXPECT_EQ(Column("customer", "cust_name").first(), "大成五金");
}

// A refused Post keeps the row pending with what was typed, so the clerk can mend and retry.
TEST_F(DataTest, RefusedPostKeepsTheRowPending) {
    auto connection = Connect();
    auto query = Query(*connection, "select * from customer");
    query->Open();
    query->Append();
    query->FieldByName("cust_no").SetAsString("S003");
    query->FieldByName("cust_name").SetAsString("重複");
    // The clerk's sentence, then the engine's own words.
    const testsupport::Failure failure = testsupport::FailureOf([&] { query->Post(); });
    const QString& refusal = failure.message;
    // The kind is the same for both engines, while the message ends in the engine's own words.
    // That is why the text is checked by its beginning and by a part that depends on OnServer.
    EXPECT_EQ(failure.kind, FailureKind::DuplicateKey);
    EXPECT_TRUE(
        refusal.startsWith("The value 'S003' of column cust_no is already used by another "
                           "row of table customer; "))
        << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(OnServer() ? "the server says: duplicate key value"
                                            : "SQLite says: UNIQUE constraint failed"))
        << refusal.toStdString();
    EXPECT_EQ(query->State(), dsInsert);
    EXPECT_TRUE(query->Modified());
    EXPECT_EQ(query->FieldByName("cust_name").AsString(), "重複");
    // Only the number is changed; the name typed before the refusal is still in the row, and the
    // same pending row is then accepted.
    query->FieldByName("cust_no").SetAsString("S006");
    query->Post();
    EXPECT_EQ(Column("customer", "cust_no").last(), "S006");
}

// Texts still held by bound controls are gathered before a Post and before settling.
TEST_F(DataTest, PendingTextsOfBoundControlsAreWritten) {
    auto connection = Connect();
    auto query = Query(*connection, "select * from customer");
    TDataSource source;
    source.SetDataSet(query.get());
    PendingTextLink numberBox(source, "cust_no");
    query->Open();

    query->Append();
    numberBox.Type("S100");
    // Post raises UpdateRecord before it writes the row, so the number still held by the link gets
    // into the field in time.
    query->Post();
    EXPECT_EQ(Column("customer", "cust_no").last(), "S100");

    // No field has been set when First is called. Were the row judged untouched before the texts
    // are gathered, it would be dropped and S101 lost.
    query->Append();
    numberBox.Type("S101");
    query->First();  // settling gathers the text, so the row counts as given a value
    EXPECT_EQ(Column("customer", "cust_no").last(), "S101");

    query->First();
    numberBox.Type("S001");  // typing starts an edit (auto-edit)...
    EXPECT_EQ(query->State(), dsEdit);
    query->Next();  // ...and the same text is no change: nothing written, nothing refused
    EXPECT_EQ(Column("customer", "cust_no").first(), "S001");
}

TEST_F(DataTest, NotificationsTellLinksOfEveryChange) {
    auto connection = Connect();
    auto query = Query(*connection, "select * from customer");
    TDataSource source;
    source.SetDataSet(query.get());
    PendingTextLink link(source, "cust_name");
    // Tells whether an event has arrived since the list was last cleared, not how often or in what
    // order.
    auto saw = [&link](TDataEvent e) {
        return std::find(link.events.begin(), link.events.end(), e) != link.events.end();
    };
    query->Open();
    EXPECT_TRUE(saw(TDataEvent::ActiveChange));
    query->Next();
    EXPECT_TRUE(saw(TDataEvent::DataSetScroll));
    query->Edit();
    EXPECT_TRUE(saw(TDataEvent::StateChange));
    // Drops the events of Open, Next and Edit, so that the checks below can be met only by what
    // follows. Open has already raised ActiveChange, which Close is to raise again.
    link.events.clear();
    query->FieldByName("cust_name").SetAsString("新");
    EXPECT_TRUE(saw(TDataEvent::RecordChange));
    query->Post();
    EXPECT_TRUE(saw(TDataEvent::UpdateRecord));
    EXPECT_TRUE(saw(TDataEvent::DataSetChange));
    link.events.clear();
    query->Close();
    EXPECT_TRUE(saw(TDataEvent::ActiveChange));
}

TEST_F(DataTest, NewRowWritesOnlyGivenColumnsAndKeepsWhatTheFileStored) {
    if (OnServer()) {
        GTEST_SKIP() << "a table of the case's own: the programs never make tables on a server";
    }
    // The table must exist before the query opens, and the script writes to the data.mdb of the
    // current folder, the one the connection opens.
    testsupport::RunSqlScript("data.mdb",
                              "CREATE TABLE note (title TEXT, state TEXT DEFAULT 'open', n REAL)");
    auto connection = Connect();
    auto query = Query(*connection, "select * from note");
    query->Open();
    query->Append();
    // The state column is left unset on purpose. Post must leave it out of the insert, since a
    // null written explicitly would keep the default 'open' from applying.
    query->FieldByName("title").SetAsString("first");
    query->FieldByName("n").SetAsString("12");
    query->Post();
    EXPECT_EQ(query->FieldByName("state").AsString(), "open");  // left to the database
    query->Edit();
    query->FieldByName("title").SetAsString("renamed");
    query->Post();  // matches the stored row, default included
    EXPECT_EQ(Column("note", "title"), QStringList({"renamed"}));
    EXPECT_EQ(Column("note", "n"), QStringList({"12.0"}));  // REAL keeps a real number
}

TEST_F(DataTest, RefreshReadsCurrentValuesAndDropsVanishedRows) {
    auto connection = Connect();
    auto query = Query(*connection, "select * from customer");
    query->Open();
    query->Locate("cust_no", "S003");
    // Changes the table behind the open query, which goes on showing the rows it has read until
    // Refresh.
    RunSql(
        "UPDATE customer SET cust_name = '已改' WHERE cust_no = 'S003';"
        "DELETE FROM customer WHERE cust_no = 'S001';");
    EXPECT_EQ(query->FieldByName("cust_name").AsString(), "華興塑膠");  // a snapshot
    query->Refresh();
    EXPECT_EQ(query->RecordCount(), 4);
    // With S001 gone the rows begin at S002, so S003 is now row 1, and column 1 is its name.
    EXPECT_EQ(query->DisplayText(1, 1), "已改");
}

// A file made by someone else, with every column TEXT or untyped, works the same way.
TEST(LooseSchemaTest, TablesWithoutTypesWork) {
    testsupport::TempWorkDir work;
    testsupport::RunSqlScript(work.filePath("data.mdb"),
                              "CREATE TABLE customer (cust_no TEXT, cust_name TEXT, create_date);"
                              "INSERT INTO customer VALUES ('S001', 'A', '2026/1/5');");
    // Names the file directly where the fixture lets Choose decide, so this case uses its own
    // data.mdb in either kind of run.
    Databases databases = Databases::File();
    TADOConnection connection(databases);
    connection.SetConnectionString(Connections::kReadWrite);
    TADOQuery query;
    query.setObjectName("ADOQuery1");
    query.SetConnection(&connection);
    query.SQL().Add("select * from customer");
    query.Open();
    // The column was declared without a type, and such a column is treated as text; the date below
    // is therefore kept exactly as typed.
    EXPECT_EQ(query.FieldByName("create_date").DataType(), FieldKind::String);
    query.Append();
    query.FieldByName("cust_no").SetAsString("S002");
    query.FieldByName("create_date").SetAsString("2026/12/15");
    query.Post();
    // Reopening reads the row back from the file, so the check does not merely see the value still
    // held by the data set.
    query.Close();
    query.Open();
    query.Last();
    EXPECT_EQ(query.FieldByName("create_date").AsString(), "2026/12/15");
}

// Bof and Eof become true only when a move runs into an end (or there are no rows), not
// wherever the current row happens to land.
TEST_F(DataTest, BofAndEofFollowMovesThatRunIntoAnEnd) {
    auto connection = Connect();
    auto query = Query(*connection, "select * from customer");
    query->Open();
    // The flags default to false, so a step names only the end it is expected to report.
    struct Step {
        const char* what;
        std::function<void()> run;
        bool bof = false;
        bool eof = false;
    };
    // The steps run in order and each starts where the one before it stopped, so none can be moved
    // or removed alone. Next onto S005 leaves Eof false, and only the following Next, which cannot
    // move, sets it. Locate and MoveTo reach the first or last row without setting either flag.
    const Step steps[] = {
        {.what = "Open", .run = [] {}, .bof = true},
        {.what = "Next", .run = [&] { query->Next(); }},
        {.what = "Last", .run = [&] { query->Last(); }, .eof = true},
        {.what = "Prior", .run = [&] { query->Prior(); }},
        {.what = "Next onto the last row", .run = [&] { query->Next(); }},
        {.what = "Next at the last row", .run = [&] { query->Next(); }, .eof = true},
        {.what = "First", .run = [&] { query->First(); }, .bof = true},
        {.what = "Prior at the first row", .run = [&] { query->Prior(); }, .bof = true},
        {.what = "Locate a row with rows after it",
         .run = [&] { query->Locate("cust_no", "S003"); }},
        {.what = "Locate the last row", .run = [&] { query->Locate("cust_no", "S005"); }},
        {.what = "MoveTo the last row", .run = [&] { query->MoveTo(4); }},
        {.what = "MoveTo the first row", .run = [&] { query->MoveTo(0); }},
        {.what = "Next", .run = [&] { query->Next(); }},
        {.what = "Insert in the middle", .run = [&] { query->Insert(); }},
        {.what = "Post it",
         .run =
             [&] {
                 query->FieldByName("cust_no").SetAsString("S009");
                 query->Post();
             }},
        {.what = "Append", .run = [&] { query->Append(); }, .eof = true},
        {.what = "Cancel", .run = [&] { query->Cancel(); }},
        {.what = "Last, then Delete",
         .run =
             [&] {
                 // Last sets Eof, and Delete must clear it again: the row before the deleted one
                 // becomes current, and although it is now the last, no move ran into the end.
                 query->Last();
                 query->Delete();
             }},
    };
    // Both flags are checked after each step, so one left over from an earlier step is noticed as
    // well.
    for (const Step& step : steps) {
        step.run();
        EXPECT_EQ(query->Bof(), step.bof) << step.what;
        EXPECT_EQ(query->Eof(), step.eof) << step.what;
    }

    auto empty = Query(*connection, NoCustomer());
    empty->Open();
    EXPECT_TRUE(empty->Bof() && empty->Eof());
    // Cancelling the only row leaves the data set without rows again, and both flags must return
    // to true though no move was made.
    empty->Append();
    empty->Cancel();
    EXPECT_TRUE(empty->Bof() && empty->Eof()) << "no rows: both ends at once";
}
