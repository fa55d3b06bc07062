#pragma once
// Values in and out of a SQLite statement, and its failures, shared by the engine and its
// background reads.

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

#include "data/engine/RowStore.h"
#include "data/engine/Value.h"
#include "data/engine/sqlite/SqliteHandles.h"

// Packs the current row of a statement, reading columns [first, first + store.columns()):
// one call into SQLite per cell, the column's value read through its sqlite3_value, which the
// statement's single thread may use until the next step.
void PackCurrentRow(RowStore& store, std::int64_t rowId, sqlite3_stmt* stmt, int first);

// Binds a value to a parameter; returns SQLite's result code.
int BindValue(sqlite3_stmt* stmt, int index, const Value& value);

// A writer holding the file's lock is waited for this long before a read or write gives up.
constexpr int kBusyTimeoutMs = 5000;

// Raises the connection's last error, after a sentence of ours where the clerk can act on it.
[[noreturn]] void FailOnFile(sqlite3* db, const QString& path);

// What tells one state of a file from another across connections and processes: the change
// counter that every commit raises, and the size and free list beside it, as the file's header
// holds them; SQLite's own page cache trusts the same bytes. Read it under a read lock (a
// statement stepped to a row and not yet ended), so no commit falls between it and the rows.
// Nothing for a file in write-ahead-log mode, whose commits leave the counter alone.
using FileVersion = std::array<unsigned char, 16>;
std::optional<FileVersion> ReadFileVersion(sqlite3* db);
