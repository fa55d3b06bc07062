#pragma once
// The fetched rows of one data set, packed one after another into a single byte arena, so a
// million rows cost little more than their text. Each row is its engine row id followed by
// its cells: a tag byte, then a varint, 8 raw bytes, or a length and UTF-8 bytes.
//
// Rows are addressed by a RowRef that never changes while the store lives; replacing a row
// appends its new packing and leaves the old bytes unused until the data set is reopened.

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/engine/Value.h"

using RowRef = std::uint32_t;

class RowStore {
  public:
    explicit RowStore(int columns = 0) : columns_(columns) {}

    int columns() const { return columns_; }
    std::size_t size() const { return offsets_.size(); }
    std::size_t heldBytes() const {
        return arena_.capacity() + offsets_.capacity() * sizeof(std::uint64_t);
    }

    RowRef add(std::int64_t rowId, const std::vector<Value>& values);
    // Packs the current row of a statement, reading columns [first, first + columns()).
    RowRef addFromStatement(std::int64_t rowId, sqlite3_stmt* stmt, int first);
    void replace(RowRef row, std::int64_t rowId, const std::vector<Value>& values);
    void shrink();  // after a fetch: give back what the arena's growth left unused

    std::int64_t rowId(RowRef row) const;
    Value value(RowRef row, int column) const;
    std::vector<Value> values(RowRef row) const;

  private:
    std::uint64_t beginRow(std::int64_t rowId);
    void appendValue(const Value& v);
    const char* skipCell(const char* p) const;
    Value readCell(const char* p) const;
    const char* cellStart(RowRef row, int column) const;

    int columns_;
    std::string arena_;
    std::vector<std::uint64_t> offsets_;
};
