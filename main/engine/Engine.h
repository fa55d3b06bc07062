#pragma once
// What the data sets see of the database engine behind a connection: plain values in and out,
// never the engine's own types. An engine runs text commands with bound parameters and returns
// every row with each column's description; it writes one row at a time, each in its own
// transaction, at once, unless a WriteUnit gathers several writes into one.
//
// Writes are optimistic: an update or delete names the row by its engine row id *and* by every
// value it had when fetched, so a row that another connection changed or deleted since is not
// found, and the write is refused instead of overwriting the other change:
//
//   engine->updateRow({"customer", {"cust_no", "tel1"}}, 7, {"S001", "123"}, {1}, {"S001", "9"});
//   -> the row changed meanwhile -> EDatabaseError(kRowCannotBeLocated)

#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/ColumnInfo.h"
#include "engine/ConnectionString.h"
#include "engine/RowStore.h"
#include "engine/Value.h"

using Parameters = std::vector<std::pair<QString, Value>>;  // (":name", value)

// The rows of an open fetch not read yet, for a data set that takes its rows as it needs them.
// It packs them into the store it is attached to, which must outlive it (attach it again when
// the store moves); destroying it gives up the rest of the fetch and whatever the fetch held
// of the database.
class RowCursor {
  public:
    virtual ~RowCursor() = default;
    virtual void attach(RowStore* store) = 0;
    // Reads up to `rows` more rows into the store; false once the last row is read.
    virtual bool read(std::size_t rows) = 0;
    // The same, taking only rows that need no waiting for.
    virtual bool readReady(std::size_t rows) { return read(rows); }
    // Offered the whole fetch once its last row is read. An engine may keep it, to hand to a
    // later open of the same fetch while the database holds the same rows; true when it does,
    // and then the rows must never change.
    virtual bool share(const std::shared_ptr<const RowStore>& rows) {
        (void)rows;
        return false;
    }
};

// How long an open waits: until the fetch's first row is read, or for nothing.
enum class OpenWait { ForFirstRow, ForNothing };

struct FetchResult {
    std::vector<ColumnInfo> columns;
    RowStore rows;
    QString table;  // the one table every column comes from, when rows can be written back
    std::unique_ptr<RowCursor> rest;  // the rows still to read, after an open() of a few
    // The rows an earlier open of the same fetch read, the database unchanged since; `rows` is
    // empty then. Shared: never changed.
    std::shared_ptr<const RowStore> readBefore;
};

// Where a fetched row is written back: its table and the columns of the fetch, by their
// names in that table.
struct RowTarget {
    QString table;
    std::vector<QString> columns;
};

extern const char* const kRowCannotBeLocated;
// The refusal of a change or delete whose row another changed or deleted since it was read.
[[noreturn]] void FailRowCannotBeLocated();

// The key of one new row, made when the row is begun and kept until it is stored, whatever is
// typed in between and however often its save is tried. A server stores it with the row, out of
// sight of readers: when the answer to an insert is lost on the way, the save tried again finds
// the row the first try stored and stores nothing twice. Never 0.
using WriteKey = std::int64_t;
WriteKey NewWriteKey();

class WriteUnit;

class DatabaseEngine {
  public:
    virtual ~DatabaseEngine() = default;

    virtual bool readOnly() const = 0;
    virtual FetchResult fetch(const QString& sql, const Parameters& parameters) const = 0;
    // The first `firstRows` rows of a fetch and a cursor on the rest, when more remain; or the
    // rows of an earlier open, shared. Waiting ForFirstRow, the open returns once the fetch's
    // first row is read, or it is known to have none; ForNothing, it waits for none of the
    // fetch's rows (a server is still asked to describe it) and returns with those ready by
    // then, maybe none; the cursor finds the rest. An engine that cannot keep a
    // fetch open reads it whole, as fetch() does.
    virtual FetchResult open(const QString& sql, const Parameters& parameters,
                             std::size_t firstRows, OpenWait wait) const {
        (void)firstRows;
        (void)wait;
        return fetch(sql, parameters);
    }

    // Adds a row with the given columns; returns the stored row as the file now holds it. A row
    // already stored under the same key (an earlier try whose answer was lost) comes back as it
    // is stored, and nothing is added.
    virtual std::pair<std::int64_t, std::vector<Value>> insertRow(const RowTarget& target,
                                                                  const std::vector<int>& given,
                                                                  const std::vector<Value>& values,
                                                                  WriteKey key) const = 0;
    // Changes the given columns of a row that still holds its original values; returns the
    // row's id after the change (both engines keep it; the caller takes whatever comes back)
    // and the row as the database now holds it. After a change or a delete whose answer was
    // lost, trying it again finds it done when it was (the row holds the new values; the row
    // is gone) instead of refusing it as a change made by another.
    virtual std::pair<std::int64_t, std::vector<Value>> updateRow(
        const RowTarget& target, std::int64_t rowId, const std::vector<Value>& original,
        const std::vector<int>& changed, const std::vector<Value>& values) const = 0;
    virtual void deleteRow(const RowTarget& target, std::int64_t rowId,
                           const std::vector<Value>& original) const = 0;
    // The row's current values, or nothing when it is gone.
    virtual std::optional<std::vector<Value>> readRow(const RowTarget& target,
                                                      std::int64_t rowId) const = 0;

  protected:
    // The engine's own transaction, begun by the outermost WriteUnit and ended by it.
    virtual void beginTransaction() const = 0;
    virtual void commitTransaction() const = 0;  // throws; the transaction stays open then
    virtual void rollbackTransaction() const noexcept = 0;
    bool InUnit() const { return unitDepth_ > 0; }

  private:
    friend class WriteUnit;
    mutable int unitDepth_ = 0;
    mutable bool unitGivenUp_ = false;  // an inner unit ended without committing
};

// Writes made while a unit is open are stored together or not at all: a unit that ends
// without commit() (an exception on the way) rolls every one of them back. A unit opened while
// another is open on the same engine joins it, and only the outermost one commits:
//
//   WriteUnit unit(engine);
//   engine.insertRow(lines, ...);    // seen by no other connection yet
//   engine.insertRow(headers, ...);  // refused: the line is rolled back with it
//   unit.commit();
class WriteUnit {
  public:
    explicit WriteUnit(const DatabaseEngine& engine);
    ~WriteUnit();
    WriteUnit(const WriteUnit&) = delete;
    WriteUnit& operator=(const WriteUnit&) = delete;
    void commit();

  private:
    const DatabaseEngine& engine_;
    bool ended_ = false;
};
