// The row writes on the stored tables: each one statement, committed at once, naming its row
// by number and, for a change or a delete, by every value the row had when fetched.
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
    const QString returning = " RETURNING row_no, " + columnList(target);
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
    bound.push_back(rowId);
    const QString number = " WHERE row_no = $" + QString::number(bound.size());
    const std::size_t firstOriginal = bound.size() + 1;
    bound.insert(bound.end(), original.begin(), original.end());
    // The row keeps its number; RETURNING hands it back with the values as stored.
    const QString sql = "UPDATE " + table(target.table) + " SET " + sets.join(", ") + number +
                        matchesOriginal(target, firstOriginal) + " RETURNING row_no, " +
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
    std::vector<Value> bound{rowId};
    bound.insert(bound.end(), original.begin(), original.end());
    const QString sql =
        "DELETE FROM " + table(target.table) + " WHERE row_no = $1" + matchesOriginal(target, 2);
    PgResult result = runWrite(sql, bound, target, original);
    if (qstrcmp(PQcmdTuples(result.get()), "1") != 0) {
        throw EDatabaseError(QString::fromUtf8(kRowCannotBeLocated));
    }
}

std::optional<std::vector<Value>> PostgresEngine::readRow(const RowTarget& target,
                                                          std::int64_t rowId) const {
    ensureConnected();
    PgResult result = run("SELECT row_no, " + columnList(target) + " FROM " + table(target.table) +
                              " WHERE row_no = $1",
                          {rowId});
    if (PQntuples(result.get()) != 1) {
        return std::nullopt;
    }
    return ReturnedRow(result.get()).second;
}
