#pragma once
// What tells one state of a file from another across connections and processes: the change
// counter that every commit raises, and the size and free list beside it, as the file's header
// holds them; SQLite's own page cache trusts the same bytes. There is none for a file in
// write-ahead-log mode, whose commits leave the counter alone.

#include <QString>
#include <array>
#include <optional>

#include "engine/sqlite/SqliteHandles.h"

using FileVersion = std::array<unsigned char, 16>;

// The version of the file a connection reads. Read it under a read lock (a statement stepped to a
// row and not yet ended), so that no commit falls between it and the rows.
std::optional<FileVersion> ReadFileVersion(sqlite3* db);

// The version of the file at `path` as a read starting now finds it, on a connection of its own;
// nothing when the file is being written or cannot be read (a read of its own then waits or
// says why).
std::optional<FileVersion> CurrentFileVersion(const QString& path, int flags);
