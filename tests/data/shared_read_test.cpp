// A second open of a fetch that an earlier open read to its end, while the database holds the
// same rows, has every row at once (on the file it shares the first open's rows). Whatever
// changed the rows in between shows in the second open; a change made in one data set after
// both opened shows in that one alone.
#include <sqlite3.h>

#include <QFile>
#include <cctype>
#include <cstdio>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "data_fixture.h"

namespace {

class SharedReadTest : public DataTest {
  public:
    using DataTest::Connect;
    using DataTest::RunSql;
    using DataTest::work;

  protected:
    void SetUp() override {
        AddNumberedCustomers();
        for (const QString& number : Column("customer", "cust_no")) {
            customers += number.startsWith('T') ? 1 : 0;  // the rows ReadAll() reads
        }
    }
    // Every customer whose number holds `part` (the numbered ones, T1 first), read to the last
    // row.
    std::unique_ptr<TADOQuery> ReadAll(TADOConnection& connection, const QString& part = "T") {
        auto query = Query(connection, Searches::CustomersByNumber(part));
        query->Open();
        EXPECT_GT(query->RecordCount(), 0);
        return query;
    }

  public:
    // Makes T1's name `name` through a data set of its own on `connection`.
    void RenameT1(TADOConnection& connection, const QString& name) {
        auto writing = Query(connection, Searches::CustomersByNumber("T1"));
        writing->Open();
        writing->Edit();
        writing->FieldByName("cust_name").SetAsString(name);
        writing->Post();
    }

  protected:
    static QString NameOfT1(TADOQuery& query) {
        EXPECT_TRUE(query.Locate("cust_no", "T1"));
        return query.FieldByName("cust_name").AsString();
    }

    int customers = 0;  // numbered from T1 on
};

struct BetweenOpens {
    const char* what;
    std::function<void(SharedReadTest&, TADOQuery& first)> change;
    QString nameOfT1;  // as the second open shows it
    bool sameRows;     // the second open has every row at once on the file, too
    bool fileOnly = false;
};

void PrintTo(const BetweenOpens& c, std::ostream* out) {
    *out << c.what;
}

class SharedReadCases : public SharedReadTest,
                        public ::testing::WithParamInterface<BetweenOpens> {};

TEST_P(SharedReadCases, TheSecondOpenShowsWhatTheDatabaseHolds) {
    const BetweenOpens& c = GetParam();
    if (c.fileOnly && OnServer()) {
        GTEST_SKIP() << "a file's own journal: the server has none";
    }
    auto connection = Connect();
    auto first = ReadAll(*connection);
    c.change(*this, *first);
    auto second = ReadAll(*connection);
    if (!OnServer()) {
        second->Close();
        second->Open();  // counted afresh: RecordCount above read every row anyway
        EXPECT_EQ(second->RecordsRead() == customers, c.sameRows);
    }
    EXPECT_EQ(NameOfT1(*second), c.nameOfT1);
    EXPECT_EQ(second->RecordCount(), customers);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SharedReadCases,
    ::testing::Values(
        BetweenOpens{.what = "nothing",
                     .change = [](auto&, auto&) {},
                     .nameOfT1 = "name 1",
                     .sameRows = true},
        BetweenOpens{.what = "another program's write",
                     .change =
                         [](SharedReadTest& t, auto&) {
                             t.RunSql(
                                 "update customer set cust_name = 'theirs' where cust_no = 'T1'");
                         },
                     .nameOfT1 = "theirs",
                     .sameRows = false},
        BetweenOpens{.what = "a write of another connection",
                     .change =
                         [](SharedReadTest& t, auto&) {
                             auto other = t.Connect();
                             t.RenameT1(*other, "other window");
                         },
                     .nameOfT1 = "other window",
                     .sameRows = false},
        BetweenOpens{.what = "a write of the first data set",
                     .change =
                         [](auto&, TADOQuery& first) {
                             first.First();
                             first.Edit();
                             first.FieldByName("cust_name").SetAsString("first itself");
                             first.Post();
                         },
                     .nameOfT1 = "first itself",
                     .sameRows = false},
        BetweenOpens{.what = "the first closed, its rows let go",
                     .change = [](auto&, TADOQuery& first) { first.Close(); },
                     .nameOfT1 = "name 1",
                     .sameRows = false},
        // The log folded into the file and emptied, then written again: the log's index starts
        // over with new salt, and the version follows.
        BetweenOpens{.what = "another program's write after the log was emptied",
                     .change =
                         [](SharedReadTest& t, TADOQuery&) {
                             t.RunSql("pragma wal_checkpoint(truncate)");
                             t.RunSql(
                                 "update customer set cust_name = 'logged' where cust_no = 'T1'");
                         },
                     .nameOfT1 = "logged",
                     .sameRows = false,
                     .fileOnly = true}),
    [](const auto& info) {
        std::string name;
        for (const char* p = info.param.what; *p; ++p) {
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        }
        return name;
    });

// Two data sets on the same rows: a change in either stays out of the other, which keeps the
// rows as they stood at its open; a third open shows both changes.
TEST_F(SharedReadTest, AChangeInOneDataSetStaysOutOfTheOther) {
    auto connection = Connect();
    auto one = ReadAll(*connection);
    auto two = ReadAll(*connection);
    one->First();
    one->Edit();
    one->FieldByName("cust_name").SetAsString("one's");
    one->Post();
    two->Last();
    two->Edit();
    two->FieldByName("cust_name").SetAsString("two's");
    two->Post();
    two->Append();
    two->FieldByName("cust_no").SetAsString("TU1");
    two->Post();
    one->First();
    two->First();
    EXPECT_EQ(one->FieldByName("cust_name").AsString(), "one's");
    EXPECT_EQ(two->FieldByName("cust_name").AsString(), "name 1");
    one->Last();
    EXPECT_NE(one->FieldByName("cust_name").AsString(), "two's");
    EXPECT_EQ(one->RecordCount(), customers);
    EXPECT_EQ(two->RecordCount(), customers + 1);
    auto three = ReadAll(*connection);
    EXPECT_EQ(NameOfT1(*three), "one's");
    EXPECT_TRUE(three->Locate("cust_no", "TU1"));
    EXPECT_EQ(three->RecordCount(), customers + 1);
}

// A file another program was reading when the window opened it keeps its rollback journal for
// that window; another program may put it in log mode later, and save through the log. The
// window's later open reads the file anew: without the window's connection holding the log, its
// index's header says nothing of what changed.
TEST_F(SharedReadTest, AFileSwitchedToTheLogByAnotherProgramIsReadAnew) {
    if (OnServer()) {
        GTEST_SKIP() << "a file's own journal: the server has none";
    }
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(work.filePath("data.mdb")).constData(), &raw),
              SQLITE_OK);
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> reader(raw, &sqlite3_close);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw, "select * from customer", -1, &statement, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);  // reading while the window opens
    auto connection = Connect();
    auto opening = ReadAll(*connection, "T2");  // the window's connection is made
    sqlite3_finalize(statement);
    reader.reset();
    RunSql("pragma journal_mode = wal");
    auto first = ReadAll(*connection);  // read through the log, which goes again as it ends
    RunSql("update customer set cust_name = 'theirs' where cust_no = 'T1'");
    auto second = ReadAll(*connection);
    EXPECT_EQ(NameOfT1(*second), "theirs");
}

