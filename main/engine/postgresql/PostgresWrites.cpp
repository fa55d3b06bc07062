// The row writes on the stored tables: each one statement, committed at once, naming its row
// by number and, for a change or a delete, by every value the row had when fetched.
//
// The answer to a write can be lost on the way after the server committed it. A new row
// carries its write key, so the save tried again finds the row stored and adds none; a change
// or a delete whose answer was lost is remembered, and tried again it also takes the row as
// done when it holds the new values or is gone. Both are settled under the row's own lock, so
// a first try still running on the server is waited for, never raced.
#include <algorithm>

#include "engine/DatabaseError.h"
#include "engine/postgresql/PgQueryText.h"
#include "engine/postgresql/PgValues.h"
#include "engine/postgresql/PostgresEngine.h"

std::pair<std::int64_t, std::vector<Value>> PostgresEngine::insertRow(
    const RowTarget& target, const std::vector<int>& given, const std::vector<Value>& values,
    WriteKey key) const {
    ensureConnected();
    std::vector<QString> names;
    QStringList marks;
    std::vector<Value> bound;
    for (int c : given) {
        names.push_back(column(target.table, target.columns[c]));
        marks << "$" + QString::number(marks.size() + 1);
        bound.push_back(values[c]);
    }
    // The row as this try would store it: the columns given, the others empty (the stored
    // tables have no defaults).
    SentInsert sent;
    for (std::size_t c = 0; c < target.columns.size(); ++c) {
        const bool isGiven =
            std::find(given.begin(), given.end(), static_cast<int>(c)) != given.end();
        sent.columns.push_back(column(target.table, target.columns[c]));
        sent.values.push_back(isGiven ? values[c] : Value());
    }
    const QString into = "INSERT INTO " + table(target.table) + " AS stored";
    const bool keyed = catalog_.keepsWriteKeys(target.table);
    const QString keyColumn = QString::fromLatin1(kWriteKeyColumn);
    QString onConflict;
    if (keyed) {
        names.push_back(keyColumn);
        marks << "$" + QString::number(marks.size() + 1);
        bound.push_back(Value(std::int64_t{key}));
        // A row an earlier try stored under the same key is the one meant. When that try's
        // answer was lost, what was typed since is stored over it, while the row still holds
        // just what that try stored; otherwise the row comes back as it is stored.
        QStringList sets{keyColumn + " = EXCLUDED." + keyColumn};
        QStringList unchanged{QStringLiteral("true")};
        if (const auto lost = lostInserts_.find(key); lost != lostInserts_.end()) {
            for (std::size_t i = 0; i + 1 < names.size(); ++i) {
                sets << names[i] + " = EXCLUDED." + names[i];
            }
            for (std::size_t i = 0; i < lost->second.columns.size(); ++i) {
                bound.push_back(lost->second.values[i]);
                unchanged << "stored." + lost->second.columns[i] + " IS NOT DISTINCT FROM $" +
                                 QString::number(bound.size());
            }
        }
        onConflict = " ON CONFLICT (" + keyColumn + ") DO UPDATE SET " + sets.join(", ") +
                     " WHERE " + unchanged.join(" AND ");
    }
    const QString returning = " RETURNING row_no, " + columnList(target);
    // One statement, committed at once; the row comes back as the server now holds it
    // (defaults, conversions), so a later optimistic write compares against that.
    const QString sql = names.empty()
                            ? into + " DEFAULT VALUES" + returning
                            : into + " (" + QStringList(names.begin(), names.end()).join(", ") +
                                  ") VALUES (" + marks.join(", ") + ")" + onConflict + returning;
    const UnitWrite write{[this, key, sent] { lostInserts_.insert_or_assign(key, sent); },
                          [this, key] { lostInserts_.erase(key); }};
    PgResult result = runWrite(sql, bound, target, values, write);
    if (PQntuples(result.get()) != 1) {
        // The row the lost try stored was changed by another since: theirs stays.
        FailRowCannotBeLocated();
    }
    if (!InUnit()) {
        write.settled();
    }
    return ReturnedRow(result.get());
}

std::pair<std::int64_t, std::vector<Value>> PostgresEngine::updateRow(
    const RowTarget& target, std::int64_t rowId, const std::vector<Value>& original,
    const std::vector<int>& changed, const std::vector<Value>& values) const {
    ensureConnected();
    const WrittenRow row{target.table, rowId};
    const auto lost = lostWrites_.find(row);
    const bool retried = lost != lostWrites_.end() && lost->second.size() == values.size();
    QStringList sets;
    std::vector<Value> bound;
    for (std::size_t c = 0; c < values.size(); ++c) {
        // Tried before and the answer lost: a column that try changed and the clerk has put back
        // since is written too.
        const bool changes =
            std::find(changed.begin(), changed.end(), static_cast<int>(c)) != changed.end() ||
            (retried && values[c] != lost->second[c]);
        if (changes) {
            bound.push_back(values[c]);
            sets << column(target.table, target.columns[c]) + " = $" +
                        QString::number(bound.size());
        }
    }
    bound.push_back(rowId);
    const QString number = " WHERE row_no = $" + QString::number(bound.size());
    const std::size_t firstOriginal = bound.size() + 1;
    bound.insert(bound.end(), original.begin(), original.end());
    QString unchanged = " AND " + matchesValues(target, firstOriginal);
    if (retried) {
        // The row holding what the lost try sent is that try done.
        const std::size_t firstSent = bound.size() + 1;
        bound.insert(bound.end(), lost->second.begin(), lost->second.end());
        unchanged = " AND ((" + matchesValues(target, firstOriginal) + ") OR (" +
                    matchesValues(target, firstSent) + "))";
    }
    // The row keeps its number; RETURNING hands it back with the values as stored.
    const QString sql = "UPDATE " + table(target.table) + " SET " + sets.join(", ") + number +
                        unchanged + " RETURNING row_no, " + columnList(target);
    const UnitWrite write{[this, row, values] { lostWrites_.insert_or_assign(row, values); },
                          [this, row] { lostWrites_.erase(row); }};
    PgResult result = runWrite(sql, bound, target, values, write);
    if (PQntuples(result.get()) != 1) {
        FailRowCannotBeLocated();
    }
    if (!InUnit()) {
        write.settled();
    }
    return ReturnedRow(result.get());
}

void PostgresEngine::deleteRow(const RowTarget& target, std::int64_t rowId,
                               const std::vector<Value>& original) const {
    ensureConnected();
    std::vector<Value> bound{rowId};
    bound.insert(bound.end(), original.begin(), original.end());
    const QString sql =
        "DELETE FROM " + table(target.table) + " WHERE row_no = $1 AND " + matchesValues(target, 2);
    const WrittenRow row{target.table, rowId};
    const UnitWrite write{[this, row] { lostWrites_.insert_or_assign(row, std::vector<Value>()); },
                          [this, row] { lostWrites_.erase(row); }};
    PgResult result = runWrite(sql, bound, target, original, write);
    // Tried before and the answer lost: the row gone is this delete done.
    const bool deleted = qstrcmp(PQcmdTuples(result.get()), "1") == 0 ||
                         (lostWrites_.count(row) && !readRow(target, rowId));
    if (!deleted) {
        FailRowCannotBeLocated();
    }
    if (!InUnit()) {
        write.settled();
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
