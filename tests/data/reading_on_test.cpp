// A data set over many rows shows its first rows at once and reads the rest as it needs them or
// while the program is idle; whatever needs every row sees the whole result as it stood at the
// open. On the file a thread of its own steps the select; on the server a session of its own
// streams it.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <memory>

#include "data_fixture.h"

namespace {

// Hears how often more rows arrived, and the current row moved.
class ArrivalLink : public TDataLink {
  public:
    explicit ArrivalLink(TDataSource& source) { SetDataSource(&source); }
    void DataEvent(TDataEvent event, TField*) override {
        arrivals += event == TDataEvent::RowsArrived ? 1 : 0;
        scrolls += event == TDataEvent::DataSetScroll ? 1 : 0;
        changes += event == TDataEvent::DataSetChange ? 1 : 0;
    }
    int arrivals = 0;
    int scrolls = 0;
    int changes = 0;
};

// A data source on a query and a link that hears what arrives through it.
struct Heard {
    explicit Heard(TCustomADODataSet& query) { source.SetDataSet(&query); }
    TDataSource source;
    ArrivalLink link{source};
};

// Lets the program idle until `done`, for at most ten seconds.
template <typename Done>
bool IdleUntil(Done done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 10000) {
        QCoreApplication::processEvents();
    }
    return done();
}

class ReadingOnTest : public DataTest {
  protected:
    void SetUp() override {
        AddNumberedCustomers();
        numbers = Column("customer", "cust_no");
    }
    QStringList Numbers(TCustomADODataSet& query, int count) {
        QStringList shown;
        for (int row = 0; row < count; ++row) {
            shown << query.DisplayText(row, 0);
        }
        return shown;
    }
    // Every customer, opened on a connection of its own, a listener on the query.
    struct OpenedCustomers {
        std::unique_ptr<TADOConnection> connection;
        std::unique_ptr<TADOQuery> query;
        std::unique_ptr<Heard> listener;
    };
    OpenedCustomers OpenAllCustomers() {
        OpenedCustomers opened{Connect(), nullptr, nullptr};
        opened.query = Query(*opened.connection, "select * from customer");
        opened.listener = std::make_unique<Heard>(*opened.query);
        opened.query->Open();
        return opened;
    }

    QStringList numbers;  // every customer number in the file's order
};

TEST_F(ReadingOnTest, RowsAreReadAsMovesAndSearchesNeedThem) {
    auto [connection, query, listener] = OpenAllCustomers();
    EXPECT_LT(query->RecordsRead(), numbers.size()) << "the open read every row";
    EXPECT_EQ(query->FieldByName("cust_no").AsString(), numbers.first());
    ASSERT_TRUE(query->Locate("cust_no", "T2500"));
    EXPECT_EQ(query->RecNo(), numbers.indexOf("T2500"));
    const int read = query->RecordsRead();
    query->MoveTo(read - 1);
    query->Next();  // past the rows read so far: Eof only when every row was read
    EXPECT_EQ(query->Eof(), read == numbers.size());
    EXPECT_EQ(query->FieldByName("cust_no").AsString(), numbers[query->RecNo()]);
    query->Last();
    EXPECT_EQ(query->RecNo(), numbers.size() - 1);
    EXPECT_TRUE(query->Eof());
    EXPECT_EQ(query->RecordCount(), numbers.size());
    EXPECT_EQ(Numbers(*query, query->RecordCount()), numbers);
    EXPECT_FALSE(query->Locate("cust_no", "T99999"));
}

TEST_F(ReadingOnTest, TheRestIsReadWhileTheProgramIsIdle) {
    auto [connection, query, listener] = OpenAllCustomers();
    const ArrivalLink& link = listener->link;
    EXPECT_TRUE(IdleUntil([&] { return query->RecordsRead() == numbers.size(); }));
    EXPECT_GT(link.arrivals, 0);
    EXPECT_EQ(Numbers(*query, query->RecordsRead()), numbers);
    EXPECT_EQ(query->RecNo(), 0) << "reading on moves no row";
}

// Rows that a search read to its end are told to listeners as soon as the program is idle.
TEST_F(ReadingOnTest, RowsReadByASearchAreToldWhenIdle) {
    auto [connection, query, listener] = OpenAllCustomers();
    const ArrivalLink& link = listener->link;
    EXPECT_FALSE(query->Locate("cust_no", "nobody"));  // reads every row
    const int before = link.arrivals;
    EXPECT_TRUE(IdleUntil([&] { return link.arrivals > before; }));
    EXPECT_EQ(query->RecordsRead(), numbers.size());
}

