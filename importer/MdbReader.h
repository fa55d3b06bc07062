#pragma once
// Reads a database file of the old desktop engine (Jet 3, Jet 4) with libmdb.

#include <memory>

#include "importer/SourceDatabase.h"

namespace jetimport {

// Opens the file for reading; throws ImportError when it is not such a file or is damaged.
// Text comes out as UTF-8 whatever the environment says: Jet 4 text from its (possibly
// compressed) Unicode, Jet 3 text from the code page recorded in the file. Tables opened from
// the result must not outlive it.
std::unique_ptr<SourceDatabase> OpenJetFile(const QString& path);

}  // namespace jetimport
