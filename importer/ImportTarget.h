#pragma once
// Where converted rows go: a new data.mdb, or the tables of an office's shared database. A
// target takes every row inside one transaction; nothing is kept unless commit() is reached.

#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "importer/SourceDatabase.h"
#include "importer/TableMapping.h"

namespace jetimport {

// Adds rows to one table, copying the linked columns of each old row.
class RowInserter {
  public:
    virtual ~RowInserter() = default;
    // The engine's reason when it refuses the row, nothing when the row was added. A refused
    // row leaves the rows added before it in place.
    virtual std::optional<QString> insert(const SourceRow& row) = 0;
};

class ImportTarget {
  public:
    virtual ~ImportTarget() = default;
    // The target's tables, in the order the schema makes them, with their columns.
    virtual std::vector<TargetTable> tables() const = 0;
    virtual std::unique_ptr<RowInserter> inserter(const TargetTable& table,
                                                  const std::vector<ColumnLink>& links) = 0;
    virtual void commit() = 0;
};

}  // namespace jetimport