// A write from another window first has this window's read finished: the write is not kept
// waiting, and this window keeps the rows as they were at its open.
TEST_F(ReadingOnTest, AWriteElsewhereFinishesTheReadAndTheReadKeepsItsRows) {
    auto [first, reading, listener] = OpenAllCustomers();
    auto second = Connect();
    auto writing = Query(*second, Searches::CustomersByNumber("T1"));
    writing->Open();
    writing->Append();
    writing->FieldByName("cust_no").SetAsString("U1");
    writing->Post();
    writing->Edit();  // and a change of a row the first window had not read yet
    writing->FieldByName("cust_name").SetAsString("changed");
    writing->Post();
    EXPECT_EQ(reading->RecordCount(), numbers.size());
    EXPECT_EQ(Numbers(*reading, reading->RecordCount()), numbers);
    EXPECT_EQ(Column("customer", "cust_no").size(), numbers.size() + 1);
}

TEST_F(ReadingOnTest, ClosingGivesUpTheRead) {
    auto [connection, query, listener] = OpenAllCustomers();
    query->Close();
    // Another program's write would wait for an unfinished read; after Close there is none.
    RunSql("delete from customer where cust_no = 'T5'");
    query->Open();
    EXPECT_EQ(query->RecordCount(), numbers.size() - 1);
}

TEST_F(ReadingOnTest, ChangesOfRowsReadTheRestFirst) {
    auto [connection, query, listener] = OpenAllCustomers();
    query->Edit();
    query->FieldByName("cust_name").SetAsString("first changed");
    query->Post();
    query->Append();
    query->FieldByName("cust_no").SetAsString("U2");
    query->Post();
    EXPECT_EQ(query->RecNo(), numbers.size());  // appended after the last row, not the last read
    query->First();
    query->Delete();
    numbers.removeFirst();
    numbers << "U2";
    EXPECT_EQ(Numbers(*query, query->RecordCount()), numbers);
    EXPECT_EQ(Column("customer", "cust_no"), numbers);
}

// Append waits for no row still to read: the new row stands after the rows read so far and
// moves down as the rest arrives, so it is stored, and shown, after the last row, whether the
// rest arrives while the program idles or is read at once by a count; cancelled, it leaves the
// last row current.
TEST_F(ReadingOnTest, AnAppendedRowStaysAfterTheRowsStillToRead) {
    enum class Then { Idle, Count, Cancel, Post };
    for (const Then then : {Then::Idle, Then::Count, Then::Cancel, Then::Post}) {
        SCOPED_TRACE(static_cast<int>(then));
        auto [connection, query, listener] = OpenAllCustomers();
        query->Append();
        const int read = query->RecordsRead();
        EXPECT_LT(read, numbers.size() + 1) << "Append read every row";
        EXPECT_EQ(query->RecNo(), read - 1);
        query->FieldByName("cust_no").SetAsString("U" + QString::number(static_cast<int>(then)));
        const int arrivals = listener->link.arrivals;
        const int changes = listener->link.changes;
        switch (then) {
            case Then::Idle:
                ASSERT_TRUE(IdleUntil([&] { return query->RecordsRead() == numbers.size() + 1; }));
                EXPECT_GT(listener->link.arrivals, arrivals);
                EXPECT_EQ(listener->link.changes, changes) << "bound boxes would reload the row";
                EXPECT_EQ(query->RecNo(), numbers.size());
                break;
            case Then::Count:
                EXPECT_EQ(query->RecordCount(), numbers.size() + 1);
                EXPECT_EQ(query->RecNo(), numbers.size());
                break;
            case Then::Post:  // at once: the rest is read first, and the row goes after it
                break;
            case Then::Cancel:
                query->Cancel();
                EXPECT_EQ(query->RecNo(), numbers.size() - 1);
                EXPECT_EQ(query->FieldByName("cust_no").AsString(), numbers.last());
                EXPECT_EQ(Column("customer", "cust_no"), numbers);
                continue;
        }
        EXPECT_EQ(query->FieldByName("cust_no").AsString(),
                  "U" + QString::number(static_cast<int>(then)));
        query->Post();
        EXPECT_EQ(query->RecNo(), numbers.size());
        numbers << "U" + QString::number(static_cast<int>(then));
        EXPECT_EQ(Numbers(*query, query->RecordCount()), numbers);
        EXPECT_EQ(Column("customer", "cust_no"), numbers);
    }
}

