// The engine behind every connection: opening files, describing columns, natural order,
// optimistic writes and waiting for another writer's lock.
#include "engine/Engine.h"

#include <sqlite3.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <chrono>
#include <thread>

#include "data/data_fixture.h"
#include "engine/ConnectionString.h"
#include "engine/Databases.h"
#include "sqlite/SqliteHandles.h"
#include "support/failures.h"
#include "support/temp_database.h"

using testsupport::FileBytes;
using testsupport::WriteFile;

TEST(ConnectionStringTest, ReadsProviderDataSourceAndMode) {
    struct Case {
        QString text;
        TConnectMode mode;
        QString dataSource;
        bool readOnly;
    };
    const Case cases[] = {
        {.text = Connections::kReadWrite,
         .mode = TConnectMode::cmReadWrite,
         .dataSource = "data.mdb",
         .readOnly = false},
        {.text = Connections::kShareDenyNone,
         .mode = TConnectMode::cmShareDenyNone,
         .dataSource = "data.mdb",
         .readOnly = false},
        // Another program's spelling: any case, blanks around the names, a read-only mode.
        {.text = "provider = microsoft.jet.oledb.4.0 ; DATA SOURCE = other.mdb ; Mode=Read",
         .mode = TConnectMode::cmUnknown,
         .dataSource = "other.mdb",
         .readOnly = true},
        // The mode set on the connection makes it read-only when the text names none.
        {.text = Connections::kShareDenyNone,
         .mode = TConnectMode::cmRead,
         .dataSource = "data.mdb",
         .readOnly = true},
    };
    for (const Case& c : cases) {
        const ConnectionSettings settings = ParseConnectionString(c.text, c.mode);
        EXPECT_EQ(settings.dataSource, c.dataSource) << c.text.toStdString();
        EXPECT_EQ(settings.readOnly, c.readOnly) << c.text.toStdString();
    }
}

TEST(ConnectionStringTest, RefusesUnknownProviderAndMissingSource) {
    EXPECT_THROW(
        ParseConnectionString("Provider=SQLOLEDB;Data Source=data.mdb", TConnectMode::cmReadWrite),
        EDatabaseError);
    EXPECT_THROW(
        ParseConnectionString("Provider=Microsoft.Jet.OLEDB.4.0", TConnectMode::cmReadWrite),
        EDatabaseError);
    EXPECT_THROW(ParseConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;garbage",
                                       TConnectMode::cmReadWrite),
                 EDatabaseError);
}

