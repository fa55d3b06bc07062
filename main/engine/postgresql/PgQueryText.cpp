/*
 * Renders a query description as PostgreSQL text with its bound values. PartsOf resolves the names
 * through the catalog and builds the condition and sort terms that both renderers share.
 * StoredRowsQuery then reads the stored table with row numbers, and ViewQuery reads the view
 * without them.
 */
#include "engine/postgresql/PgQueryText.h"

#include <QStringList>

namespace {

struct Parts {
    QString table;  // the catalog's spelling
    QString where;  // " WHERE ..." or nothing
    QStringList order;
    std::vector<Value> values;
};

QString Column(const PgCatalog& catalog, const QString& table, const QString& name) {
    // Quoting makes the server match case exactly, so cust_no must become "Cust_no"; a name the
    // catalog lacks goes through as given.
    return QuotedName(catalog.columnSpelling(table, name).value_or(name));
}

// As the file's engine leaves an unbound parameter: no value.
Value ParameterValue(const QString& name, const Parameters& parameters) {
    for (const auto& [given, value] : parameters) {
        if (given == name) {
            return value;
        }
    }
    return Value();
}

Parts PartsOf(const QueryDescription& query, const Parameters& parameters,
              const PgCatalog& catalog) {
    Parts parts;
    parts.table = catalog.tableSpelling(query.table).value_or(query.table);
    QStringList matches;
    for (const QString& column : query.matchColumns) {
        // Each column reuses $1, so two columns joined by OR still need one value. The empty
        // ESCAPE makes a backslash an ordinary character.
        matches << Column(catalog, parts.table, column) + QStringLiteral(" ILIKE $1 ESCAPE ''");
    }
    if (!matches.isEmpty()) {
        parts.where = QStringLiteral(" WHERE ") + matches.join(QStringLiteral(" OR "));
        // Bound only when $1 is in the text, as the server refuses a count of values that differs
        // from its parameters.
        parts.values.push_back(ParameterValue(kPatternParameter, parameters));
    }
    for (const QString& column : query.order) {
        // PostgreSQL puts nulls last in an ascending sort unless told otherwise.
        parts.order << Column(catalog, parts.table, column) + QStringLiteral(" NULLS FIRST");
    }
    return parts;
}

}  // namespace

PgCommand StoredRowsQuery(const QueryDescription& query, const Parameters& parameters,
                          const PgCatalog& catalog) {
    Parts parts = PartsOf(query, parameters, catalog);
    QStringList columns;
    for (const QString& column : catalog.columnsOf(parts.table)) {
        columns << QuotedName(column);
    }
    // As the last term, row_no settles ties by the order of adding, and it keeps ORDER BY from
    // being empty.
    parts.order << QStringLiteral("row_no");
    // Replaces the query's own order: of matching rows 1 to 57, row 57 alone comes back.
    if (query.lastAddedOnly) {
        parts.order = QStringList{QStringLiteral("row_no DESC LIMIT 1")};
    }
    return {QStringLiteral("SELECT row_no, %1 FROM %2%3 ORDER BY %4")
                .arg(columns.join(QStringLiteral(", ")), RowsTableName(parts.table), parts.where,
                     parts.order.join(QStringLiteral(", "))),
            std::move(parts.values)};
}

// A view shows no row numbers; the schema's views order their rows by them, so the row added
// last is the view's last row, which the caller takes.
PgCommand ViewQuery(const QueryDescription& query, const Parameters& parameters,
                    const PgCatalog& catalog) {
    Parts parts = PartsOf(query, parameters, catalog);
    const QString view =
        QuotedName(catalog.schemaOf(parts.table).value_or(QStringLiteral("public"))) + '.' +
        QuotedName(parts.table);
    // With no order given, no ORDER BY is written and the view's own order is left to stand.
    const QString order = parts.order.isEmpty() ? QString()
                                                : QStringLiteral(" ORDER BY ") +
                                                      parts.order.join(QStringLiteral(", "));
    return {QStringLiteral("SELECT * FROM %1%2%3").arg(view, parts.where, order),
            std::move(parts.values)};
}

QString RowsTableName(const QString& table) {
    // The schema goes in unquoted, so it has to be a plain lower-case name.
    return QLatin1String(kRowsSchema) + '.' + QuotedName(table);
}
