// The real Jet 4 files read through libmdb, in the C locale and in a German one whose decimal
// separator is a comma: every value must come out as stored, whatever the locale.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "importer/Converter.h"
#include "importer/MdbReader.h"
#include "importer_fixtures.h"
#include "states_rows.h"

using namespace jetimport;
using importertest::CopyJetFile;
using importertest::QueryRows;
using importertest::ScopedLocale;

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
        locale_ = std::make_unique<ScopedLocale>(QString::fromLatin1(GetParam()));
        ASSERT_TRUE(locale_->active())
            << "locale " << GetParam() << " is missing: install the Debian package locales";
        const QString expectedPoint = QString::fromLatin1(GetParam()) == "C" ? "." : ",";
        ASSERT_EQ(locale_->decimalPoint(), expectedPoint);
    }

    QTemporaryDir folder_;
    std::unique_ptr<ScopedLocale> locale_;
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