// An open that waits for nothing returns before a slow first row (here one that a count to half
// a million comes before) with no current row; the row becomes the current row when it arrives,
// and listeners hear of it. An ordinary open of the same text returns on its first row.
TEST_F(ReadingOnTest, AnOpenThatWaitsForNothingShowsItsFirstRowWhenItArrives) {
    if (OnServer()) {
        GTEST_SKIP() << "the server runs only the program's own queries";
    }
    const QString slowFirstRow =
        "select * from customer where (with recursive counted(n) as (select 1 union all select "
        "n + 1 from counted where n < 500000) select count(*) from counted) > 0";
    auto connection = Connect();
    auto waiting = Query(*connection, slowFirstRow);
    waiting->Open();
    EXPECT_EQ(waiting->RecNo(), 0);
    EXPECT_EQ(waiting->FieldByName("cust_no").AsString(), numbers.first());

    auto query = Query(*connection, slowFirstRow);
    query->SetExecuteOptions(eoAsyncFetchNonBlocking);
    Heard heard(*query);
    query->Open();
    EXPECT_TRUE(query->Active());
    EXPECT_EQ(query->RecNo(), -1);
    EXPECT_TRUE(query->Bof());
    EXPECT_TRUE(query->Eof());
    EXPECT_EQ(query->FieldByName("cust_no").AsString(), "");
    EXPECT_EQ(heard.link.scrolls, 0);

    ASSERT_TRUE(IdleUntil([&] { return query->RecNo() == 0; }));
    EXPECT_EQ(query->FieldByName("cust_no").AsString(), numbers.first());
    EXPECT_FALSE(query->Eof());
    EXPECT_EQ(heard.link.scrolls, 1);
    EXPECT_EQ(query->RecordCount(), numbers.size());

    // Changed before its first row was current: the first row is the one changed.
    query->Close();
    query->Open();
    ASSERT_EQ(query->RecNo(), -1);
    query->Edit();
    EXPECT_EQ(query->State(), dsEdit);
    EXPECT_EQ(query->RecNo(), 0);
    EXPECT_EQ(query->FieldByName("cust_no").AsString(), numbers.first());
    query->Cancel();
}

// A read that fails after its first rows (here SQLite's integer overflow, past the 2,500th row)
// fails the operation that needs the rest: no count of the rows read so far passes for all.
TEST_F(ReadingOnTest, AReadThatFailsLaterFailsWhatNeedsTheRest) {
    auto connection = Connect();
    auto query = Query(*connection,
                       "select * from customer where abs(case when cust_no = 'T2500' then "
                       "-9223372036854775807 - 1 else 1 end) > 0");
    try {
        query->Open();
        EXPECT_FALSE(OnServer()) << "the server fails the open itself";
        EXPECT_EQ(query->FieldByName("cust_no").AsString(), numbers.first());
        EXPECT_THROW(query->RecordCount(), EDatabaseError);
        EXPECT_THROW(query->Last(), EDatabaseError) << "and again at the next need";
        EXPECT_EQ(query->RecordsRead(), numbers.indexOf("T2500")) << "the rows before it show";
    } catch (const EDatabaseError& error) {
        EXPECT_TRUE(OnServer()) << error.message().toStdString();
    }
}

// The same file named another way (here through a link) is the same file: a write through one
// name finishes the reads through the other, instead of waiting for their lock.
TEST_F(ReadingOnTest, AWriteThroughAnotherNameOfTheFileFinishesItsReads) {
    if (OnServer()) {
        GTEST_SKIP() << "file names: the server has none";
    }
    RunSql(
        "insert into customer (cust_no) select 'V' || cust_no from customer where cust_no "
        "like 'T%'; insert into customer (cust_no) select 'W' || cust_no from customer where "
        "cust_no like 'V%'");  // far more rows than a read holds in hand
    ASSERT_TRUE(QFile::link(work.filePath("data.mdb"), work.filePath("same.mdb")));
    auto [first, reading, listener] = OpenAllCustomers();
    TADOConnection second(databases);
    second.SetConnectionString(
        QString(Connections::kReadWrite).replace("data.mdb", QStringLiteral("same.mdb")));
    second.SetMode(TConnectMode::cmReadWrite);
    auto writing = Query(second, Searches::CustomersByNumber("T1"));
    writing->Open();
    writing->Edit();
    writing->FieldByName("cust_name").SetAsString("changed");
    QElapsedTimer clock;
    clock.start();
    writing->Post();
    EXPECT_LT(clock.elapsed(), 2000) << "the write waited for the other name's read";
    EXPECT_EQ(reading->RecordCount(), Column("customer", "cust_no").size());
}

}  // namespace