// Files that are not a usable data.mdb give SQLite's own error and stay byte for byte as
// they were; a missing file is never created.
TEST(EngineOpenTest, BadFilesGiveAnErrorAndStayUntouched) {
    testsupport::TempWorkDir work;
    struct Case {
        const char* what;
        QByteArray content;  // null: no file at all
        QString expectedError;
        FailureKind kind;
    };
    const QByteArray jet = FileBytes(QUOTE_TESTDATA "/jet/states.mdb");
    ASSERT_FALSE(jet.isEmpty());
    const Case cases[] = {
        {"missing", QByteArray(),
         "The database file data.mdb in folder " + QDir::currentPath() +
             " cannot be opened: there is no such file; SQLite says: unable to open database file",
         FailureKind::NotFound},
        {"text", "customer,S001\n", "file is not a database", FailureKind::Other},
        {"zero bytes", QByteArray(""), "no such table: customer", FailureKind::Other},
        {"old format", jet, "data.mdb is a database file in the old format", FailureKind::Other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove("data.mdb");
        if (!c.content.isNull()) {
            WriteFile("data.mdb", c.content);
        }
        Databases databases = Databases::File();
        TADOConnection connection(databases);
        connection.SetConnectionString(Connections::kReadWrite);
        TADOQuery query;
        query.SetConnection(&connection);
        query.SQL().Add("select * from customer");
        const testsupport::Failure failure = testsupport::FailureOf([&] { query.Open(); });
        const QString& error = failure.message;
        EXPECT_TRUE(error.startsWith(c.expectedError)) << error.toStdString();
        EXPECT_EQ(failure.kind, c.kind) << error.toStdString();
        EXPECT_FALSE(query.Active());
        EXPECT_EQ(QFile::exists("data.mdb"), !c.content.isNull());
        if (!c.content.isNull()) {
            EXPECT_EQ(FileBytes("data.mdb"), c.content);
        }
    }
}

TEST_F(DataTest, DescribesEachColumnWithTypeAndWidth) {
    auto connection = Connect();
    auto query = Query(*connection, "select * from Quomaster");
    query->Open();
    ASSERT_EQ(query->FieldCount(), 15);
    struct Case {
        const char* name;
        FieldKind kind;
        int width;
    };
    const Case cases[] = {{"Cust_no", FieldKind::String, 10},
                          {"quotation_number", FieldKind::String, 20},
                          {"tax_rate", FieldKind::Float, 0},
                          {"quotation_date", FieldKind::Date, 0},
                          {"ap_date", FieldKind::DateTime, 0}};
    for (const Case& c : cases) {
        const TField& field = query->FieldByName(c.name);
        EXPECT_EQ(field.DataType(), c.kind) << c.name;
        EXPECT_EQ(field.Size(), c.width) << c.name;
    }
    EXPECT_EQ(query->Fields(0).FieldName(), "Cust_no");
    EXPECT_EQ(query->Fields(14).FieldName(), "ed_data");
}

TEST_F(DataTest, NaturalOrderIsInsertionOrderAndOrderBySorts) {
    testsupport::RunSqlScript("data.mdb",
                              "INSERT INTO customer (cust_no) VALUES ('S000');"
                              "INSERT INTO Quomaster (Cust_no, quotation_number) VALUES "
                              "('S000', 'Q0');");
    auto connection = Connect();
    auto customers = Query(*connection, Queries::kAllCustomers);
    customers->Open();
    customers->Last();  // the customer numbering reads the last row of the natural order
    EXPECT_EQ(customers->FieldByName("cust_no").AsString(), "S000");
    auto headers = Query(*connection, Queries::kHeadersByCustomer);
    headers->Open();
    EXPECT_EQ(headers->FieldByName("Cust_no").AsString(), "S000");
}

// Two windows on the same file: separate connections, each with its own snapshot.
struct TwoWindows {
    std::unique_ptr<TADOConnection> first, second;
    std::unique_ptr<TADOQuery> mine, theirs;
};

class TwoWindowTest : public DataTest {
  protected:
    TwoWindows OpenTwoWindows() {
        TwoWindows w{Connect(), Connect(), nullptr, nullptr};
        w.mine = Query(*w.first, "select * from customer");
        w.theirs = Query(*w.second, "select * from customer");
        w.mine->Open();
        w.theirs->Open();
        return w;
    }
};

TEST_F(TwoWindowTest, UpdateOfARowChangedElsewhereIsRefused) {
    TwoWindows windows = OpenTwoWindows();
    TADOQuery* mine = windows.mine.get();
    TADOQuery* theirs = windows.theirs.get();

    theirs->Edit();
    theirs->FieldByName("tel1").SetAsString("02-11111111");
    theirs->Post();

    mine->Edit();
    mine->FieldByName("linkman").SetAsString("趙六");
    const testsupport::Failure failure = testsupport::FailureOf([&] { mine->Post(); });
    EXPECT_EQ(failure.message, QString::fromUtf8(kRowCannotBeLocated));
    EXPECT_EQ(failure.kind, FailureKind::Conflict);
    EXPECT_EQ(mine->State(), dsEdit);  // the pending row is kept with what was typed
    EXPECT_EQ(mine->FieldByName("linkman").AsString(), "趙六");
    EXPECT_EQ(Column("customer", "tel1").first(), "02-11111111");
    EXPECT_EQ(Column("customer", "linkman").first(), "王大明");
}

TEST_F(TwoWindowTest, DeleteOfARowGoneOrChangedElsewhereIsRefused) {
    TwoWindows windows = OpenTwoWindows();
    TADOQuery* mine = windows.mine.get();
    TADOQuery* theirs = windows.theirs.get();
    theirs->Next();
    theirs->Delete();  // S002 gone
    mine->Next();
    EXPECT_EQ(ErrorOf([&] { mine->Delete(); }), QString::fromUtf8(kRowCannotBeLocated));
    EXPECT_EQ(mine->RecordCount(), 5);
    EXPECT_EQ(mine->FieldByName("cust_no").AsString(), "S002");
}

// A second writer that holds the lock for a moment is waited for, not failed on.
TEST_F(DataTest, WriteWaitsForAnotherWritersLock) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open("data.mdb", &raw), SQLITE_OK);
    SqliteDb other(raw);
    ASSERT_EQ(sqlite3_exec(other.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        sqlite3_exec(other.get(), "COMMIT", nullptr, nullptr, nullptr);
    });

    auto connection = Connect();
    auto query = Query(*connection, "select * from customer");
    query->Open();
    query->Edit();
    query->FieldByName("fax").SetAsString("0000");
    QElapsedTimer clock;
    clock.start();
    const QString error = ErrorOf([&] { query->Post(); });
    release.join();
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_GE(clock.elapsed(), 300);
    EXPECT_EQ(Column("customer", "fax").first(), "0000");
}

