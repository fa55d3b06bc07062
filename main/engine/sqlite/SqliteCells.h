#pragma once
// Values in and out of a SQLite statement, and its failures, shared by the engine and its
// background reads.

#include <QString>
#include <cstdint>

#include "engine/Engine.h"
#include "engine/RowStore.h"
#include "engine/Value.h"
#include "engine/sqlite/SqliteHandles.h"

// Packs the current row of a statement, reading columns [first, first + store.columns()):
// one call into SQLite per cell, the column's value read through its sqlite3_value, which the
// statement's single thread may use until the next step.
void PackCurrentRow(RowStore& store, std::int64_t rowId, sqlite3_stmt* stmt, int first);
// The same for a row of a fetch, which carries its row id in column 0 when `first` is 1.
void PackFetchedRow(RowStore& store, sqlite3_stmt* stmt, int first);

// Binds a value to a parameter; returns SQLite's result code.
int BindValue(sqlite3_stmt* stmt, int index, const Value& value);
// Binds each named parameter the statement has; returns SQLite's result code.
int BindParameters(sqlite3_stmt* stmt, const Parameters& parameters);

// A writer holding the file's lock is waited for this long before a read or write gives up.
constexpr int kBusyTimeoutMs = 5000;

// Raises the connection's last error, after a sentence of ours where the clerk can act on it.
[[noreturn]] void FailOnFile(sqlite3* db, const QString& path);

// A statement that reads the file's schema: stepped to its row, it holds the file's read lock.
inline constexpr char kReadSchema[] = "SELECT count(*) FROM sqlite_master";

// A connection to the file with extended result codes and the busy timeout; throws
// EDatabaseError naming the file when it does not open.
SqliteDb OpenFile(const QString& path, int flags);
