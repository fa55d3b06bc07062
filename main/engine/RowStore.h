#pragma once
// The fetched rows of one data set, packed one after another into large byte blocks, so a
// million rows cost little more than their text. Each row is its engine row id followed by
// its cells: a tag byte, then a varint, 8 raw bytes, or a length and UTF-8 bytes (a short
// text's length rides in its tag byte). Blocks are
// filled and never moved: a fetch writes each byte once, with no copying as the store grows.
//
// Rows are addressed by a RowRef that never changes while the store lives; replacing a row
// appends its new packing and leaves the old bytes unused until the data set is reopened.
//
// A copy shares the blocks of its original and copies only where its rows start. Bytes once
// written never change and each store reads only the rows it packed or copied, so either may
// add or replace rows without the other seeing it (stores that share blocks stay on one
// thread):
//
//   RowStore second = first;        // some 8 bytes a row, however long the rows
//   second.replace(0, id, values);  // first still reads row 0 as it was

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/RowBlockMemory.h"
#include "engine/RowStarts.h"
#include "engine/Value.h"

using RowRef = std::uint32_t;
using RowBlock = std::basic_string<char, std::char_traits<char>, RowBlockAllocator<char>>;

class RowStore {
  public:
    explicit RowStore(int columns = 0) : columns_(columns) {}

    int columns() const { return columns_; }
    std::size_t size() const { return offsets_.size(); }

    RowRef add(std::int64_t rowId, const std::vector<Value>& values);
    // Packs a row cell by cell, as an engine reads its result, with no Value in between:
    //   store.beginRow(7); store.appendText(bytes, size); store.appendNull(); store.endRow();
    void beginRow(std::int64_t rowId);
    void appendNull();
    void appendInteger(std::int64_t v);
    void appendReal(double v);
    void appendText(const char* bytes, std::size_t size);  // as stored: UTF-8 or another encoding
    void appendBlob(const char* bytes, std::size_t size);
    RowRef endRow();
    // Copies a row of another store with the same columns, as it is packed.
    RowRef addPacked(const RowStore& from, RowRef row);
    void replace(RowRef row, std::int64_t rowId, const std::vector<Value>& values);
    void shrink();  // after a fetch: give back what the last block and the index left unused

    std::int64_t rowId(RowRef row) const;
    Value value(RowRef row, int column) const;
    std::vector<Value> values(RowRef row) const;

  private:
    // Where a row starts: its block in the high 32 bits, its offset in that block below.
    std::uint64_t startRow(RowRef row, std::int64_t rowId);
    std::uint64_t reserveRow();  // a block with a row's room left; where the row will start
    void appendValue(const Value& v);
    RowBlock& block() { return *blocks_.back(); }
    const char* skipCell(const char* p) const;
    Value readCell(const char* p) const;
    const char* rowStart(RowRef row) const;
    const char* cellStart(RowRef row, int column) const;

    int columns_;
    std::vector<std::shared_ptr<RowBlock>> blocks_;  // shared with copies of the store
    RowStarts offsets_;
    std::uint64_t building_ = 0;  // where the row being packed cell by cell starts
};
