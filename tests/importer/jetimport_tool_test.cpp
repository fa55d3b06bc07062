// The built JetImport program, run as a child process on copies of the real Jet files: how it
// is called, what it prints, and that a damaged file gives a clear error and changes nothing.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "importer/ShippedSchema.h"
#include "importer_fixtures.h"
#include "support/temp_database.h"

using importertest::CopyJetFile;
using importertest::FolderListing;
using testsupport::FileBytes;

namespace {

// The exit code starts at -1, which differs from the 0, 1 and 2 the tests expect, so a result that
// was never filled in cannot pass for a real one.
struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// The folder becomes the child's working directory, so the tests can pass bare file names and
// compare messages without a path. The checks are EXPECT, not ASSERT, because an ASSERT can only
// return from a void function. The exit status is checked separately, since the exit code means
// something only after a normal exit.
ToolRun RunTool(const QStringList& arguments, const QString& folder) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral(JETIMPORT_EXE), arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "JetImport crashed";
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// GoogleTest builds a new fixture for each test, so each one starts with its own empty folder and
// can compare the complete folder listing.
class JetImportToolTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }
    QTemporaryDir folder_;
};

// Wrong calls end with 2, which keeps them apart from the 1 of a refused or damaged file. Help
// that was asked for is a success and goes to standard output, while the usage after a mistake
// goes to standard error.
TEST_F(JetImportToolTest, ExplainsItsUsage) {
    const ToolRun noFile = RunTool({}, folder_.path());
    EXPECT_EQ(noFile.exitCode, 2);
    EXPECT_TRUE(noFile.err.contains("Usage: JetImport [--dry-run] <old-file> [<new-file>]"));
    EXPECT_EQ(RunTool({"--verbose", "data.mdb"}, folder_.path()).exitCode, 2);
    EXPECT_EQ(RunTool({"a.mdb", "b.mdb", "c.mdb"}, folder_.path()).exitCode, 2);
    const ToolRun help = RunTool({"--help"}, folder_.path());
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("JetImport data.mdb"));
}

// The trial run still ends with 1, because a real conversion of this file would be refused. Its
// problems belong to the report on standard output; the real run in the next test prints the same
// refusal on standard error.
TEST_F(JetImportToolTest, DryRunOnARealFileReportsItsTablesAndWritesNothing) {
    CopyJetFile("states.mdb", folder_.path());
    const QByteArray original = FileBytes(folder_.filePath("states.mdb"));
    const ToolRun run = RunTool({"--dry-run", "states.mdb"}, folder_.path());
    EXPECT_TRUE(run.out.contains("Reading states.mdb (Jet 4, code page 1252)"))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("table states of the old file (51 rows)"));
    EXPECT_TRUE(run.out.contains("problem: the old file holds none of the tables"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(FolderListing(folder_.path()), QStringList{"states.mdb"});
    EXPECT_EQ(FileBytes(folder_.filePath("states.mdb")), original);
}

TEST_F(JetImportToolTest, RealFileWithoutOurTablesIsNotConverted) {
    CopyJetFile("users-cp936.mdb", folder_.path());
    const ToolRun run = RunTool({"users-cp936.mdb"}, folder_.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("the old file holds none of the tables")) << run.err.toStdString();
    // A single name in the listing shows that the refused run left neither a half-made new file
    // nor a renamed old one.
    EXPECT_EQ(FolderListing(folder_.path()), QStringList{"users-cp936.mdb"});
}

TEST_F(JetImportToolTest, FileOfTheNewFormatIsNotConvertedAgain) {
    testsupport::RunSqlScript(folder_.filePath("data.mdb"), importertest::SchemaText());
    const QByteArray original = FileBytes(folder_.filePath("data.mdb"));
    const ToolRun run = RunTool({"data.mdb"}, folder_.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("data.mdb is not a database file of the old format"))
        << run.err.toStdString();
    EXPECT_EQ(FolderListing(folder_.path()), QStringList{"data.mdb"});
    EXPECT_EQ(FileBytes(folder_.filePath("data.mdb")), original);
}

TEST_F(JetImportToolTest, ConvertsARealFileOfOurTablesInPlace) {
    // The fixture gets the name data.mdb because the run names no new file, so the result has to
    // take the old file's place.
    QFile::rename(CopyJetFile("quote-tables.mdb", folder_.path()), folder_.filePath("data.mdb"));
    const ToolRun run = RunTool({"data.mdb"}, folder_.path());
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("Reading data.mdb (Jet 4, code page 936)"))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("QuoDilate: 3 rows copied")) << run.out.toStdString();
    // Both names must be there afterwards: data.mdb, which the query below can now read through
    // SQLite, and data.mdb.jet beside it.
    EXPECT_EQ(FolderListing(folder_.path()), QStringList({"data.mdb", "data.mdb.jet"}));
    EXPECT_EQ(importertest::QueryRows(folder_.filePath("data.mdb"), "SELECT count(*) FROM customer")
                  .at(0)
                  .at(0)
                  .toInt(),
              3);
}

// Cut at the header, inside the table list, mid-page and on a page boundary inside the data.
class JetTruncatedFileTest : public JetImportToolTest,
                             public ::testing::WithParamInterface<qint64> {};

// The parameter is the number of bytes kept. Jet 4 pages are 4096 bytes long, so 225280 leaves
// exactly 55 pages, while 200000 leaves 48 pages and 3392 bytes of the next. A new value must stay
// below the size of states.mdb, because left() returns the whole content for a larger one and
// nothing would be damaged.
TEST_P(JetTruncatedFileTest, GivesAClearErrorAndChangesNothing) {
    const QByteArray whole = FileBytes(CopyJetFile("states.mdb", folder_.path()));
    // The copy was needed only for its bytes; left in place, it would show up in the folder
    // listings below.
    QFile::remove(folder_.filePath("states.mdb"));
    const QString cut = folder_.filePath("data.mdb");
    {
        // The inner block closes the file, which writes out buffered bytes before the child
        // process opens it.
        QFile file(cut);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(whole.left(GetParam()));
    }
    // The runs share one cut file, so each also relies on the one before having left it unchanged.
    // The second names a new file, and the listing shows that new.mdb was not left behind.
    for (const QStringList& arguments :
         {QStringList{"data.mdb"}, QStringList{"data.mdb", "new.mdb"},
          QStringList{"-n", "data.mdb"}}) {
        const ToolRun run = RunTool(arguments, folder_.path());
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains("JetImport: data.mdb is damaged")) << run.err.toStdString();
        EXPECT_EQ(FolderListing(folder_.path()), QStringList{"data.mdb"});
        EXPECT_EQ(FileBytes(cut), whole.left(GetParam()));
    }
}

INSTANTIATE_TEST_SUITE_P(JetCuts, JetTruncatedFileTest,
                         ::testing::Values(100, 8192, 40960, 200000, 225280));

// Other tests build their targets from SchemaText(), so their results carry over to
// ShippedSchema() only while the two texts are equal.
TEST(JetShippedSchemaTest, IsTheSchemaFileWordForWord) {
    EXPECT_EQ(jetimport::ShippedSchema(), importertest::SchemaText());
}

}  // namespace
