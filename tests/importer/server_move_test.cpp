// Moving an office's data onto its server and copying it back, on the private test server: the
// rows arrive as stored, in one transaction, and on any problem nothing is written.
#include <gtest/gtest.h>

#include <QTextStream>
#include <stdexcept>
#include <thread>

#include "importer/ImportJob.h"
#include "importer/ServerSource.h"
#include "importer/ServerTarget.h"
#include "importer/SqliteSource.h"
#include "importer/SqliteTarget.h"
#include "importer_fixtures.h"
#include "support/temp_database.h"
#include "support/test_server.h"

using namespace jetimport;
using importertest::QueryRows;
using importertest::ToStrings;

namespace {

// The spelling matters on the server: PostgreSQL folds unquoted names to lower case, so
// serverRows() puts these in quotes. SQLite ignores the case.
const char* const kTables[] = {"customer", "Quomaster", "QuoDilate"};

// Throws instead of skipping, so that a run without the test server fails visibly. It is called
// while the fixture's members are being initialised, where an ASSERT could not stop the test.
testsupport::TestServer RequiredServer() {
    if (const auto server = testsupport::NamedTestServer()) {
        return *server;
    }
    throw std::runtime_error("QUOTE_TEST_POSTGRES names no test server: run through ctest");
}

class ServerMoveTest : public ::testing::Test {
  protected:
    ServerMoveTest() { work_.createDataMdb(); }

    // Runs the import inside the test process, with the direction of the move choosing both ends.
    // The lambdas hold references to the request and the connection text, which is sound because
    // RunImport uses them before this method returns.
    int run(const ImportRequest& request) {
        const QString connection = server_.clerkConnection();
        const ImportSetup setup{
            .openSource =
                [&](const QString& path) {
                    // When the server is the source, the path plays no part in opening it; the
                    // connection text alone decides.
                    return request.move == Move::ServerToFile ? OpenServerSource(connection)
                                                              : OpenAnyDatabaseFile(path);
                },
            .openTarget = [&](const QString& path) -> std::unique_ptr<ImportTarget> {
                if (request.move == Move::FileToServer) {
                    return OpenServerTarget(connection, request.dryRun);
                }
                // NewFileTarget gives back a function that opens targets, so it is called at once
                // with the path.
                return NewFileTarget(importertest::SchemaText())(path);
            },
            .readInChildProcess = false};
        // A test may run two moves, and its checks must see only the messages of the latest one.
        out_.clear();
        err_.clear();
        QTextStream out(&out_);
        QTextStream err(&err_);
        return RunImport(request, setup, out, err);
    }
    int moveOnto(bool dryRun = false) {
        return run({.oldFile = file("data.mdb"), .dryRun = dryRun, .move = Move::FileToServer});
    }
    // "the server" is no file name; it only fills the place of the old file's name in the
    // messages.
    int copyBack(const QString& newFile) {
        return run({.oldFile = "the server", .newFile = newFile, .move = Move::ServerToFile});
    }

    QString file(const char* name) const { return work_.filePath(name); }
    int serverRows(const char* table) const {
        return server_.column(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table))
            .value(0)
            .toInt();
    }

    testsupport::TempWorkDir work_;
    testsupport::ServerDatabase server_{RequiredServer(), false};
    QString out_;
    QString err_;
};

// The rows are compared in _rowid_ order, so a changed order fails as well as a changed value.
// ToStrings writes a missing value as NULL, which keeps it apart from an empty text. The check for
// an empty list keeps two empty tables from counting as a match.
TEST_F(ServerMoveTest, AFileMovedOntoTheServerAndCopiedBackHoldsTheSameRows) {
    ASSERT_EQ(moveOnto(), 0) << err_.toStdString();
    EXPECT_TRUE(out_.contains("customer: 5 rows copied")) << out_.toStdString();
    ASSERT_EQ(copyBack(file("backup.mdb")), 0) << err_.toStdString();
    EXPECT_TRUE(out_.contains("Copied the tables of the server into " + file("backup.mdb")))
        << out_.toStdString();
    for (const char* table : kTables) {
        const QString all = QStringLiteral("SELECT * FROM %1 ORDER BY _rowid_").arg(table);
        const QStringList original = ToStrings(QueryRows(file("data.mdb"), all));
        EXPECT_FALSE(original.isEmpty()) << table;
        EXPECT_EQ(ToStrings(QueryRows(file("backup.mdb"), all)), original) << table;
    }
}

