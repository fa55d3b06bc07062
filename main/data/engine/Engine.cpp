#include "data/engine/Engine.h"

#include "data/engine/sqlite/SqliteEngine.h"

const char* const kRowCannotBeLocated =
    "Row cannot be located for updating. Some values may have been changed since it was last "
    "read.";

// Every connection string names the one file engine today.
std::unique_ptr<DatabaseEngine> OpenEngine(const ConnectionSettings& settings) {
    return SqliteEngine::Open(settings);
}
