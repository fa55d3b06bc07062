#pragma once
// The tables of an office's server database as the target of a move: every row goes in
// within one transaction, committed only when all are in. The tables must exist (an
// administrator loads db/postgresql/schema.sql) and be empty, so that a move never mixes two
// offices' rows.

#include <memory>

#include "importer/ImportTarget.h"

namespace jetimport {

// keepGoing: a refused row is noted and the next one tried (a trial run); otherwise the first
// refused row ends the run.
std::unique_ptr<ImportTarget> OpenServerTarget(const QString& connection, bool keepGoing);

}  // namespace jetimport
