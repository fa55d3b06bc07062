#pragma once
// The database engine behind every connection: one SQLite file opened read-write without
// create. Runs text commands with bound parameters and returns every row with each column's
// description; writes one row at a time, each in its own transaction, at once.
//
// Writes are optimistic: an update or delete names the row by its engine row id *and* by every
// value it had when fetched, so a row that another connection changed or deleted since is not
// found, and the write is refused instead of overwriting the other change:
//
//   UPDATE "customer" SET "tel1" = ? WHERE _rowid_ = ? AND "cust_no" IS ? AND "tel1" IS ? ...
//   -> no row changed -> "Row cannot be located for updating. ..."

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "data/engine/ColumnInfo.h"
#include "data/engine/ConnectionString.h"
#include "data/engine/RowStore.h"
#include "data/engine/SqliteHandles.h"
#include "data/engine/Value.h"

using Parameters = std::vector<std::pair<QString, Value>>;  // (":name", value)

struct FetchResult {
    std::vector<ColumnInfo> columns;
    RowStore rows;
    QString table;  // the one table every column comes from, when rows can be written back
};

// Where a fetched row is written back: its table and the columns of the fetch, by their
// names in that table.
struct RowTarget {
    QString table;
    std::vector<QString> columns;
};

extern const char* const kRowCannotBeLocated;

class SqliteEngine {
  public:
    // Opens the file named by the settings; throws EDatabaseError with SQLite's text.
    static std::unique_ptr<SqliteEngine> Open(const ConnectionSettings& settings);

    bool readOnly() const;
    FetchResult fetch(const QString& sql, const Parameters& parameters) const;

    // Adds a row with the given columns; returns the stored row as the file now holds it.
    std::pair<std::int64_t, std::vector<Value>> insertRow(const RowTarget& target,
                                                          const std::vector<int>& given,
                                                          const std::vector<Value>& values) const;
    // Changes the given columns of a row that still holds its original values; returns the
    // row as the file now holds it.
    std::vector<Value> updateRow(const RowTarget& target, std::int64_t rowId,
                                 const std::vector<Value>& original,
                                 const std::vector<int>& changed,
                                 const std::vector<Value>& values) const;
    void deleteRow(const RowTarget& target, std::int64_t rowId,
                   const std::vector<Value>& original) const;
    // The row's current values, or nothing when it is gone.
    std::optional<std::vector<Value>> readRow(const RowTarget& target, std::int64_t rowId) const;
    // Whether a row other than exceptRowId holds these values in these columns (none holds a
    // missing value).
    bool holdsKey(const QString& table, const std::vector<QString>& columns,
                  const std::vector<Value>& values, std::optional<std::int64_t> exceptRowId) const;

  private:
    SqliteEngine(SqliteDb db, QString path) : db_(std::move(db)), path_(std::move(path)) {}
    SqliteStmt prepare(const QString& sql) const;
    void bind(sqlite3_stmt* stmt, int index, const Value& value) const;
    void stepWrite(sqlite3_stmt* stmt, const RowTarget& target,
                   const std::vector<Value>& values) const;
    TransactionGuard beginWrite() const;
    void commit(TransactionGuard& transaction) const;
    [[noreturn]] void fail() const;
    [[noreturn]] void failWrite(const RowTarget& target, const std::vector<Value>& values) const;

    SqliteDb db_;
    QString path_;  // the file, for messages
};
