// The import tool's command line: which move a clerk's words ask for, and the clear refusals.
#include <gtest/gtest.h>

#include "importer/CommandLine.h"

using namespace jetimport;

namespace {

// A row names only the fields that differ from these defaults, so a row with just args and oldFile
// expects a plain file-to-file run, accepted, with no new file named.
struct CommandCase {
    QStringList args{};
    Move move = Move::FileToFile;
    QString oldFile{};
    QString newFile{};
    bool dryRun = false;
    QString error{};  // empty: accepted
};

// The one file name lands on the side it is used for: after --to-server it is expected in oldFile,
// after --from-server in newFile, where oldFile holds a wording for the server instead.
const CommandCase kCases[] = {
    {.args = {"data.mdb"}, .oldFile = "data.mdb"},
    {.args = {"old.mdb", "new.mdb"}, .oldFile = "old.mdb", .newFile = "new.mdb"},
    {.args = {"-n", "data.mdb"}, .oldFile = "data.mdb", .dryRun = true},
    {.args = {"--to-server", "data.mdb"}, .move = Move::FileToServer, .oldFile = "data.mdb"},
    {.args = {"--dry-run", "--to-server", "data.mdb"},
     .move = Move::FileToServer,
     .oldFile = "data.mdb",
     .dryRun = true},
    {.args = {"--from-server", "backup.mdb"},
     .move = Move::ServerToFile,
     .oldFile = "the server's database",
     .newFile = "backup.mdb"},
    {.args = {}, .error = "name the old file to convert"},
    {.args = {"--to-server"}, .error = "name the file to move onto the server"},
    {.args = {"--to-server", "a.mdb", "b.mdb"}, .error = "too many file names"},
    {.args = {"--from-server"}, .error = "name the new file to copy the server's tables into"},
    {.args = {"--from-server", "-n", "b.mdb"},
     .error = "--dry-run goes with converting or --to-server"},
    {.args = {"--to-server", "--from-server", "b.mdb"},
     .error = "--to-server and --from-server go one at a time"},
    {.args = {"--server=x", "b.mdb"}, .error = "unknown option --server=x"},
};

class CommandLineTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandLineTest, ReadsTheMoveAndItsFiles) {
    const CommandCase& c = GetParam();
    const CommandLine line = ParseCommandLine(c.args);
    EXPECT_EQ(line.error, c.error);
    // A refused command line is judged by its message alone, so whatever the request holds after a
    // refusal is not part of what this test promises.
    if (!c.error.isEmpty()) {
        return;
    }
    EXPECT_EQ(line.request.move, c.move);
    EXPECT_EQ(line.request.oldFile, c.oldFile);
    EXPECT_EQ(line.request.newFile, c.newFile);
    EXPECT_EQ(line.request.dryRun, c.dryRun);
}

// Each row runs as a test of its own, numbered from 0 in table order: the plain --to-server row is
// number 3. A row added in the middle shifts the numbers after it.
INSTANTIATE_TEST_SUITE_P(Table, CommandLineTest, ::testing::ValuesIn(kCases));

}  // namespace
