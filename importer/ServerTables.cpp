/*
 * Holds one PostgreSQL session and sends it commands, turning a refusal into an ImportError whose
 * server message first goes through WithoutSecrets. The constructor applies the session settings
 * the same way, so a refusal there also throws. The table list is queried afresh at each call.
 */
#include "importer/ServerTables.h"

#include "importer/SourceDatabase.h"
#include "postgresql/PgMessages.h"

namespace jetimport {

namespace {

// The programs' tables (views) in schema public, oldest first, and their columns in order;
// whatever else an office keeps there is none of a move's business.
const char* const kTablesQuery =
    "SELECT c.relname, a.attname FROM pg_catalog.pg_class c "
    "JOIN pg_catalog.pg_attribute a ON a.attrelid = c.oid "
    "WHERE c.relnamespace = 'public'::regnamespace AND c.relkind IN ('r', 'v', 'p') "
    "AND c.relname IN ('customer', 'Quomaster', 'QuoDilate') "
    "AND a.attnum > 0 AND NOT a.attisdropped ORDER BY c.oid, a.attnum";

}  // namespace

ServerDatabase::ServerDatabase(const QString& connection) : session_(ConnectToServer(connection)) {
    run(QString::fromLatin1(kSessionSettings));
}

QString ServerDatabase::place() const {
    return QStringLiteral("database %1 on %2").arg(PgText(PQdb(conn())), ServerPlace(conn()));
}

std::vector<TargetTable> ServerDatabase::tables() const {
    const PgResult result = run(QString::fromLatin1(kTablesQuery));
    std::vector<TargetTable> tables;
    for (int r = 0; r < PQntuples(result.get()); ++r) {
        const QString table = PgText(PQgetvalue(result.get(), r, 0));
        // The query sorts by table first, so a table's columns arrive side by side and a changed
        // name starts a new entry.
        if (tables.empty() || tables.back().name != table) {
            tables.push_back({table, {}});
        }
        tables.back().columns << PgText(PQgetvalue(result.get(), r, 1));
    }
    return tables;
}

PgResult ServerDatabase::run(const QString& sql) const {
    PgResult result(PQexec(conn(), sql.toUtf8().constData()));
    if (!Succeeded(result.get())) {
        throw ImportError(
            QStringLiteral("%1 refused a command: %2").arg(place(), refusal(result.get())));
    }
    return result;
}

QString ServerDatabase::refusal(const PGresult* result) const {
    // libpq may give no result at all, for instance when it cannot send the command; the reason is
    // then on the connection.
    const QString text =
        result ? PgText(PQresultErrorMessage(result)) : PgText(PQerrorMessage(conn()));
    return WithoutSecrets(text.simplified(), session_.secrets);
}

}  // namespace jetimport