// Another file renamed over the file while a window has it open: the window's connection keeps
// the file it opened, whose log and index go by the file's name, which now names another file.
// The window says so rather than read the one file through the other's log; a window opened
// afterwards reads the new file.
TEST_F(SharedReadTest, AFileRenamedOverTheOpenFileIsToldAndAWindowOpenedAfterReadsIt) {
    if (OnServer()) {
        GTEST_SKIP() << "a file's own name: the server has none";
    }
    auto connection = Connect();
    auto first = ReadAll(*connection);
    const QString file = work.filePath("data.mdb");
    const QString copy = work.filePath("copy.mdb");
    // Copied through SQLite: opening and closing the file otherwise would drop the locks this
    // process holds on it.
    testsupport::RunSqlScript(file, "vacuum into '" + copy + "'");
    testsupport::RunSqlScript(copy,
                              "pragma journal_mode = delete; update customer set cust_name = "
                              "'renamed over' where cust_no = 'T1'");
    ASSERT_EQ(std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(file).constData()),
              0);
    const testsupport::Failure failure = testsupport::FailureOf([&] { ReadAll(*connection); });
    EXPECT_EQ(failure.message, "The database file data.mdb in folder " + work.path() +
                                   " was replaced by another file while this window had it "
                                   "open; close the window and open it again");
    first.reset();
    connection.reset();
    auto afresh = Connect();
    auto second = ReadAll(*afresh);
    EXPECT_EQ(NameOfT1(*second), "renamed over");
}

// A fetch that asks for more than the file holds (here a random number) is read anew.
TEST_F(SharedReadTest, AFetchOfMoreThanTheFileIsReadAnew) {
    if (OnServer()) {
        GTEST_SKIP() << "a text of the file's own dialect: the server runs only the program's";
    }
    auto connection = Connect();
    const auto randomOfFirstRow = [&connection, this](std::unique_ptr<TADOQuery>& query) {
        query = Query(*connection, "select cust_no, random() as r from customer");
        query->Open();
        query->Last();
        query->First();
        return query->FieldByName("r").AsString();
    };
    std::unique_ptr<TADOQuery> one;
    std::unique_ptr<TADOQuery> two;
    EXPECT_NE(randomOfFirstRow(one), randomOfFirstRow(two));
}

// The same text with other parameters is another fetch.
TEST_F(SharedReadTest, OtherParametersAreAnotherFetch) {
    auto connection = Connect();
    auto all = ReadAll(*connection);
    auto some = ReadAll(*connection, "T9");  // T9, T90 to T99, T900 to T999
    EXPECT_EQ(some->FieldByName("cust_no").AsString(), "T9");
    EXPECT_LT(some->RecordCount(), customers);
}

}  // namespace
