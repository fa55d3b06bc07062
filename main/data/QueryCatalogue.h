#pragma once
// Every query text the windows issue, in one place (the program's queries, described in
// engine/ProgramQueries.h), and the one way a search box becomes a query: a contains-match whose
// text travels as a bound parameter, never inside the SQL.
//
//   ContainsMatch("customer", {"incaddr"}, "  台北 ")
//     -> "select * from customer where incaddr like :pattern", :pattern = "%台北%"

#include <QString>
#include <QStringList>

#include "engine/Engine.h"
#include "engine/ProgramQueries.h"

class TADOQuery;
class TADODataSet;

// The connections of the windows: the customer and quotation windows read and write, the
// customer lookup window shares the file with everyone.
namespace Connections {
inline const QString kReadWrite = QStringLiteral(
    "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=data.mdb;Mode=ReadWrite;Persist Security "
    "Info=False");
inline const QString kShareDenyNone = QStringLiteral(
    "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=data.mdb;Persist Security Info=False");
}  // namespace Connections

namespace Queries {
inline const QString kAllCustomers = ProgramQueries::kAllCustomers.text;
inline const QString kLastCustomer = ProgramQueries::kLastCustomer.text;
inline const QString kAllHeaders = ProgramQueries::kAllHeaders.text;
inline const QString kHeadersByCustomer = ProgramQueries::kHeadersByCustomer.text;
inline const QString kAllLines = ProgramQueries::kAllLines.text;
inline const QString kLineMasterFields = QStringLiteral("Cust_no;Quotation_number");
}  // namespace Queries

struct SearchQuery {
    QString sql;
    Parameters parameters;
};

// A search box counts as empty only when it holds no character at all; blanks are a search.
inline bool SearchBoxIsEmpty(const QString& untrimmed) {
    return untrimmed.isEmpty();
}
// The text without the characters up to the blank (controls included) at both ends.
QString TrimmedText(const QString& text);
// Rows of `table` where any of `columns` contains the trimmed text; "%" and "_" typed by the
// user keep their meaning as wildcards.
SearchQuery ContainsMatch(const QString& table, const QStringList& columns, const QString& text);

// The windows' searches, each a ContainsMatch on the table and columns it names.
namespace Searches {
// The customer window's short-name box: the number or the short name.
SearchQuery CustomersByNumberOrName(const QString& text);
// The customer window's address box.
SearchQuery CustomersByAddress(const QString& text);
// The quotation window's Find: headers by customer number.
SearchQuery HeadersByCustomerNumber(const QString& text);
// The quotation window's customer-name lookup: customers by number.
SearchQuery CustomersByNumber(const QString& text);
}  // namespace Searches

// Replaces a data set's command by a search and opens it: Close, new text, Open.
void OpenSearch(TADOQuery& query, const SearchQuery& search);
void OpenSearch(TADODataSet& dataSet, const SearchQuery& search);
