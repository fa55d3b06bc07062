#pragma once
// The new SQLite file being written: created from the schema text, filled inside one
// transaction that is rolled back unless commit() is reached.

#include <optional>

#include "importer/ImportJob.h"
#include "importer/ImportTarget.h"
#include "sqlite/SqliteHandles.h"

namespace jetimport {

class SqliteTarget : public ImportTarget {
  public:
    // path may be ":memory:" for a trial that leaves nothing behind.
    SqliteTarget(const QString& path, const QString& schemaSql);
    SqliteTarget(const SqliteTarget&) = delete;
    SqliteTarget& operator=(const SqliteTarget&) = delete;

    // The tables the schema made, in the order it made them.
    std::vector<TargetTable> tables() const override;
    std::unique_ptr<RowInserter> inserter(const TargetTable& table,
                                          const std::vector<ColumnLink>& links) override;
    void commit() override;

  private:
    void exec(const QString& sql);
    SqliteStmt prepare(const QString& sql) const;

    SqliteDb db_;
    std::optional<TransactionGuard> transaction_;  // declared after db_: ends before it
};

// Opens a new file from the schema text at the path a run gives.
TargetOpener NewFileTarget(const QString& schemaSql);

}  // namespace jetimport
