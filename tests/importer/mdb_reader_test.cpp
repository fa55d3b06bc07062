// The real Jet 4 files read through libmdb, in the C locale and in a German one whose decimal
// separator is a comma: every value must come out as stored, whatever the locale.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <clocale>
#include <memory>

#include "importer/Converter.h"
#include "importer/ImportJob.h"
#include "importer/MdbReader.h"
#include "importer/SqliteTarget.h"
#include "importer_fixtures.h"
#include "states_rows.h"
#include "support/locale_guard.h"

using namespace jetimport;
using importertest::CopyJetFile;
using importertest::QueryRows;
using importertest::ToStrings;

namespace {

std::vector<SourceRow> ReadAllRows(SourceDatabase& database, const QString& table) {
    std::unique_ptr<SourceTable> cursor = database.openTable(table);
    std::vector<SourceRow> rows;
    SourceRow row;
    while (cursor->nextRow(row)) {
        rows.push_back(row);
    }
    return rows;
}

SourceRow UserRow(qint64 id, const char* name, const char* sex, const char* birthday,
                  qint64 married) {
    return {id, QString::fromUtf8(name), QString::fromUtf8(sex), QString::fromUtf8(birthday),
            married};
}

class JetFileReadingTest : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        // German comes from the system or, when the system lacks it, from the copy the build
        // generates.
        locale_ = std::make_unique<testsupport::LocaleGuard>(
            testsupport::CLibraryLocale{GetParam(), QUOTE_TEST_LOCPATH});
        ASSERT_TRUE(locale_->active())
            << "locale " << GetParam() << " is missing: install the Debian package locales";
        const QString expectedPoint = QString::fromLatin1(GetParam()) == "C" ? "." : ",";
        ASSERT_EQ(QString::fromLocal8Bit(std::localeconv()->decimal_point), expectedPoint);
    }

    QTemporaryDir folder_;
    std::unique_ptr<testsupport::LocaleGuard> locale_;
};

TEST_P(JetFileReadingTest, UsersTableGivesEveryStoredValue) {
    const auto database = OpenJetFile(CopyJetFile("users-cp936.mdb", folder_.path()));
    EXPECT_EQ(database->description(), "Jet 4, code page 936");
    EXPECT_EQ(database->tableNames(), QStringList{"Users"});
    EXPECT_EQ(database->openTable("Users")->columnNames(),
              QStringList({"UserId", "UserName", "UserSex", "UserBirthday", "UserMarried"}));

    const std::vector<SourceRow> expected = {
        UserRow(1, "Nuintun", "Male", "1989-01-25", 1),
        UserRow(2, "Angela", "Female", "1988-12-18", 0),
        UserRow(3, "张三", "男", "1986-12-18", 1),
    };
    EXPECT_EQ(ReadAllRows(*database, "Users"), expected);
}

TEST_P(JetFileReadingTest, StatesTableGivesAllFiftyOneRows) {
    const auto database = OpenJetFile(CopyJetFile("states.mdb", folder_.path()));
    EXPECT_EQ(database->description(), "Jet 4, code page 1252");
    std::vector<SourceRow> expected;
    for (const StateRow& state : kStateRows) {
        expected.push_back(
            {qint64(state.ranking), qint64(state.population), QString::fromUtf8(state.state)});
    }
    EXPECT_EQ(ReadAllRows(*database, "states"), expected);
}

// The whole way from the Jet file into SQLite, with a schema whose names differ in case and
// which has a column the old table lacks.
TEST_P(JetFileReadingTest, ConvertedFileHoldsTheStoredValues) {
    const auto database = OpenJetFile(CopyJetFile("users-cp936.mdb", folder_.path()));
    const QString target = folder_.filePath("converted.db");
    {
        SqliteTarget writer(target,
                            "CREATE TABLE users (userid INTEGER, USERNAME VARCHAR(20), "
                            "UserSex VARCHAR(10), UserBirthday DATETIME, UserMarried INTEGER, "
                            "Remark TEXT);");
        const ConversionReport report = ConvertTables(*database, writer, {});
        ASSERT_EQ(report.tables.size(), 1u);
        EXPECT_EQ(report.tables[0].source, "Users");
        EXPECT_EQ(report.tables[0].rows, 3);
        EXPECT_EQ(report.tables[0].emptyColumns, QStringList{"Remark"});
        writer.commit();
    }
    const importertest::Rows rows = QueryRows(
        target,
        "SELECT typeof(userid), userid, USERNAME, UserSex, UserBirthday, typeof(UserMarried), "
        "UserMarried, Remark IS NULL FROM users ORDER BY rowid");
    const importertest::Rows expected = {
        {"integer", 1, "Nuintun", "Male", "1989-01-25", "integer", 1, 1},
        {"integer", 2, "Angela", "Female", "1988-12-18", "integer", 0, 1},
        {"integer", 3, "张三", "男", "1986-12-18", "integer", 1, 1},
    };
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        for (size_t c = 0; c < expected[i].size(); ++c) {
            EXPECT_EQ(rows[i][c].toString(), expected[i][c].toString())
                << "row " << i << " column " << c;
        }
    }
}

