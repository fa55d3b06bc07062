#pragma once
// What tells one state of a file from another across connections and processes.
//
// A file with a rollback journal: the change counter that every commit raises, and the size and
// free list beside it, as the file's header holds them; SQLite's own page cache trusts the same
// bytes. A file in write-ahead-log mode leaves its header alone as it commits; the log's index
// (the -shm file beside it, which every connection to the file maps) keeps a header whose
// counter every commit raises, beside the log's length and salt. That header is the version of
// what a read sees when it stood still from just before the read began until the read held its
// first row: no commit came between, so the read sees just that state. An index built afresh
// always starts with the same header, whatever the file holds, so the header is a version only
// while the program's own connection keeps the log and its index open (SqliteEngine does, for
// a file it found or put in log mode) and only this program's connections touch the file's
// descriptors: closing any descriptor of the file in the process drops the process's locks, and
// with them what keeps another program's last close from taking the log away. Nothing in the
// program opens data.mdb but SQLite.
//
//   const auto before = LogStateBeforeRead(db);   // the statement prepared, not yet stepped
//   const auto version = ReadFileVersion(db, before);

#include <QString>
#include <array>
#include <optional>

#include "engine/sqlite/SqliteHandles.h"

// The form (1: rollback journal, 2: write-ahead log), then the bytes that hold the version.
using FileVersion = std::array<unsigned char, 49>;
using LogIndexHeader = std::array<unsigned char, 48>;

// Whether the file the connection has open is in write-ahead-log mode.
bool InLogMode(sqlite3* db);

// Just before a read's first step, its statement prepared (which has SQLite map the index): the
// header of the log's index as it stands; nothing for a file with a rollback journal, or while
// the index is not there yet.
std::optional<LogIndexHeader> LogStateBeforeRead(sqlite3* db);

// The version of the file a connection reads. Read it under a read lock (a statement stepped to
// a row and not yet ended), so that no commit falls between it and the rows; in log mode, with
// what LogStateBeforeRead found before that statement's first step.
std::optional<FileVersion> ReadFileVersion(sqlite3* db,
                                           const std::optional<LogIndexHeader>& before);

// Which file a path names: another file renamed or copied over it is another file.
struct FileIdentity {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    bool operator==(const FileIdentity&) const = default;
};
std::optional<FileIdentity> IdentityOf(const QString& path);

// Raises the clerk's sentence for a file that came under its name while the program had another
// file of that name open.
[[noreturn]] void FailReplaced(const QString& path);

// A fresh connection to a file in log mode must open the very file the program's connection
// has: it would take the log and its index by their names, which then belong to another file.
// Raises the clerk's sentence when the path names another file by now.
void RequireSameFile(const QString& path, const FileIdentity& opened);

// The version of the file at `path` as a read starting now finds it, on a connection of its own;
// nothing when the file is being written, cannot be read, is no longer the one `opened` names,
// or is in log mode without the program's connection holding its log (`opened` empty).
std::optional<FileVersion> CurrentFileVersion(const QString& path, int flags,
                                              const std::optional<FileIdentity>& opened);