TEST_F(ServerMoveTest, ARowTheServerRefusesStopsTheMoveAndNothingIsWritten) {
    // SQLite stores any text in a date column, so the bad value gets into the file and is refused
    // only by the server. Row 1 of the same table is good, so the zero counts below also show that
    // rows before the bad one did not stay.
    testsupport::RunSqlScript(file("data.mdb"),
                              "UPDATE Quomaster SET quotation_date = 'next Monday' "
                              "WHERE _rowid_ = 2;");
    EXPECT_EQ(moveOnto(), 1);
    EXPECT_TRUE(err_.contains("table Quomaster, row 2")) << err_.toStdString();
    EXPECT_TRUE(err_.contains("Nothing was written to the server.")) << err_.toStdString();
    for (const char* table : kTables) {
        EXPECT_EQ(serverRows(table), 0) << table;
    }
}

// Unlike the real move, the trial goes on after a refused row: row 3 is reported although row 1
// already failed. The problems appear in the report on standard output, and the exit code is still
// 1.
TEST_F(ServerMoveTest, ATrialRunListsEveryRefusedRowAndWritesNothing) {
    testsupport::RunSqlScript(file("data.mdb"),
                              "UPDATE Quomaster SET quotation_date = 'soon' "
                              "WHERE _rowid_ IN (1, 3);");
    EXPECT_EQ(moveOnto(true), 1);
    EXPECT_TRUE(out_.contains("problem: table Quomaster, row 1")) << out_.toStdString();
    EXPECT_TRUE(out_.contains("problem: table Quomaster, row 3")) << out_.toStdString();
    EXPECT_TRUE(out_.contains("customer: 5 rows would be copied")) << out_.toStdString();
    EXPECT_EQ(serverRows("customer"), 0);
}

TEST_F(ServerMoveTest, TablesThatAlreadyHoldRowsAreNotMixedWithAFile) {
    // One row in one table is enough to refuse the whole move, so customer must stay empty
    // although nothing stood in its way.
    server_.run("INSERT INTO \"QuoDilate\" (\"Cust_no\") VALUES ('S999')");
    EXPECT_EQ(moveOnto(), 1);
    EXPECT_TRUE(err_.contains("table QuoDilate of database")) << err_.toStdString();
    EXPECT_TRUE(err_.contains("already holds rows")) << err_.toStdString();
    EXPECT_EQ(serverRows("customer"), 0);
    EXPECT_EQ(serverRows("QuoDilate"), 1);
}

// A row another session is adding while the move starts is waited for, then seen: the move
// never writes into a table that is filling meanwhile.
TEST_F(ServerMoveTest, AMoveWaitsForRowsBeingAddedAndThenRefuses) {
    // The other session needs its own thread, because its call blocks during the two seconds of
    // pg_sleep. Until COMMIT its row is invisible to other sessions, so a move that merely counted
    // rows would find customer empty and go ahead.
    std::thread other([this] {
        server_.run(
            "BEGIN; INSERT INTO customer (cust_no) VALUES ('H1'); SELECT pg_sleep(2); "
            "COMMIT");
    });
    // Polls up to 50 times at 100 ms, about five seconds. Once the session is seen sleeping, its
    // INSERT has already run, because the statements run in order. The database name in the query
    // keeps sleeping sessions of other databases out of the count.
    bool adding = false;
    for (int wait = 0; wait < 50 && !adding; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        adding = server_.column(
                     "SELECT count(*) FROM pg_stat_activity WHERE wait_event = "
                     "'PgSleep' AND datname = current_database()") == QStringList{"1"};
    }
    ASSERT_TRUE(adding) << "the other session never started adding";
    EXPECT_EQ(moveOnto(), 1);
    // Joined before the count below, so that the other session's COMMIT has returned by then.
    other.join();
    EXPECT_TRUE(err_.contains("table customer of database")) << err_.toStdString();
    EXPECT_EQ(serverRows("customer"), 1) << "only the other session's row";
}

TEST_F(ServerMoveTest, AnOldFormatFileGoesOntoTheServerThroughTheOldEnginesReader) {
    // QFile::rename does not overwrite, so the data.mdb made by the fixture has to go first. The
    // name stays the same, so only the content can tell OpenAnyDatabaseFile that this is an old
    // file.
    QFile::remove(file("data.mdb"));
    ASSERT_TRUE(QFile::rename(importertest::CopyJetFile("quote-tables.mdb", work_.path()),
                              file("data.mdb")));
    ASSERT_EQ(moveOnto(), 0) << err_.toStdString();
    EXPECT_EQ(serverRows("customer"), 3);
    EXPECT_EQ(serverRows("Quomaster"), 2);
    EXPECT_EQ(serverRows("QuoDilate"), 3);
}

}  // namespace