// Our own three tables in a real Jet 4 file (tests/testdata/jet/quote-tables.mdb): a whole
// in-place run of the converter. The reading stays in this process so that its report can be
// read here; the tool's test runs the same file through the child process.
TEST_P(JetFileReadingTest, FileOfOurTablesConvertsWhole) {
    const QString path = folder_.filePath("data.mdb");
    ASSERT_TRUE(QFile::rename(CopyJetFile("quote-tables.mdb", folder_.path()), path));
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    const ImportSetup setup{.openSource = &OpenJetFile,
                            .openTarget = NewFileTarget(importertest::SchemaText()),
                            .readInChildProcess = false};
    ASSERT_EQ(RunImport({path, {}, false}, setup, outStream, errStream), 0) << err.toStdString();
    EXPECT_TRUE(out.contains("Reading " + path + " (Jet 4, code page 936)")) << out.toStdString();
    for (const char* line :
         {"customer: 3 rows copied", "Quomaster: 2 rows copied", "QuoDilate: 3 rows copied"}) {
        EXPECT_TRUE(out.contains(line)) << out.toStdString();
    }

    // Empty texts stay empty and missing values stay NULL; a memo, compressed and Unicode
    // texts, dates with and without a time of day.
    EXPECT_EQ(
        ToStrings(QueryRows(path, "SELECT * FROM customer ORDER BY rowid")),
        QStringList({"S001|大成五金|大成五金股份有限公司|台北市中山區南京東路二段100號|王大明|"
                     "02-25112233||02-25112234|104|wang@dacheng.com.tw|業務甲|admin|NULL|"
                     "2026/1/5|2026-01-05 09:30:15",
                     "S002|永昌包裝|永昌包裝材料有限公司|NULL|李美玲|02-29998877|"
                     "0912-345678||241||業務乙|NULL|NULL|2026/2/12|NULL",
                     "S010|昆山精密||江蘇省昆山市前進東路168號||NULL|NULL|NULL|215300|"
                     "zhang@kspe.cn|||||1999-12-31 23:59:59"}));
    EXPECT_EQ(ToStrings(QueryRows(path, "SELECT *, typeof(tax_rate) FROM Quomaster")),
              QStringList({"S001|Q2026001|支票|FOS|貨運|NTD|應稅|0.05|2026-01-05|2026-02-05|"
                           "業務甲|admin||2026-01-05 10:00:00|NULL|real",
                           "S010|Q2026002|電匯|||RMB|免稅|0|2026-03-01|NULL|NULL|NULL|NULL|NULL|"
                           "2026-03-02 08:15:30|real"}));
    // Single-precision sizes come out as typed, money to its four decimals.
    EXPECT_EQ(ToStrings(QueryRows(path,
                                  "SELECT *, typeof(serial_number), typeof(price) FROM QuoDilate "
                                  "ORDER BY rowid")),
              QStringList({"S001|Q2026001|1|紙盒 A-100|三層瓦楞|10.5|20.25|0.1|1500|12.3456|"
                           "18518.4|admin|NULL|2026-01-05 10:05:00|integer|real",
                           "S001|Q2026001|2|塑膠袋||NULL|NULL|NULL|-3|0.5|-1.5|||NULL|integer|real",
                           "S010|Q2026002|1|鋁片|0.3mm 厚|1|2|3|0.25|1e+06|250000|NULL|NULL|"
                           "2026-03-01|integer|real"}));
}

INSTANTIATE_TEST_SUITE_P(JetLocales, JetFileReadingTest, ::testing::Values("C", "de_DE.UTF-8"),
                         [](const auto& info) {
                             return std::string(info.param[0] == 'C' ? "C" : "German");
                         });

TEST(JetFileOpeningTest, RefusesAFileOfTheNewFormat) {
    QTemporaryDir folder;
    const QString path = folder.filePath("data.mdb");
    SqliteTarget(path, importertest::SchemaText()).commit();
    EXPECT_EQ(importertest::RefusalOf([&] { OpenJetFile(path); }),
              "data.mdb is not a database file of the old format");
}

}  // namespace
