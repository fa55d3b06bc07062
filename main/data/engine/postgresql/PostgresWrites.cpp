// The row writes: each one statement, committed at once, naming its row by address and, for
// a change or a delete, by every value the row had when fetched.
#include "data/engine/DatabaseError.h"
#include "data/engine/postgresql/PgCommandText.h"
#include "data/engine/postgresql/PgValues.h"
#include "data/engine/postgresql/PostgresEngine.h"

std::pair<std::int64_t, std::vector<Value>> PostgresEngine::insertRow(
    const RowTarget& target, const std::vector<int>& given,
    const std::vector<Value>& values) const {
    ensureConnected();
    QStringList names;
    QStringList marks;
    std::vector<Value> bound;
    for (int c : given) {
        names << column(target.table, target.columns[c]);
        marks << "$" + QString::number(marks.size() + 1);
        bound.push_back(values[c]);
    }
    const QString into = "INSERT INTO " + table(target.table);
    const QString returning = " RETURNING ctid, " + columnList(target);
    // One statement, committed at once; the row comes back as the server now holds it
    // (defaults, conversions), so a later optimistic write compares against that.
    const QString sql = names.isEmpty() ? into + " DEFAULT VALUES" + returning
                                        : into + " (" + names.join(", ") + ") VALUES (" +
                                              marks.join(", ") + ")" + returning;
    PgResult result = runWrite(sql, bound, target, values);
    return ReturnedRow(result.get());
}

std::pair<std::int64_t, std::vector<Value>> PostgresEngine::updateRow(
    const RowTarget& target, std::int64_t rowId, const std::vector<Value>& original,
    const std::vector<int>& changed, const std::vector<Value>& values) const {
    ensureConnected();
    QStringList sets;
    std::vector<Value> bound;
    for (int c : changed) {
        bound.push_back(values[c]);
        sets << column(target.table, target.columns[c]) + " = $" + QString::number(bound.size());
    }
    bound.push_back(QString::fromLatin1(AddressOf(rowId)));
    const QString address = " WHERE ctid = $" + QString::number(bound.size()) + "::tid";
    const std::size_t firstOriginal = bound.size() + 1;
    bound.insert(bound.end(), original.begin(), original.end());
    // The changed row gets a new address: RETURNING hands it back with the stored values.
    const QString sql = "UPDATE " + table(target.table) + " SET " + sets.join(", ") + address +
                        matchesOriginal(target, firstOriginal) + " RETURNING ctid, " +
                        columnList(target);
    PgResult result = runWrite(sql, bound, target, values);
    if (PQntuples(result.get()) != 1) {
        throw EDatabaseError(QString::fromUtf8(kRowCannotBeLocated));
    }
    return ReturnedRow(result.get());
}

void PostgresEngine::deleteRow(const RowTarget& target, std::int64_t rowId,
                               const std::vector<Value>& original) const {
    ensureConnected();
    std::vector<Value> bound{QString::fromLatin1(AddressOf(rowId))};
    bound.insert(bound.end(), original.begin(), original.end());
    const QString sql =
        "DELETE FROM " + table(target.table) + " WHERE ctid = $1::tid" + matchesOriginal(target, 2);
    PgResult result = runWrite(sql, bound, target, original);
    if (qstrcmp(PQcmdTuples(result.get()), "1") != 0) {
        throw EDatabaseError(QString::fromUtf8(kRowCannotBeLocated));
    }
}

std::optional<std::vector<Value>> PostgresEngine::readRow(const RowTarget& target,
                                                          std::int64_t rowId) const {
    ensureConnected();
    PgResult result = run("SELECT ctid, " + columnList(target) + " FROM " + table(target.table) +
                              " WHERE ctid = $1::tid",
                          {QString::fromLatin1(AddressOf(rowId))});
    if (PQntuples(result.get()) != 1) {
        return std::nullopt;
    }
    return ReturnedRow(result.get()).second;
}

bool PostgresEngine::holdsKey(const QString& tableName, const std::vector<QString>& columns,
                              const std::vector<Value>& values,
                              std::optional<std::int64_t> exceptRowId) const {
    ensureConnected();
    std::vector<Value> bound{exceptRowId ? Value(QString::fromLatin1(AddressOf(*exceptRowId)))
                                         : Value()};
    QString sql = "SELECT 1 FROM " + table(tableName) + " WHERE ctid IS DISTINCT FROM $1::tid";
    for (std::size_t c = 0; c < columns.size(); ++c) {
        bound.push_back(values[c]);
        // A missing value equals nothing.
        sql += " AND " + column(tableName, columns[c]) + " = $" + QString::number(bound.size());
    }
    PgResult result = run(sql + " LIMIT 1", bound);
    return PQntuples(result.get()) == 1;
}
