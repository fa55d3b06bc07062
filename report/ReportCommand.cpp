/*
 * Checks the count, first word and file suffix of the arguments before touching the database, then
 * reads through one read-only connection and writes one output file. RunReport hands the work to
 * WriteQuotation or WriteCustomers, which report failure by throwing; its catch turns the
 * exception into exit status 1 with a message. Wrong usage returns 2 before a connection is made.
 */
#include "ReportCommand.h"

#include <QFileInfo>
#include <stdexcept>

#include "data/QueryCatalogue.h"
#include "data/TADOConnection.h"
#include "data/TADOQuery.h"
#include "engine/DatabaseError.h"
#include "output/OutputSettings.h"
#include "output/QuotationDocument.h"
#include "output/QuotationSheet.h"
#include "output/TableExport.h"

namespace {

const QString kUsage = QStringLiteral(
    "Usage: QuoteReport quotation <cust_no> <quotation_number> <file.pdf|file.xlsx|file.csv>\n"
    "       QuoteReport customers <file.xlsx|file.csv>");

// Looks at the last suffix in lower case, so "Q1.PDF" counts as pdf and "a.pdf.txt" does not; the
// suffixes passed in must be lower case.
bool EndsWithOneOf(const QString& path, const QStringList& suffixes) {
    return suffixes.contains(QFileInfo(path).suffix().toLower());
}

void WriteQuotation(TADOConnection& connection, const QStringList& arguments) {
    const QString& customer = arguments[1];
    const QString& number = arguments[2];
    const QString& path = arguments[3];
    const std::optional<QuotationSheet> sheet = ReadQuotation(connection, customer, number);
    // Thrown before either writer is called, so an unknown quotation produces no file.
    if (!sheet) {
        throw std::runtime_error(QStringLiteral("There is no quotation %1 of customer %2")
                                     .arg(number, customer)
                                     .toStdString());
    }
    // RunReport has already limited the suffix to three, so the else branch gets xlsx or csv.
    if (QFileInfo(path).suffix().toLower() == QLatin1String("pdf")) {
        WriteQuotationPdf(path, *sheet, ReadOutputSettings());
    } else {
        WriteTable(path, LinesOf(*sheet));
    }
}

void WriteCustomers(TADOConnection& connection, const QString& path) {
    TADOQuery customers;
    customers.setObjectName(QStringLiteral("ADOQuery1"));
    customers.SetConnection(&connection);
    customers.SQL().Add(Queries::kAllCustomers);
    customers.Open();
    WriteTable(path, TableOf(customers, CustomerColumns()));
}

}  // namespace

ReportOutcome RunReport(const QStringList& arguments, Databases& databases) {
    // The size is compared first, so the indexed arguments are known to exist.
    const bool quotation = arguments.size() == 4 && arguments[0] == QLatin1String("quotation") &&
                           EndsWithOneOf(arguments[3], {"pdf", "xlsx", "csv"});
    const bool customers = arguments.size() == 2 && arguments[0] == QLatin1String("customers") &&
                           EndsWithOneOf(arguments[1], {"xlsx", "csv"});
    if (!quotation && !customers) {
        return {2, kUsage};
    }
    try {
        TADOConnection connection(databases);
        connection.SetConnectionString(Connections::kShareDenyNone);
        connection.SetMode(TConnectMode::cmRead);
        if (quotation) {
            WriteQuotation(connection, arguments);
        } else {
            WriteCustomers(connection, arguments[1]);
        }
    } catch (const std::exception& error) {
        return {1, MessageOf(error)};
    }
    return {0, {}};
}
