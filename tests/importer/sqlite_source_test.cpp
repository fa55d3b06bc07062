// Reading a data.mdb of the programs' own format as the source of a move: every row and value
// comes across as stored, and text another program wrote in another encoding stops the move.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "importer/Converter.h"
#include "importer/SqliteSource.h"
#include "importer/SqliteTarget.h"
#include "importer_fixtures.h"
#include "support/temp_database.h"

using namespace jetimport;
using importertest::QueryRows;
using importertest::RefusalOf;
using importertest::ToStrings;

namespace {

class SqliteSourceTest : public ::testing::Test {
  protected:
    SqliteSourceTest() { work_.createDataMdb(); }

    QString oldFile() const { return work_.filePath("data.mdb"); }
    QString newFile() const { return work_.filePath("copy.mdb"); }

    ConversionReport copyAll() {
        const std::unique_ptr<SourceDatabase> source = OpenAnyDatabaseFile(oldFile());
        SqliteTarget target(newFile(), importertest::SchemaText());
        ConversionReport report = ConvertTables(*source, target, {});
        target.commit();
        return report;
    }

    testsupport::TempWorkDir work_;
};

TEST_F(SqliteSourceTest, CopiesEveryTableRowForRowWithItsValuesAsStored) {
    const ConversionReport report = copyAll();
    ASSERT_EQ(report.tables.size(), 3u);
    EXPECT_TRUE(report.ignoredTables.empty());
    for (const char* table : {"customer", "Quomaster", "QuoDilate"}) {
        const QString all = QStringLiteral("SELECT * FROM %1 ORDER BY _rowid_").arg(table);
        const auto copied = ToStrings(QueryRows(newFile(), all));
        EXPECT_EQ(copied, ToStrings(QueryRows(oldFile(), all))) << table;
        EXPECT_FALSE(copied.isEmpty()) << table;
    }
    // Types as stored, not as text: a rate stays a number, a missing value stays missing.
    const auto rates = QueryRows(newFile(), "SELECT typeof(tax_rate) FROM Quomaster");
    EXPECT_EQ(rates.at(0).at(0).toString(), "real");
}

TEST_F(SqliteSourceTest, TextInAnotherEncodingIsRefusedNamingItsRowAndColumn) {
    testsupport::RunSqlScript(oldFile(),
                              "INSERT INTO customer (cust_no, cust_name) "
                              "VALUES ('S900', CAST(X'A46AA6A8' AS TEXT));");  // Big5 大成
    const QString refusal = RefusalOf([&] { copyAll(); });
    EXPECT_TRUE(refusal.contains("column cust_name")) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains("not UTF-8")) << refusal.toStdString();
}

TEST_F(SqliteSourceTest, AFileThatIsNoDatabaseIsRefusedAtOpening) {
    QFile garbage(work_.filePath("garbage.mdb"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(4096, 'x'));
    garbage.close();
    const QString refusal = RefusalOf([&] { OpenAnyDatabaseFile(garbage.fileName()); });
    EXPECT_TRUE(refusal.contains("garbage.mdb cannot be read")) << refusal.toStdString();
}

}  // namespace
