// The row writes on the stored tables: each one statement, committed at once, naming its row
// by number and, for a change or a delete, by every value the row had when fetched.
//
// The answer to a write can be lost on the way after the server committed it. A new row
// carries its write key, so the save tried again finds the row stored and adds none; a change
// or a delete whose answer was lost is remembered, and tried again it also takes the row as
// done when it holds the new values or is gone. Both are settled under the row's own lock, so
// a first try still running on the server is waited for, never raced.
#include "data/engine/DatabaseError.h"
#include "data/engine/postgresql/PgCommandText.h"
#include "data/engine/postgresql/PgValues.h"
#include "data/engine/postgresql/PostgresEngine.h"

std::pair<std::int64_t, std::vector<Value>> PostgresEngine::insertRow(
    const RowTarget& target, const std::vector<int>& given, const std::vector<Value>& values,
    WriteKey key) const {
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
    const bool keyed = catalog_.keepsWriteKeys(catalog_.tableSpelling(target.table).value_or(""));
    if (keyed) {
        names << QString::fromLatin1(kWriteKeyColumn);
        marks << "$" + QString::number(marks.size() + 1);
        bound.push_back(Value(std::int64_t{key}));
    }
    // A row an earlier try stored under the same key is the one meant: it comes back as stored
    // (its update changes nothing, but lets RETURNING name it).
    const QString onConflict = keyed ? QStringLiteral(
                                           " ON CONFLICT (%1) DO UPDATE SET %1 = "
                                           "EXCLUDED.%1")
                                           .arg(QLatin1String(kWriteKeyColumn))
                                     : QString();
    const QString returning = " RETURNING row_no, " + columnList(target);
    // One statement, committed at once; the row comes back as the server now holds it
    // (defaults, conversions), so a later optimistic write compares against that.
    const QString sql = names.isEmpty() ? into + " DEFAULT VALUES" + returning
                                        : into + " (" + names.join(", ") + ") VALUES (" +
                                              marks.join(", ") + ")" + onConflict + returning;
    PgResult result = runWrite(sql, bound, target, values, std::nullopt);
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
    QString unchanged = " AND " + matchesValues(target, firstOriginal);
    const WrittenRow row{target.table, rowId};
    if (lostWrites_.count(row)) {
        // Tried before and the answer lost: the row holding the new values is this change done.
        const std::size_t firstNew = bound.size() + 1;
        bound.insert(bound.end(), values.begin(), values.end());
        unchanged = " AND ((" + matchesValues(target, firstOriginal) + ") OR (" +
                    matchesValues(target, firstNew) + "))";
    }
    // The row keeps its number; RETURNING hands it back with the values as stored.
    const QString sql = "UPDATE " + table(target.table) + " SET " + sets.join(", ") + number +
                        unchanged + " RETURNING row_no, " + columnList(target);
    PgResult result = runWrite(sql, bound, target, values, rowId);
    if (PQntuples(result.get()) != 1) {
        throw EDatabaseError(QString::fromUtf8(kRowCannotBeLocated));
    }
    lostWrites_.erase(row);
    return ReturnedRow(result.get());
}

void PostgresEngine::deleteRow(const RowTarget& target, std::int64_t rowId,
                               const std::vector<Value>& original) const {
    ensureConnected();
    std::vector<Value> bound{rowId};
    bound.insert(bound.end(), original.begin(), original.end());
    const QString sql =
        "DELETE FROM " + table(target.table) + " WHERE row_no = $1 AND " + matchesValues(target, 2);
    PgResult result = runWrite(sql, bound, target, original, rowId);
    const WrittenRow row{target.table, rowId};
    // Tried before and the answer lost: the row gone is this delete done.
    const bool deleted = qstrcmp(PQcmdTuples(result.get()), "1") == 0 ||
                         (lostWrites_.count(row) && !readRow(target, rowId));
    if (!deleted) {
        throw EDatabaseError(QString::fromUtf8(kRowCannotBeLocated));
    }
    lostWrites_.erase(row);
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
