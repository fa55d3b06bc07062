/*
 * Composes the text of a search and finds a fixed description by its text, which must match in
 * case and blanks.
 */
#include "engine/ProgramQueries.h"

#include <array>
#include <functional>

QueryDescription SearchOf(const QString& table, const QStringList& columns) {
    QStringList conditions;
    for (const QString& column : columns) {
        // Every condition names the same parameter, so one bound pattern serves them all: "cust_no
        // like :pattern or cust_name like :pattern".
        conditions << column + QStringLiteral(" like ") + kPatternParameter;
    }
    return {QStringLiteral("select * from ") + table + QStringLiteral(" where ") +
                conditions.join(QStringLiteral(" or ")),
            table,
            columns,
            {}};
}

const QueryDescription* DescriptionOf(const QString& text) {
    using namespace ProgramQueries;
    // Holds references, so the pointer returned is to the namespace's own constant; a query not
    // listed here is not found.
    static const std::array<std::reference_wrapper<const QueryDescription>, 9> kAll = {
        kAllCustomers,       kLastCustomer,
        kAllHeaders,         kHeadersByCustomer,
        kAllLines,           kCustomersByNumberOrName,
        kCustomersByAddress, kHeadersByCustomerNumber,
        kCustomersByNumber};
    for (const QueryDescription& query : kAll) {
        if (query.text == text) {
            return &query;
        }
    }
    return nullptr;
}
