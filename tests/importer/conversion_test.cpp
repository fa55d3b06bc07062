// The table and column mapping and the copying rules, with an old database held in memory.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "importer/Converter.h"
#include "importer/SqliteTarget.h"
#include "importer_fixtures.h"

using namespace jetimport;
using importertest::FakeSource;
using importertest::FakeTable;
using importertest::QueryRows;
using importertest::RefusalOf;
using importertest::ToStrings;

namespace {

// The spelling differs on purpose from the new file's cust_no and cust_name, and Remark has no
// counterpart there. The order has to stay that of the values in OldCustomer, as rows carry no
// column names.
const QStringList kOldCustomerColumns = {"Cust_No", "CUST_NAME",   "incaddr",
                                         "Remark",  "create_date", "last_date"};

// Only the number and name vary between rows. The two dates are written in different styles, so a
// test can see that each reaches the new file as the text it was.
SourceRow OldCustomer(const char* number, const char* name) {
    return {QString::fromUtf8(number),         QString::fromUtf8(name),
            QString::fromUtf8("台北市中山區"), QStringLiteral("VIP"),
            QStringLiteral("2026/1/5"),        QStringLiteral("1999-12-31 08:30:00")};
}

FakeTable OldCustomers(std::vector<SourceRow> rows) {
    return {"CUSTOMER", kOldCustomerColumns, std::move(rows)};
}

// A table that the new file has no place for. Its two rows let a test check the row count given
// for an ignored table.
FakeTable OtherTable() {
    return {
        "Switchboard Items", {"ItemText"}, {{QStringLiteral("Main")}, {QStringLiteral("Exit")}}};
}

class JetConversionTest : public ::testing::Test {
  protected:
    // Converts into a real file rather than into memory, because the tests then read the result
    // through a connection of their own. The commit has to come before the return, or that second
    // connection would not see the rows. Each test has its own fixture object and so its own
    // folder, which means path() names no file before the first call.
    ConversionReport convert(std::vector<FakeTable> tables, ConversionOptions options = {}) {
        FakeSource source(std::move(tables));
        SqliteTarget target(path(), importertest::SchemaText());
        ConversionReport report = ConvertTables(source, target, options);
        target.commit();
        return report;
    }
    QString path() const { return folder_.filePath("new.mdb"); }

