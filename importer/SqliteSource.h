#pragma once
// Reads the tables of a data.mdb in the programs' own format, so that an office can move its
// file onto a shared database server.

#include <memory>

#include "importer/SourceDatabase.h"

namespace jetimport {

// Opens the file read-only; throws ImportError when it is no database.
std::unique_ptr<SourceDatabase> OpenSqliteFile(const QString& path);

// A file of the old engine through its reader, any other through OpenSqliteFile.
std::unique_ptr<SourceDatabase> OpenAnyDatabaseFile(const QString& path);

}  // namespace jetimport
