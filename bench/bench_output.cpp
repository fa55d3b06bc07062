// B10: what leaves the office. The customer register at 100,000 customers saved as a workbook
// the way QuoteReport saves it (a data set on "select * from customer", every row written by
// the output floor) against a plain loop that reads the same columns with SQLite alone and
// writes each cell with libxlsxwriter; and a quotation of 1,000 lines drawn as a PDF.
#include <xlsxwriter.h>

#include <QTemporaryDir>

#include "BenchDatabase.h"
#include "BenchSupport.h"
#include "Paired.h"
#include "data/QueryCatalogue.h"
#include "data/TADOQuery.h"
#include "output/QuotationDocument.h"
#include "output/TableExport.h"

namespace bench {

namespace {

// The register's columns read by SQLite and written cell by cell: texts as text, numbers as
// numbers, as the output floor does.
void PlainWorkbook(sqlite3* db, const QString& path) {
    QStringList names;
    for (const ExportColumn& column : CustomerColumns()) {
        names << '"' + column.field + '"';
    }
    sqlite3_stmt* raw = nullptr;
    const QByteArray sql = ("select " + names.join(", ") + " from customer").toUtf8();
    sqlite3_prepare_v2(db, sql.constData(), static_cast<int>(sql.size()), &raw, nullptr);
    const SqliteStmt stmt(raw);
    lxw_workbook* workbook = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    lxw_row_t row = 0;
    for (const ExportColumn& column : CustomerColumns()) {
        worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(row++),
                               column.title.toUtf8().constData(), nullptr);
    }
    row = 1;
    while (sqlite3_step(stmt.get()) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(stmt.get()); ++c) {
            const auto column = static_cast<lxw_col_t>(c);
            switch (sqlite3_column_type(stmt.get(), c)) {
                case SQLITE_NULL:
                    break;
                case SQLITE_INTEGER:
                case SQLITE_FLOAT:
                    worksheet_write_number(sheet, row, column, sqlite3_column_double(stmt.get(), c),
                                           nullptr);
                    break;
                default:
                    worksheet_write_string(
                        sheet, row, column,
                        reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), c)), nullptr);
            }
        }
        ++row;
    }
    workbook_close(workbook);
}

void B10_CustomersToWorkbook_100k(benchmark::State& state) {
    const QString path = LargeDatabase();
    SqliteDb plain = OpenPlain(path);
    QueryOnFile data(path, Queries::kAllCustomers);
    const QTemporaryDir folder;
    Paired paired(state);
    for (auto _ : state) {
        paired.Run(
            [&] {
                OpenAndReadAll(*data.query);
                WriteXlsx(folder.filePath("register.xlsx"),
                          TableOf(*data.query, CustomerColumns()));
                data.query->Close();
            },
            [&] { PlainWorkbook(plain.get(), folder.filePath("plain.xlsx")); });
    }
    paired.Report(1.5);
}

void B10_QuotationToPdf_1000_lines(benchmark::State& state) {
    QuotationSheet sheet;
    sheet.header.set("Cust_no", QStringLiteral("S001"));
    sheet.header.set("quotation_number", QStringLiteral("Q2026001"));
    sheet.header.set("money_type", QStringLiteral("NTD"));
    sheet.header.set("tax_type", QStringLiteral("應稅"));
    sheet.header.set("tax_rate", 0.05);
    for (int i = 1; i <= 1000; ++i) {
        RowValues line;
        line.set("serial_number", std::int64_t{i});
        line.set("name_number", QStringLiteral("彩盒 A-%1").arg(i));
        line.set("standard", QStringLiteral("300g 銅版紙"));
        line.set("amount", std::int64_t{500});
        line.set("price", 3.5);
        line.set("totle", 1750.0);
        sheet.lines.push_back(line);
    }
    const QTemporaryDir folder;
    for (auto _ : state) {
        const double seconds = SecondsOf(
            [&] { WriteQuotationPdf(folder.filePath("q.pdf"), sheet, OutputSettings()); });
        state.SetIterationTime(seconds);
    }
}

}  // namespace

BENCHMARK(B10_CustomersToWorkbook_100k)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(B10_QuotationToPdf_1000_lines)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace bench
