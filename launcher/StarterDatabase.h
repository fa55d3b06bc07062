#pragma once
// The first start of an installed Main: the user's data folder gets a copy of the starter
// data.mdb once. An existing data.mdb is never replaced, whatever its content.

#include <QString>

namespace launcher {

enum class Placed { AlreadyThere, Copied };

// Creates folder when needed and copies starter into it as data.mdb unless a file of that name
// exists. The copy is made under a temporary name and then given the name by a step that
// refuses an existing file, so that two first starts at once cannot overwrite each other.
// Throws std::runtime_error with a sentence for the clerk.
Placed PlaceStarterDatabase(const QString& starter, const QString& folder);

}  // namespace launcher
