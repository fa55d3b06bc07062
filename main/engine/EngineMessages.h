#pragma once
// Engine failures that a clerk can cause, told in one sentence that names what and where, so
// that the clerk can act on it. SQLite's own words follow where it gave any.
//
//   "The value 'S001' of column cust_no is already used by another row of table customer;
//    SQLite says: UNIQUE constraint failed: customer.cust_no"

#include <QString>
#include <optional>
#include <vector>

#include "engine/Value.h"

// A value (or values, for a key of several columns) that another row of the table holds.
QString DuplicateValueMessage(const QString& table, const std::vector<QString>& columns,
                              const std::vector<Value>& values);
// The same for a key the engine names by its columns (in any case): those of the written row's
// columns with the row's values; nothing when the key names none of them.
std::optional<QString> DuplicateKeyMessage(const QString& table,
                                           const std::vector<QString>& rowColumns,
                                           const std::vector<Value>& rowValues,
                                           const std::vector<QString>& keyColumns);

// The database file could not be opened: which file, in which folder, and why.
QString CannotOpenMessage(const QString& path, const QString& engineText);

// Another connection held the file's lock for longer than a writer waits: a writer, or, for a
// file with a rollback journal, a reader as well.
QString FileBusyMessage(const QString& path, int waitedMs, bool readersHoldWriters,
                        const QString& engineText);

// The file a path names is no longer the one the window's connection opened.
QString ReplacedFileMessage(const QString& path);

// Appends the engine's own words to a sentence of ours.
QString WithEngineText(const QString& sentence, const QString& engineText);
// The same for a database server's words.
QString WithServerText(const QString& sentence, const QString& serverText);