// The sentence names who can hold a write back: in write-ahead-log mode (the file as this
// program leaves it) only another writer; with a rollback journal (a file another program held
// when it was opened, so it could not be switched) a reader as well.
TEST_F(DataTest, WriteGivesUpWhenTheLockIsNeverReleased) {
    struct Case {
        const char* what;
        bool lockedBeforeTheOpen;
        const char* holder;
    };
    const Case cases[] = {
        {"log mode", false, "writing to"},
        {"rollback journal", true, "reading or writing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open("data.mdb", &raw), SQLITE_OK);
        SqliteDb other(raw);
        const auto lock = [&] {
            ASSERT_EQ(sqlite3_exec(other.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr),
                      SQLITE_OK);
        };
        if (c.lockedBeforeTheOpen) {
            lock();
        }
        auto connection = Connect();
        auto query = Query(*connection, "select * from customer");
        query->Open();
        if (!c.lockedBeforeTheOpen) {
            lock();
        }
        query->Edit();
        query->FieldByName("fax").SetAsString("0000");
        QElapsedTimer clock;
        clock.start();
        const testsupport::Failure failure = testsupport::FailureOf([&] { query->Post(); });
        EXPECT_EQ(failure.message, "Another workstation or window is " + QString(c.holder) +
                                       " the database file data.mdb in folder " +
                                       QDir::currentPath() +
                                       " and did not finish within 5 seconds; try again in a "
                                       "moment; SQLite says: database is locked");
        EXPECT_EQ(failure.kind, FailureKind::Busy);
        EXPECT_LT(clock.elapsed(), 15000);
        EXPECT_EQ(query->State(), dsEdit);
        sqlite3_exec(other.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        query.reset();
        connection.reset();
        ASSERT_EQ(
            sqlite3_exec(other.get(), "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr),
            SQLITE_OK);  // the next case finds the file as it was
    }
}

// A read, of this program or another, holds no writer back: the program leaves its file in
// write-ahead-log mode, where a reader sees the file as it stood when its read began. Another
// program's save and this program's own go through at once while a read is under way, and the
// reader's rows stay as they were.
TEST_F(DataTest, AReadUnderWayHoldsNoWriterBack) {
    auto connection = Connect();
    auto reading = Query(*connection, "select * from customer");
    reading->Open();  // the program's connection puts the file into log mode
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open("data.mdb", &raw), SQLITE_OK);
    SqliteDb reader(raw);
    sqlite3_stmt* step = nullptr;
    const QString theirsBefore = Column("customer", "fax").at(1);  // S002's, as the read begins
    ASSERT_EQ(
        sqlite3_prepare_v2(reader.get(), "select cust_no, fax from customer", -1, &step, nullptr),
        SQLITE_OK);
    SqliteStmt underWay(step);
    ASSERT_EQ(sqlite3_step(step), SQLITE_ROW);  // the read holds its place, and the file

    ASSERT_EQ(sqlite3_open("data.mdb", &raw), SQLITE_OK);
    SqliteDb writer(raw);
    sqlite3_busy_timeout(writer.get(), 5000);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(
        sqlite3_exec(writer.get(), "update customer set fax = 'theirs' where cust_no = 'S002'",
                     nullptr, nullptr, nullptr),
        SQLITE_OK)
        << sqlite3_errmsg(writer.get());
    reading->Edit();
    reading->FieldByName("fax").SetAsString("ours");
    EXPECT_NO_THROW(reading->Post());
    EXPECT_LT(clock.elapsed(), 1000) << "a writer waited for the read";

    const auto text = [step](int column) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(step, column)));
    };
    EXPECT_EQ(text(0), "S001");
    ASSERT_EQ(sqlite3_step(step), SQLITE_ROW);
    EXPECT_EQ(text(0), "S002");
    EXPECT_EQ(text(1), theirsBefore) << "the read sees the file as it stood when it began";
    int rows = 2;
    while (sqlite3_step(step) == SQLITE_ROW) {
        ++rows;
    }
    EXPECT_EQ(rows, 5);
    EXPECT_EQ(Column("customer", "fax").mid(0, 2), QStringList({"ours", "theirs"}));
}

