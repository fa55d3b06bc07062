#pragma once
// The rows a data set fetched, in their order, and the subset a master/detail filter lets
// through. The filter is answered from an index of the rows by their link values, built once
// per fetch, so following a master row costs in proportion to that row's details, not to all
// fetched rows.
//
// An open fetch may still be reading: its rows come from the engine's cursor as they are
// needed (has), or a slice at a time (readFor). Whatever needs every row (count, a filter, a
// change of rows) reads the rest first, so it sees the whole fetch as it stood at the open.
//
// Rows typed for a master row that is not stored yet are held here unwritten (hold): they are
// shown like fetched rows and, under a filter, always, whatever its key; they are written with
// their master and then kept as stored rows (keepHeld), or dropped with it (dropHeld).
//
// A fetch read to its end is offered to the engine, which may hand the same rows to a later
// open of the same fetch: then both sets hold one store, and the first change of either copies
// it (cheaply: a copy shares the packed rows, see RowStore.h).

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Engine.h"

class RecordSet {
  public:
    RecordSet() : RecordSet(FetchResult()) {}
    explicit RecordSet(FetchResult fetched);

    const std::vector<ColumnInfo>& columns() const { return columns_; }
    const QString& table() const { return table_; }
    const RowStore& store() const { return *rows_; }

    int count() const;
    bool has(int position) const;  // whether a row stands there, reading as far as it
    int countRead() const;         // reads nothing
    bool complete() const { return !rest_; }
    // Reads more rows for about `budget`; false once every row is read.
    bool readFor(std::chrono::microseconds budget);
    void readAll() const;

    RowRef refAt(int position) const;
    Value value(int position, int column) const { return store().value(refAt(position), column); }
    std::vector<Value> values(int position) const { return store().values(refAt(position)); }

    // Stores a new row and shows it at a position (count() appends).
    void insert(int position, std::int64_t rowId, const std::vector<Value>& values);
    void replace(int position, std::int64_t rowId, const std::vector<Value>& values);
    void remove(int position);
    // Reads every stored row again through `read` (nothing: the row is gone and is dropped);
    // held rows stay as they are.
    void reread(const std::function<std::optional<std::vector<Value>>(std::int64_t)>& read);

    // Rows not written yet, each with the columns it was given a value in, in the rows' order.
    struct HeldRow {
        std::vector<Value> values;
        std::vector<bool> given;
        WriteKey key;
    };
    void hold(int position, const std::vector<Value>& values, std::vector<bool> given,
              WriteKey key);
    bool isHeld(int position) const;
    // A held row changed: its values, and the columns given a value since.
    void changeHeld(int position, const std::vector<Value>& values, const std::vector<int>& given);
    bool holdsRows() const { return !held_.empty(); }
    std::vector<HeldRow> heldRows() const;
    // Every held row takes these values in these columns (its master's key).
    void setHeldColumns(const std::vector<int>& columns, const std::vector<Value>& values);
    // The held rows, in the order heldRows() gave them, are stored now as the engine returned
    // them.
    void keepHeld(const std::vector<std::pair<std::int64_t, std::vector<Value>>>& stored);
    void dropHeld();

    // Shows only the rows whose link columns equal the key (none, when a value of the key is
    // missing). Returns false when that filter was already in force; a key with a missing
    // value is never the one in force.
    bool filter(const std::vector<int>& linkColumns, const std::vector<Value>& key);
    void clearFilter();

  private:
    struct Filter {
        std::vector<int> columns;
        std::optional<std::string> key;  // nothing: a link value is missing, no row matches
        std::vector<RowRef> rows;
    };
    using Index = std::unordered_map<std::string, std::vector<RowRef>>;

    // The rows in their order: until a row is added or removed, the store's own order, kept
    // as a count rather than a list of a million references.
    int allCount() const { return inStoreOrder_ ? storeRows_ : static_cast<int>(all_.size()); }
    RowRef allRef(int position) const {
        return inStoreOrder_ ? static_cast<RowRef>(position) : all_[position];
    }
    void ownOrder();  // the rows' order as a list, before a row is added or removed
    std::optional<std::string> keyOf(RowRef row, const std::vector<int>& columns) const;
    const Index& indexFor(const std::vector<int>& columns);
    int allPositionOf(RowRef row) const;
    std::vector<Value> pick(const std::vector<Value>& values) const;
    void indexInsert(RowRef row, std::optional<RowRef> before);
    // Adds a row to the store and shows it at a position; returns it and the row it now stands
    // before.
    std::pair<RowRef, std::optional<RowRef>> add(int position, std::int64_t rowId,
                                                 const std::vector<Value>& values);
    struct Held {
        RowRef row;
        std::vector<bool> given;
        WriteKey key;
    };
    std::vector<Held>::iterator findHeld(RowRef row);
    bool rowIsHeld(RowRef row) const;
    // Which of the store's rows are held, by RowRef: one pass over the rows asks it of each.
    std::vector<bool> heldMarks() const;
    std::vector<Held> heldInOrder() const;

    bool readMore(std::size_t rows, bool wait) const;
    void showNewRows() const;
    RowStore& own();  // the store, copied first when it is shared

    std::vector<ColumnInfo> columns_;
    QString table_;
    // Reading on (has, count) does not change which rows the set holds, only how many of them
    // are in memory yet: the reading state is mutable.
    mutable std::unique_ptr<RowCursor> rest_;
    mutable std::shared_ptr<const RowStore> rows_;
    // rows_.get() while this set alone holds the store; null once it is shared, and a change
    // copies it first.
    mutable RowStore* own_ = nullptr;
    bool inStoreOrder_ = true;
    mutable int storeRows_ = 0;  // the store's rows shown, while in store order
    mutable std::vector<RowRef> all_;
    std::optional<Filter> filter_;
    std::vector<int> indexColumns_;
    std::optional<Index> index_;  // kept in step with row changes where cheap, else rebuilt
    std::vector<Held> held_;      // rows typed for an unstored master: in no index, never read
};

// The link text of a set of values; nothing when one of them holds no value.
std::optional<std::string> LinkKey(const std::vector<Value>& values);
