// One whole run of the converter with an old database held in memory: where the new file
// goes, what happens to the old one, and that a failed or trial run leaves the folder as it was.
#include <gtest/gtest.h>
#include <signal.h>

#include <QFile>
#include <QTemporaryDir>
#include <thread>

#include "import_job_fixture.h"
#include "importer/ChildProcess.h"

using namespace jetimport;
using namespace importertest;

namespace {

TEST_F(JetImportJobTest, ConvertsInPlaceAndKeepsTheOldFileUnderANewName) {
    // An empty newFile asks for a conversion in place. The new database then takes the name
    // data.mdb and the old bytes move to data.mdb.jet.
    ASSERT_EQ(run({.oldFile = oldFile(), .newFile = {}}, {Customers({"S001", "S002"})}), 0)
        << err_.toStdString();
    // The listing has to match exactly, hidden files included, so a temporary file left behind
    // fails the test too.
    EXPECT_EQ(FolderListing(folder_.path()), QStringList({"data.mdb", "data.mdb.jet"}));
    EXPECT_EQ(FileBytes(file("data.mdb.jet")), kOldBytes);
    EXPECT_EQ(customerCount(oldFile()), 2);
    EXPECT_TRUE(out_.contains("the old file is kept as " + file("data.mdb.jet")))
        << out_.toStdString();
}

TEST_F(JetImportJobTest, NeverOverwritesAnEarlierKeptFile) {
    // With the first kept name taken, the old file has to go to the next free one, data.mdb.jet.1,
    // and the earlier file keeps its content.
    WriteFile(file("data.mdb.jet"), "kept by an earlier conversion");
    ASSERT_EQ(run({.oldFile = oldFile(), .newFile = {}}, {Customers({"S001"})}), 0)
        << err_.toStdString();
    EXPECT_EQ(FileBytes(file("data.mdb.jet")), "kept by an earlier conversion");
    EXPECT_EQ(FileBytes(file("data.mdb.jet.1")), kOldBytes);
    EXPECT_EQ(customerCount(oldFile()), 1);
}

TEST_F(JetImportJobTest, WritesANamedNewFileAndLeavesTheOldOneAlone) {
    ASSERT_EQ(run({.oldFile = oldFile(), .newFile = file("new.mdb")}, {Customers({"S001"})}), 0)
        << err_.toStdString();
    EXPECT_EQ(FolderListing(folder_.path()), QStringList({"data.mdb", "new.mdb"}));
    EXPECT_EQ(FileBytes(oldFile()), kOldBytes);
    EXPECT_EQ(customerCount(file("new.mdb")), 1);
}

TEST_F(JetImportJobTest, RefusesANamedNewFileThatExists) {
    WriteFile(file("new.mdb"), "someone's file");
    // The tables given are good ones, so the existing file is the only reason for the exit status
    // of 1.
    EXPECT_EQ(run({.oldFile = oldFile(), .newFile = file("new.mdb")}, {Customers({"S001"})}), 1);
    EXPECT_EQ(FileBytes(file("new.mdb")), "someone's file");
    EXPECT_TRUE(err_.contains("exists already")) << err_.toStdString();
}

// The child shares no memory with the test once it runs, so the three rows can be seen here only
// through the file it wrote.
TEST_F(JetImportJobTest, ReadsAndWritesInAChildProcess) {
    ASSERT_EQ(
        run({.oldFile = oldFile(), .newFile = {}}, {Customers({"S001", "S002", "S003"})}, true), 0)
        << err_.toStdString();
    EXPECT_EQ(customerCount(oldFile()), 3);
    EXPECT_EQ(FileBytes(file("data.mdb.jet")), kOldBytes);
}

// One way for an import to fail. The reason is a part of the message expected in the error output,
// not the whole of it.
struct FailureCase {
    const char* name;
    std::vector<FakeTable> tables;
    const char* reason;
};

// GoogleTest finds this through the namespace of FailureCase, so it has to stay beside the type.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const FailureCase& failure, std::ostream* os) {
    *os << failure.name;
}

// The cases fail at different moments. A duplicate is refused by the new database at row 3, the
// damaged table throws after two rows were handed out, and the last one has no table to copy at
// all.
std::vector<FailureCase> FailureCases() {
    return {
        {"DuplicateCustomerNumber",
         {Customers({"S001", "S002", "S001"})},
         "table customer, row 3 (cust_no S001, cust_name 名稱): UNIQUE constraint failed: "
         "customer.cust_no"},
        {"DamagedHalfway", {Customers({"S001", "S002", "S003"}, 2)}, "test file is damaged"},
        {"NoneOfOurTables",
         {{"Switchboard", {"x"}, {{qint64(1)}}}},
         "the old file holds none of the tables"},
    };
}

// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would bring a second Test base.
class JetFailedImportTest : public JetImportJobTest,
                            public ::testing::WithParamInterface<std::tuple<FailureCase, bool>> {};

TEST_P(JetFailedImportTest, LeavesTheFolderAsItWas) {
    const auto& [failure, inPlace] = GetParam();
    // The listing is taken before the run, so the comparison afterwards catches a half-written new
    // file as well as a kept copy of the old one.
    const QStringList before = FolderListing(folder_.path());
    // The empty QString picks the conversion in place, so each failure is tried both where
    // data.mdb would be replaced and where a separate file would be made.
    EXPECT_EQ(run({.oldFile = oldFile(), .newFile = inPlace ? QString() : file("new.mdb")},
                  failure.tables),
              1);
    EXPECT_EQ(FolderListing(folder_.path()), before);
    EXPECT_EQ(FileBytes(oldFile()), kOldBytes);
    EXPECT_TRUE(err_.contains(QString::fromUtf8(failure.reason))) << err_.toStdString();
    EXPECT_TRUE(err_.contains("Nothing was converted")) << err_.toStdString();
}

