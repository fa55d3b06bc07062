/*
 * Turns search box text into a query with one bound pattern and runs it on a data set.
 * ContainsMatch and the Searches functions differ only in the query description they give to
 * Search; the result then goes to either OpenSearch.
 */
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

namespace {

// A box holding only blanks becomes "%%", which matches any value but null.
SearchQuery Search(const QueryDescription& query, const QString& text) {
    return {query.text, {{kPatternParameter, Value("%" + TrimmedText(text) + "%")}}};
}

}  // namespace

SearchQuery ContainsMatch(const QString& table, const QStringList& columns, const QString& text) {
    return Search(SearchOf(table, columns), text);
}

void OpenSearch(TADOQuery& query, const SearchQuery& search) {
    query.Close();
    query.SQL().Clear();
    query.SQL().Add(search.sql);
    // Parameters of the previous search are dropped, so only those of the new text are bound when
    // it opens.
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
    return Search(ProgramQueries::kCustomersByNumberOrName, text);
}
SearchQuery CustomersByAddress(const QString& text) {
    return Search(ProgramQueries::kCustomersByAddress, text);
}
SearchQuery HeadersByCustomerNumber(const QString& text) {
    return Search(ProgramQueries::kHeadersByCustomerNumber, text);
}
SearchQuery CustomersByNumber(const QString& text) {
    return Search(ProgramQueries::kCustomersByNumber, text);
}
}  // namespace Searches
