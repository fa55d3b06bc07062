// QuoteReport as a clerk runs it in the folder of data.mdb: a file written whole, or exit 1 with
// one sentence and nothing left behind, or exit 2 and the usage.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "ReportCommand.h"
#include "engine/Databases.h"
#include "support/working_database.h"

namespace {

// Runs RunReport inside the test process on a working database. The tests name files relative to
// the current folder while Files lists the database's folder, so they count on both being the
// same.
class ReportCommandTest : public ::testing::Test {
  protected:
    ReportOutcome Run(const QStringList& arguments) { return RunReport(arguments, databases); }
    // Hidden files are listed too, so a leftover whose name starts with a dot is also noticed.
    // Folders are not.
    QStringList Files() const {
        return QDir(db.folder().path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    // Declared before databases, so the working database is in place when Databases::Choose runs
    // and outlives what it returns.
    testsupport::WorkingDatabase db;
    Databases databases = Databases::Choose();
};

}  // namespace

TEST_F(ReportCommandTest, WritesEachKindOfFile) {
    // The upper-case ending of q.CSV must be accepted like the lower-case one; the content check
    // below reads that file.
    const QStringList commands[] = {
        {"quotation", "S001", "Q2026001", "q.pdf"},
        {"quotation", "S004", "Q2026003", "q.xlsx"},
        {"quotation", "S002", "Q2026002", "q.CSV"},
        {"customers", "c.xlsx"},
        {"customers", "c.csv"},
    };
    for (const QStringList& command : commands) {
        SCOPED_TRACE(command.join(' ').toStdString());
        const ReportOutcome outcome = Run(command);
        EXPECT_EQ(outcome.exitStatus, 0) << outcome.message.toStdString();
        // The output file is the last argument in both forms. QFileInfo gives size 0 for a missing
        // file, so this also proves that the file exists.
        EXPECT_GT(QFileInfo(command.last()).size(), 0);
    }
    const QByteArray csv = [] {
        QFile file("q.CSV");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    // The whole file is compared: the UTF-8 byte order mark, the heading and one row, both ended
    // by CRLF. The row's total is 1000 at 1.2, written as 1200 without decimals.
    EXPECT_EQ(csv, QByteArray("\xEF\xBB\xBF") +
                       QStringLiteral("序號,品名/品號,規格,寬,高,長,數量,單價,總金額\r\n"
                                      "1,說明書 D-1,A5 雙面彩印,14.8,21,0,1000,1.2,1200\r\n")
                           .toUtf8());
}

TEST_F(ReportCommandTest, WhatCannotBeWrittenIsToldAndLeavesNoFile) {
    // A folder that already has the target's name makes that write fail. Files skips it, so the
    // expected list stays data.mdb alone.
    ASSERT_TRUE(QDir().mkdir("folder.pdf"));
    struct Case {
        QStringList command;
        QString sentence;
    };
    // Q2026001 exists for S001, so the second case shows that a quotation is looked up by customer
    // and number together.
    const Case cases[] = {
        {{"quotation", "S001", "Q9", "q.pdf"}, "There is no quotation Q9 of customer S001"},
        {{"quotation", "S002", "Q2026001", "q.pdf"},
         "There is no quotation Q2026001 of customer S002"},
        {{"quotation", "S001", "Q2026001", "folder.pdf"}, "The file folder.pdf cannot be written"},
        {{"customers", "no/such/folder/c.xlsx"},
         "The file no/such/folder/c.xlsx cannot be written"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command.join(' ').toStdString());
        const ReportOutcome outcome = Run(c.command);
        EXPECT_EQ(outcome.exitStatus, 1);
        EXPECT_TRUE(outcome.message.startsWith(c.sentence)) << outcome.message.toStdString();
        // Checked after each command, so a leftover is reported under the command that made it.
        EXPECT_EQ(Files(), QStringList{"data.mdb"});
    }
}

TEST_F(ReportCommandTest, AMissingDatabaseIsToldAndLeavesNoFile) {
    if (db.onServer()) {
        GTEST_SKIP() << "the file's own case";
    }
    // The fixture has already built databases, so it is Run that has to meet the missing file and
    // tell of it.
    ASSERT_TRUE(QFile::remove("data.mdb"));
    const ReportOutcome outcome = Run({"customers", "c.csv"});
    EXPECT_EQ(outcome.exitStatus, 1);
    EXPECT_TRUE(outcome.message.startsWith("The database file data.mdb in folder"))
        << outcome.message.toStdString();
    EXPECT_EQ(Files(), QStringList{});
}

TEST_F(ReportCommandTest, WrongUsageShowsHowToUseIt) {
    // No arguments, a quotation without its number, a customer list as PDF, an unknown ending and
    // an unknown report. PDF is refused for customers only; a quotation may be one.
    const QStringList commands[] = {
        {},
        {"quotation", "S001", "q.pdf"},
        {"customers", "c.pdf"},
        {"quotation", "S001", "Q2026001", "q.txt"},
        {"print", "c.csv"},
    };
    for (const QStringList& command : commands) {
        const ReportOutcome outcome = Run(command);
        EXPECT_EQ(outcome.exitStatus, 2) << command.join(' ').toStdString();
        EXPECT_TRUE(outcome.message.startsWith("Usage: QuoteReport quotation <cust_no>"));
    }
    EXPECT_EQ(Files(), QStringList{"data.mdb"});
}