TEST_F(DataTest, ReadOnlyConnectionRefusesChanges) {
    TADOConnection connection(databases);
    connection.SetConnectionString(Connections::kShareDenyNone);
    connection.SetMode(TConnectMode::cmRead);
    auto query = Query(connection, "select * from customer");
    query->Open();
    EXPECT_EQ(query->RecordCount(), 5);
    EXPECT_EQ(ErrorOf([&] { query->Append(); }), "ADOQuery1: Cannot modify a read-only dataset");
    EXPECT_EQ(ErrorOf([&] { query->Edit(); }), "ADOQuery1: Cannot modify a read-only dataset");
    EXPECT_EQ(query->State(), dsBrowse);
}

// Text that another program stored in another encoding (Big5 here) is shown as well as it
// decodes, and the row it stands in can still be changed and deleted: its bytes are compared
// and kept as they are.
TEST_F(DataTest, RowWithTextThatIsNotUtf8CanBeWrittenAndDeleted) {
    // "大成" in Big5: not UTF-8.
    testsupport::RunSqlScript(
        work.filePath("data.mdb"),
        "update customer set cust_name = cast(x'A46AA6A8' as text) where cust_no = 'S001'");
    auto connection = Connect();
    auto query = Query(*connection, "select * from customer");
    query->Open();
    EXPECT_FALSE(query->FieldByName("cust_name").AsString().isEmpty());

    query->Edit();
    query->FieldByName("tel1").SetAsString("02-1234");
    query->FieldByName("cust_name").SetAsString(query->FieldByName("cust_name").AsString());
    EXPECT_EQ(ErrorOf([&] { query->Post(); }), "");
    EXPECT_EQ(Column("customer", "tel1").first(), "02-1234");
    EXPECT_EQ(Column("customer", "hex(cust_name)").first(), "A46AA6A8") << "kept byte for byte";

    EXPECT_EQ(ErrorOf([&] { query->Delete(); }), "");
    EXPECT_EQ(Column("customer", "cust_no").first(), "S002");
}