    QTemporaryDir folder_;
};

TEST_F(JetConversionTest, MatchesTablesAndColumnsWithoutRegardToCase) {
    FakeTable headers{
        "quomaster",
        {"CUST_NO", "Quotation_Number", "TAX_RATE", "quotation_date"},
        {{QStringLiteral("S001"), QStringLiteral("Q1"), 0.05, QStringLiteral("2026-06-01")}}};
    // Three tables go in, but they are not the three of the new file: two match despite their
    // case, one is foreign, and QuoDilate is absent.
    const ConversionReport report =
        convert({OldCustomers({OldCustomer("S001", "大成五金"), OldCustomer("S002", "永昌包裝")}),
                 headers, OtherTable()});

    // The report has an entry for each table of the new file, also for one the old file lacks. The
    // check is an ASSERT because the lines below index into the list.
    ASSERT_EQ(report.tables.size(), 3u);
    EXPECT_EQ(report.tables[0].source, "CUSTOMER");
    EXPECT_EQ(report.tables[0].rows, 2);
    EXPECT_EQ(report.tables[0].skippedColumns, QStringList{"Remark"});
    // These are the columns of the new table that no old column matched. Five of the six old
    // columns found a place, and the sixth, Remark, is the skipped one above.
    EXPECT_EQ(report.tables[0].emptyColumns,
              QStringList({"all_name", "linkman", "tel1", "tel2", "fax", "PostalCode", "email",
                           "sales", "ap_user", "ed_user"}));
    EXPECT_EQ(report.tables[1].source, "quomaster");
    EXPECT_EQ(report.tables[1].rows, 1);
    // An empty source beside a filled target is how the report marks a table that the old file
    // does not have.
    EXPECT_EQ(report.tables[2].target, "QuoDilate");
    EXPECT_TRUE(report.tables[2].source.isEmpty());
    ASSERT_EQ(report.ignoredTables.size(), 1u);
    EXPECT_EQ(report.ignoredTables[0].name, "Switchboard Items");
    EXPECT_EQ(report.ignoredTables[0].rows, 2);

    // Ordering by rowid gives the rows in the order they were inserted, so this also checks that
    // copying keeps the old order. The unmatched all_name has to be NULL, not empty text.
    EXPECT_EQ(ToStrings(QueryRows(path(),
                                  "SELECT cust_no, cust_name, incaddr, all_name, "
                                  "create_date, last_date FROM customer ORDER BY rowid")),
              QStringList({"S001|大成五金|台北市中山區|NULL|2026/1/5|1999-12-31 08:30:00",
                           "S002|永昌包裝|台北市中山區|NULL|2026/1/5|1999-12-31 08:30:00"}));
    EXPECT_EQ(ToStrings(QueryRows(path(),
                                  "SELECT Cust_no, quotation_number, tax_rate, "
                                  "quotation_date, sales FROM Quomaster")),
              QStringList{"S001|Q1|0.05|2026-06-01|NULL"});

    // Nothing is dropped without a word: the skipped column and table are in the report.
    const QStringList lines = DescribeReport(report, false);
    EXPECT_TRUE(lines.contains("customer: 2 rows copied"));
    EXPECT_TRUE(
        lines.contains("  warning: columns of the old table that the new file lacks, "
                       "skipped: Remark"))
        << lines.join('\n').toStdString();
    // The filter keeps the lines that contain this text, and a size of 1 shows that the ignored
    // table is mentioned once and not repeated.
    EXPECT_TRUE(lines.filter("table Switchboard Items of the old file (2 rows)").size() == 1);
    EXPECT_TRUE(lines.contains("QuoDilate: not in the old file; the table stays empty"));
}

TEST_F(JetConversionTest, KeepsEmptyTextApartFromNoValueAndKeepsNumberTypes) {
    // QString("") is empty but not null, while a default SourceValue stands for no value at all.
    // The first has to arrive as text of length 0, the second as NULL.
    FakeTable customers{"customer",
                        {"cust_no", "cust_name", "all_name"},
                        {{QStringLiteral("S001"), QString(""), SourceValue{}}}};
    FakeTable lines{
        "QuoDilate",
        {"Cust_no", "quotation_number", "serial_number", "name_number", "price", "ap_date"},
        {{QStringLiteral("S001"), QStringLiteral("Q1"), qint64(2), QStringLiteral("彩盒 A-100"),
          3.5, QStringLiteral("2026-06-01 10:00:00")}}};
    convert({customers, lines});

    EXPECT_EQ(ToStrings(QueryRows(path(),
                                  "SELECT typeof(cust_name), length(cust_name), "
                                  "typeof(all_name) FROM customer")),
              QStringList{"text|0|null"});
    // SQLite is asked for the stored type because the printed value would not show it: the number
    // 2 and the text 2 look the same once they are strings.
    EXPECT_EQ(ToStrings(QueryRows(path(),
                                  "SELECT typeof(serial_number), serial_number, "
                                  "name_number, typeof(price), price, ap_date "
                                  "FROM QuoDilate")),
              QStringList{"integer|2|彩盒 A-100|real|3.5|2026-06-01 10:00:00"});
}

TEST_F(JetConversionTest, RefusedRowStopsTheConversionNamingTableRowAndReason) {
    // The third row repeats the number of the first, so the key constraint of the new table
    // refuses it. Rows in the message count from 1, hence row 3.
    FakeSource source(
        {OldCustomers({OldCustomer("S001", "大成五金"), OldCustomer("S002", "永昌包裝"),
                       OldCustomer("S001", "重複")})});
    // Only the message matters here, so the target stays in memory and leaves no file.
    SqliteTarget target(":memory:", importertest::SchemaText());
    EXPECT_EQ(RefusalOf([&] { ConvertTables(source, target, {}); }),
              "table customer, row 3 (cust_no S001, cust_name 重複): UNIQUE constraint failed: "
              "customer.cust_no");
}

TEST_F(JetConversionTest, TrialRunListsEveryRefusedRowAndGoesOn) {
    FakeSource source({OldCustomers({OldCustomer("S001", "a"), OldCustomer("S001", "b"),
                                     OldCustomer("S002", "c"), OldCustomer("S002", "d")})});
    SqliteTarget target(":memory:", importertest::SchemaText());
    ConversionOptions options;
    // With this set, a refused row is noted in the report and the copying goes on; without it the
    // first refusal throws, as in the test above.
    options.collectProblems = true;
    const ConversionReport report = ConvertTables(source, target, options);
    // Rows 1 and 3 go in, rows 2 and 4 repeat their numbers. The count therefore covers accepted
    // rows only: 2 of the 4 read.
    EXPECT_EQ(report.tables[0].rows, 2);
    ASSERT_EQ(report.problems.size(), 2);
    EXPECT_TRUE(report.problems[0].startsWith("table customer, row 2 (cust_no S001"));
    EXPECT_TRUE(report.problems[1].startsWith("table customer, row 4 (cust_no S002"));
    // The second argument chooses the wording of a trial run, "would be copied" in place of
    // "copied".
    EXPECT_TRUE(DescribeReport(report, true).contains("customer: 2 rows would be copied"));
}

TEST_F(JetConversionTest, OldFileWithoutAnyOfOurTablesIsRefused) {
    // The source opens and lists a table without trouble; the refusal comes purely from none of
    // its names matching.
    FakeSource source({OtherTable()});
    SqliteTarget target(":memory:", importertest::SchemaText());
    EXPECT_EQ(RefusalOf([&] { ConvertTables(source, target, {}); }),
              "the old file holds none of the tables customer, Quomaster, QuoDilate");
}

}  // namespace