// Three failures times two ways give six tests. The last argument builds names such as
// DamagedHalfwayInPlace, which have to be unique and free of spaces and dashes.
INSTANTIATE_TEST_SUITE_P(JetFailures, JetFailedImportTest,
                         ::testing::Combine(::testing::ValuesIn(FailureCases()), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "InPlace" : "IntoNewFile");
                         });

TEST_F(JetImportJobTest, DryRunReportsAndWritesNothing) {
    const QStringList before = FolderListing(folder_.path());
    EXPECT_EQ(
        run({.oldFile = oldFile(), .newFile = {}, .dryRun = true}, {Customers({"S001", "S002"})}),
        0)
        << err_.toStdString();
    EXPECT_TRUE(out_.contains("customer: 2 rows would be copied")) << out_.toStdString();
    EXPECT_TRUE(out_.contains("Dry run finished: 2 rows would be copied, 0 problems."));

    // A trial run that finds a problem ends with 1, like a failed import, but the problem is
    // listed in the normal output with the rest of the report.
    EXPECT_EQ(run({.oldFile = oldFile(), .newFile = {}, .dryRun = true},
                  {Customers({"S001", "S002", "S001"})}),
              1);
    EXPECT_TRUE(out_.contains("problem: table customer, row 3")) << out_.toStdString();

    EXPECT_EQ(run({.oldFile = oldFile(), .newFile = file("new.mdb"), .dryRun = true},
                  {Customers({"S001"})}),
              0);
    // Checked once after all three trial runs, so neither the one with a problem nor the one
    // naming new.mdb may have created a file.
    EXPECT_EQ(FolderListing(folder_.path()), before);
    EXPECT_EQ(FileBytes(oldFile()), kOldBytes);
}

// A server that gives no answer is told as such, never as a damaged file.
TEST_F(JetImportJobTest, AServerThatGivesNoAnswerIsNotADamagedFile) {
    // The setup is written out here because run() always supplies a source that opens at once. The
    // child process is needed: only from outside can a call that blocks be ended.
    const jetimport::ImportSetup setup{
        .openSource = [](const QString&) -> std::unique_ptr<jetimport::SourceDatabase> {
            // The sleep is far longer than the 5 seconds in the expected message, so the run can
            // only end in time by giving up on the child.
            std::this_thread::sleep_for(std::chrono::seconds(60));  // as a stopped server
            return nullptr;
        },
        .openTarget = jetimport::NewFileTarget(importertest::SchemaText()),
        .readInChildProcess = true};
    QTextStream out(&out_);
    QTextStream err(&err_);
    EXPECT_EQ(jetimport::RunImport({.oldFile = "the server",
                                    .newFile = file("copy.mdb"),
                                    .move = jetimport::Move::ServerToFile},
                                   setup, out, err),
              1);
    EXPECT_TRUE(err_.contains("the database server gave no answer for 5 seconds"))
        << err_.toStdString();
    EXPECT_FALSE(err_.contains("damaged")) << err_.toStdString();
    EXPECT_FALSE(QFile::exists(file("copy.mdb")));
}

TEST(JetChildProcessTest, PassesTheExitStatusAndEndsACrashedOrStuckChild) {
    using namespace std::chrono_literals;
    // The limit of 10 seconds is never near, so this child ends by itself: its return value 7
    // becomes the exit code and no signal is recorded.
    const ChildOutcome exited = RunInChildProcess(
        [](const Heartbeat& heartbeat) {
            heartbeat();
            return 7;
        },
        10s);
    EXPECT_EQ(exited.exitCode, 7);
    EXPECT_EQ(exited.signal, 0);
    EXPECT_FALSE(exited.stalled);

    // An abort, not a segmentation fault: a sanitizer build turns the latter into an exit.
    const ChildOutcome crashed =
        RunInChildProcess([](const Heartbeat&) -> int { std::abort(); }, 10s);
    // A crash and a hang both end by a signal, and stalled tells them apart: here the child raised
    // the signal itself.
    EXPECT_EQ(crashed.signal, SIGABRT);
    EXPECT_FALSE(crashed.stalled);

    const ChildOutcome stuck = RunInChildProcess(
        [](const Heartbeat& heartbeat) {
            // Five beats 50 ms apart keep the child within the 500 ms limit for about a quarter of
            // a second. Only the silence of 60 seconds after them can count as a stall, and it
            // ends with SIGKILL.
            for (int i = 0; i < 5; ++i) {
                heartbeat();
                std::this_thread::sleep_for(50ms);
            }
            std::this_thread::sleep_for(60s);
            return 0;
        },
        500ms);
    EXPECT_TRUE(stuck.stalled);
    EXPECT_EQ(stuck.signal, SIGKILL);

    // Past the reading, a long flush is not taken for a hang.
    const ChildOutcome flushing = RunInChildProcess(
        [](const Heartbeat& heartbeat) {
            // Without this call the 800 ms of silence would exceed the 300 ms limit and the child
            // would be killed as stuck.
            heartbeat.stopWatching();
            std::this_thread::sleep_for(800ms);
            return 0;
        },
        300ms);
    EXPECT_FALSE(flushing.stalled);
    EXPECT_EQ(flushing.signal, 0);
}

}  // namespace
