#pragma once
// The new SQLite file being written: created from the schema text, filled inside one
// transaction that is rolled back unless commit() is reached.

#include <memory>
#include <optional>

#include "data/engine/sqlite/SqliteHandles.h"
#include "importer/SourceDatabase.h"
#include "importer/TableMapping.h"

namespace jetimport {

// Adds rows to one table, copying the linked columns of each old row.
class RowInserter {
  public:
    RowInserter(SqliteStmt statement, std::vector<ColumnLink> links);
    // The engine's reason when it refuses the row, nothing when the row was added.
    std::optional<QString> insert(const SourceRow& row);

  private:
    SqliteStmt statement_;
    std::vector<ColumnLink> links_;
};

class SqliteTarget {
  public:
    // path may be ":memory:" for a trial that leaves nothing behind.
    SqliteTarget(const QString& path, const QString& schemaSql);
    SqliteTarget(const SqliteTarget&) = delete;
    SqliteTarget& operator=(const SqliteTarget&) = delete;

    // The tables the schema made, in the order it made them.
    std::vector<TargetTable> tables() const;
    RowInserter inserter(const TargetTable& table, const std::vector<ColumnLink>& links);
    void commit();

  private:
    void exec(const QString& sql);
    SqliteStmt prepare(const QString& sql) const;

    SqliteDb db_;
    std::optional<TransactionGuard> transaction_;  // declared after db_: ends before it
};

}  // namespace jetimport
