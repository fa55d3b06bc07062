#include "data/QueryCatalogue.h"

#include "data/TADODataSet.h"
#include "data/TADOQuery.h"

QString TrimmedText(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] <= QChar(' ')) {
        ++begin;
    }
    while (end > begin && text[end - 1] <= QChar(' ')) {
        --end;
    }
    return text.mid(begin, end - begin);
}

SearchQuery ContainsMatch(const QString& table, const QStringList& columns, const QString& text) {
    QStringList conditions;
    for (const QString& column : columns) {
        conditions << column + " like :pattern";
    }
    return {"select * from " + table + " where " + conditions.join(" or "),
            {{":pattern", Value("%" + TrimmedText(text) + "%")}}};
}

void OpenSearch(TADOQuery& query, const SearchQuery& search) {
    query.Close();
    query.SQL().Clear();
    query.SQL().Add(search.sql);
    query.ClearParameters();
    for (const auto& [name, value] : search.parameters) {
        query.SetParameter(name, value);
    }
    query.Open();
}

void OpenSearch(TADODataSet& dataSet, const SearchQuery& search) {
    dataSet.Close();
    dataSet.SetCommandText(search.sql);
    dataSet.ClearParameters();
    for (const auto& [name, value] : search.parameters) {
        dataSet.SetParameter(name, value);
    }
    dataSet.Open();
}

namespace Searches {
SearchQuery CustomersByNumberOrName(const QString& text) {
    return ContainsMatch(QStringLiteral("customer"),
                         {QStringLiteral("cust_no"), QStringLiteral("cust_name")}, text);
}
SearchQuery CustomersByAddress(const QString& text) {
    return ContainsMatch(QStringLiteral("customer"), {QStringLiteral("incaddr")}, text);
}
SearchQuery HeadersByCustomerNumber(const QString& text) {
    return ContainsMatch(QStringLiteral("Quomaster"), {QStringLiteral("cust_no")}, text);
}
SearchQuery CustomersByNumber(const QString& text) {
    return ContainsMatch(QStringLiteral("customer"), {QStringLiteral("Cust_no")}, text);
}
}  // namespace Searches
