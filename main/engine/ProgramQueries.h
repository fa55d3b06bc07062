#pragma once
// The queries the program sends, each described once: the table it reads, the columns a search
// matches (a row is found when any of them contains the pattern, the parameter ":pattern"), the
// order; and the text the windows give their data sets for it, in the file's own words. Each
// engine says a description in its own dialect, as Qt's drivers build their statements; the
// server runs no other text.
//
//   DescriptionOf("select * from customer where incaddr like :pattern")
//     -> {table "customer", matching {"incaddr"}}
//     -> the file: select * from "customer" where "incaddr" like :pattern
//     -> the server: SELECT row_no, ... FROM quote_rows.customer WHERE incaddr ILIKE $1 ...

#include <QString>
#include <QStringList>

struct QueryDescription {
    QString text;                // as the windows give it to their data sets
    QString table;               // as the program names it
    QStringList matchColumns;    // none: every row of the table
    QStringList order;           // ascending; rows that tie, and every row without one, in the
                                 // order they were added
    bool lastAddedOnly = false;  // only the row added last, of those the rest lets through
};

inline const QString kPatternParameter = QStringLiteral(":pattern");

// The rows of `table` where any of `columns` contains the pattern.
QueryDescription SearchOf(const QString& table, const QStringList& columns);

namespace ProgramQueries {
inline const QueryDescription kAllCustomers{
    QStringLiteral("select * from customer"), QStringLiteral("customer"), {}, {}};
// Two blanks after "select": the header set's text as the quotation window is built.
inline const QueryDescription kAllHeaders{
    QStringLiteral("select  * from Quomaster"), QStringLiteral("Quomaster"), {}, {}};
inline const QueryDescription kHeadersByCustomer{
    QStringLiteral("select * from Quomaster order by Cust_no"),
    QStringLiteral("Quomaster"),
    {},
    {QStringLiteral("Cust_no")}};
inline const QueryDescription kAllLines{
    QStringLiteral("select * from QuoDilate"), QStringLiteral("QuoDilate"), {}, {}};
// The customer added last: the one whose number the next new customer's follows. (Each engine
// says it in its own words, as for every description; the text only names it.)
inline const QueryDescription kLastCustomer{
    QStringLiteral("select * from customer where _rowid_ = (select max(_rowid_) from customer)"),
    QStringLiteral("customer"),
    {},
    {},
    true};
// The customer window's short-name box: the number or the short name.
inline const QueryDescription kCustomersByNumberOrName =
    SearchOf(QStringLiteral("customer"), {QStringLiteral("cust_no"), QStringLiteral("cust_name")});
// The customer window's address box.
inline const QueryDescription kCustomersByAddress =
    SearchOf(QStringLiteral("customer"), {QStringLiteral("incaddr")});
// The quotation window's Find: headers by customer number.
inline const QueryDescription kHeadersByCustomerNumber =
    SearchOf(QStringLiteral("Quomaster"), {QStringLiteral("cust_no")});
// The quotation window's customer-name lookup: customers by number.
inline const QueryDescription kCustomersByNumber =
    SearchOf(QStringLiteral("customer"), {QStringLiteral("Cust_no")});
}  // namespace ProgramQueries

// The description of the program's query with exactly this text; null for any other text.
const QueryDescription* DescriptionOf(const QString& text);
