// Rows leave as a spreadsheet or a CSV file that an independent reader gets back unchanged:
// numbers as numbers, texts as texts (leading zeros kept), dates as dates; in a CSV, names with
// commas, quotes and line breaks.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "data/QueryCatalogue.h"
#include "data/TADOConnection.h"
#include "data/TADOQuery.h"
#include "engine/Databases.h"
#include "output/TableExport.h"
#include "support/output_readers.h"
#include "support/working_database.h"

namespace {

// Parses the reader's JSON text. Text that is not valid JSON yields an empty object, so the row
// counts asserted by the callers fail instead of a later index.
QJsonObject ReadBack(const QString& kind, const QString& path) {
    return QJsonDocument::fromJson(outputtest::ReadBack(kind, path).toUtf8()).object();
}

// Builds the pair the workbook reader reports for a cell, its type and then its value, such as
// ["s", "S001"]. Comparing whole pairs catches a number stored as text even when both look alike.
QJsonArray Cell(const char* type, const QJsonValue& value) {
    return QJsonArray{QString::fromLatin1(type), value};
}

// Each test gets a fresh fixture, so rows added by one do not reach another. Members are
// initialised in the order declared: db is ready before Databases::Choose() runs.
class TableExportTest : public ::testing::Test {
  protected:
    // Reads the whole customer register through the program's own query. The connection and the
    // query end with this call, so the returned table has to stand on its own.
    ExportTable Customers() {
        TADOConnection connection(databases);
        connection.SetConnectionString(Connections::kShareDenyNone);
        TADOQuery query;
        query.SetConnection(&connection);
        query.SQL().Add(Queries::kAllCustomers);
        query.Open();
        return TableOf(query, CustomerColumns());
    }

    testsupport::WorkingDatabase db;
    Databases databases = Databases::Choose();
};

}  // namespace

TEST_F(TableExportTest, TheRegisterAsAWorkbookReadsBackAsStored) {
    // Added before Customers() reads the table. Only three columns are given, which leaves
    // all_name without a value for the missing-cell check below.
    db.run(
        "INSERT INTO customer (cust_no, cust_name, \"PostalCode\") VALUES ('00123', '零', '007')");
    const QString path = db.folder().filePath("customers.xlsx");
    WriteXlsx(path, Customers());
    const QJsonObject book = ReadBack("xlsx", path);
    EXPECT_EQ(book["frozen"].toString(), "A2") << "the header row stays in view";
    EXPECT_TRUE(book["bold_header"].toBool());
    const QJsonArray rows = book["rows"].toArray();
    // Row 0 is the header, so the added customer, the sixth, is at index 6.
    ASSERT_EQ(rows.size(), 7);  // the header and six customers
    EXPECT_EQ(rows[0].toArray()[0], Cell("s", "客戶編號"));
    EXPECT_EQ(rows[1].toArray()[0], Cell("s", "S001"));
    EXPECT_EQ(rows[1].toArray()[2], Cell("s", "大成五金股份有限公司"));
    EXPECT_EQ(rows[6].toArray()[0], Cell("s", "00123")) << "a number-like text stays text";
    EXPECT_EQ(rows[6].toArray()[8], Cell("s", "007"));
    EXPECT_EQ(rows[6].toArray()[2], Cell("null", QJsonValue())) << "no value, no cell";
    // Every row as the database holds it, column by column.
    for (int c = 0; c < static_cast<int>(CustomerColumns().size()); ++c) {
        // Takes only the value out of each [type, value] pair. A null turns into an empty string
        // here, so a missing cell is compared as empty text.
        QStringList written;
        for (int r = 1; r < rows.size(); ++r) {
            written << rows[r].toArray()[c].toArray()[1].toString();
        }
        // The field name is quoted because names such as PostalCode have capitals, which SQL may
        // otherwise fold. The comparison is by position, so both sides must list the customers in
        // the same order.
        EXPECT_EQ(written, db.column("customer", "\"" + CustomerColumns()[c].field + "\""))
            << CustomerColumns()[c].field.toStdString();
    }
}

