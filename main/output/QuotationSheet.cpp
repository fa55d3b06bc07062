/*
 * Gathers one quotation from three searches into plain rows, and works out its printed figures.
 * ReadQuotation takes the header first, then the customer and the lines; each search copies its
 * matching rows out, so the sheet does not depend on an open query. Totals works from those copied
 * rows alone.
 */
#include "output/QuotationSheet.h"

#include <algorithm>

#include "data/QueryCatalogue.h"
#include "data/TADOQuery.h"

RowValues RowAt(const TCustomADODataSet& dataSet, int position) {
    RowValues row;
    for (int f = 0; f < dataSet.FieldCount(); ++f) {
        row.set(dataSet.Fields(f).FieldName(), dataSet.ValueAt(position, f));
    }
    return row;
}

namespace {

// The rows of an open data set whose columns hold exactly the given texts.
std::vector<RowValues> RowsWhere(const TCustomADODataSet& dataSet,
                                 const std::vector<std::pair<QString, QString>>& keys) {
    std::vector<RowValues> rows;
    for (int position = 0; dataSet.HasRecord(position); ++position) {
        RowValues row = RowAt(dataSet, position);
        // Compares texts exactly, including letter case and spaces, whatever the search itself
        // matched.
        if (std::all_of(keys.begin(), keys.end(),
                        [&](const auto& key) { return row.text(key.first) == key.second; })) {
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

std::vector<RowValues> Search(TADOConnection& connection, const SearchQuery& search,
                              const std::vector<std::pair<QString, QString>>& keys) {
    // The query lives only for this call; RowsWhere returns copies.
    TADOQuery query;
    query.setObjectName(QStringLiteral("ADOQuery1"));
    query.SetConnection(&connection);
    OpenSearch(query, search);
    return RowsWhere(query, keys);
}

// Lines without a serial number come after the numbered ones, in stored order.
bool BeforeInSerialOrder(const RowValues& a, const RowValues& b) {
    const std::optional<Amount> x = Amount::Of(a.value(QStringLiteral("serial_number")));
    const std::optional<Amount> y = Amount::Of(b.value(QStringLiteral("serial_number")));
    // A numbered line precedes an unnumbered one, and two unnumbered lines count as equal. Numbers
    // compare by value, so 2 comes before 10.
    if (!x || !y) {
        return x.has_value() && !y.has_value();
    }
    return *x < *y;
}

}  // namespace

std::optional<QuotationSheet> ReadQuotation(TADOConnection& connection, const QString& customer,
                                            const QString& number) {
    const std::vector<std::pair<QString, QString>> key = {{"Cust_no", customer},
                                                          {"quotation_number", number}};
    std::vector<RowValues> headers =
        Search(connection, Searches::HeadersByCustomerNumber(customer), key);
    if (headers.empty()) {
        return std::nullopt;
    }
    QuotationSheet sheet;
    // If several headers match, the first is used.
    sheet.header = std::move(headers.front());
    std::vector<RowValues> customers =
        Search(connection, Searches::CustomersByNumber(customer), {{"cust_no", customer}});
    if (!customers.empty()) {
        sheet.customer = std::move(customers.front());
    }
    // This search is given no parameters, so the key alone picks out the quotation's lines.
    sheet.lines = Search(connection, {Queries::kAllLines, {}}, key);
    // The sort has to be stable to keep lines with equal or missing numbers in the order they were
    // read.
    std::stable_sort(sheet.lines.begin(), sheet.lines.end(), BeforeInSerialOrder);
    return sheet;
}

QuotationTotals QuotationSheet::Totals() const {
    const int decimals = DecimalsOf(header.text(QStringLiteral("money_type")));
    Amount sum;
    for (const RowValues& line : lines) {
        // A missing or unreadable line amount counts as zero.
        sum = sum + Amount::Of(line.value(QStringLiteral("totle"))).value_or(Amount());
    }
    Amount tax;
    if (header.text(QStringLiteral("tax_type")).trimmed() == kTaxable) {
        // Tax is taken on the unrounded sum; for other tax types it stays zero.
        tax = sum.Times(Amount::Of(header.value(QStringLiteral("tax_rate"))).value_or(Amount()));
    }
    // The total adds the rounded figures, so the printed column adds up: in NTD a sum of 8.4 with
    // tax 0.42 prints 8, 0 and 8, where rounding 8.82 would give 9.
    return {sum.Rounded(decimals), tax.Rounded(decimals),
            (sum.RoundedTo(decimals) + tax.RoundedTo(decimals)).Rounded(decimals)};
}
