#pragma once
// The tables of an office's server database as the source of a copy into a new data.mdb: all
// three read in one snapshot, so the copy is the database as it stood at one moment even while
// clerks go on working.

#include <memory>

#include "importer/SourceDatabase.h"

namespace jetimport {

std::unique_ptr<SourceDatabase> OpenServerSource(const QString& connection);

}  // namespace jetimport