TEST_F(TableExportTest, NumbersAndDatesAreTheSpreadsheetsOwn) {
    ExportTable table;
    table.titles = {"數量", "單價", "日期", "時間", "品名"};
    // The kinds say what each column should hold; the second row below deliberately breaks them.
    table.kinds = {FieldKind::Float, FieldKind::Float, FieldKind::Date, FieldKind::DateTime,
                   FieldKind::String};
    // The last value, 1e3, would read as 1000 if the writer guessed types from the text; its
    // String kind must keep it as typed.
    table.rows = {{Value(std::int64_t{500}), Value(0.8), Value(QStringLiteral("2026-06-01")),
                   Value(QStringLiteral("2026-12-15 14:30:00")), Value(QStringLiteral("1e3"))},
                  {Value(), Value(QStringLiteral("n/a")), Value(QStringLiteral("someday")), Value(),
                   Value()}};
    const QString path = db.folder().filePath("lines.xlsx");
    WriteXlsx(path, table);
    const QJsonArray rows = ReadBack("xlsx", path)["rows"].toArray();
    ASSERT_EQ(rows.size(), 3);
    const QJsonArray first = rows[1].toArray();
    EXPECT_EQ(first[0], Cell("n", 500));
    EXPECT_EQ(first[1], Cell("n", 0.8));
    // A date without a time reads back as midnight of that day.
    EXPECT_EQ(first[2], Cell("d", "2026-06-01 00:00:00"));
    EXPECT_EQ(first[3], Cell("d", "2026-12-15 14:30:00"));
    EXPECT_EQ(first[4], Cell("s", "1e3"));
    const QJsonArray second = rows[2].toArray();
    EXPECT_EQ(second[1], Cell("s", "n/a")) << "a text in a number column stays as typed";
    // Text that is no date is likewise kept as text in a date column, not dropped or turned into
    // some other day.
    EXPECT_EQ(second[2], Cell("s", "someday"));
}

TEST_F(TableExportTest, ACsvKeepsCommasQuotesAndLineBreaksInsideValues) {
    ExportTable table;
    table.titles = {"客戶編號", "公司簡稱"};
    table.kinds = {FieldKind::String, FieldKind::String};
    // Each name but the last needs quoting for a different reason: a comma, quotes, a bare line
    // feed, and a carriage return with line feed that must not be shortened to a line feed.
    const QStringList names = {"大成, 五金", "He said \"hi\"", "two\nlines", "cr\r\nlf", "plain"};
    for (const QString& name : names) {
        table.rows.push_back({Value(QStringLiteral("S1")), Value(name)});
    }
    const QString path = db.folder().filePath("customers.csv");
    WriteCsv(path, table);
    const QJsonObject file = ReadBack("csv", path);
    EXPECT_TRUE(file["bom"].toBool()) << "a spreadsheet reads it as UTF-8";
    const QJsonArray rows = file["rows"].toArray();
    // A line break taken as the end of a row would raise this count above six.
    ASSERT_EQ(rows.size(), names.size() + 1);
    EXPECT_EQ(rows[0].toArray(), (QJsonArray{"客戶編號", "公司簡稱"}));
    for (int i = 0; i < names.size(); ++i) {
        // The CSV reader gives plain strings, not the [type, value] pairs of a workbook.
        EXPECT_EQ(rows[i + 1].toArray(), (QJsonArray{"S1", names[i]})) << names[i].toStdString();
    }
}

// A file that cannot be written is told in a sentence, and nothing is left behind: not in a
// folder that is not there, not over a folder of the same name.
TEST_F(TableExportTest, AFileThatCannotBeWrittenIsToldAndLeavesNothing) {
    // A folder already holding the target name makes the final file impossible to create, although
    // its parent folder can be written.
    ASSERT_TRUE(QDir(db.folder().path()).mkdir("taken.xlsx"));
    ASSERT_TRUE(QDir(db.folder().path()).mkdir("taken.csv"));
    const QStringList paths = {db.folder().filePath("missing/customers.xlsx"),
                               db.folder().filePath("missing/customers.csv"),
                               db.folder().filePath("taken.xlsx"),
                               db.folder().filePath("taken.csv")};
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        try {
            WriteTable(path, Customers());
            // Records the failure without leaving the loop, so the remaining paths are still
            // tried.
            ADD_FAILURE() << "written";
        } catch (const std::runtime_error& error) {
            EXPECT_TRUE(QString::fromUtf8(error.what())
                            .startsWith("The file " + path + " cannot be written"))
                << error.what();
        }
    }
    // The folder in the way must not have been replaced by a file.
    EXPECT_TRUE(QFileInfo(db.folder().filePath("taken.xlsx")).isDir());
    // Hidden files are listed too, so a leftover temporary file with a dot name would show. The
    // two taken folders are not files and stay out of the list.
    EXPECT_EQ(QDir(db.folder().path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"data.mdb"});
}
