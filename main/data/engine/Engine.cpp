#include "data/engine/Engine.h"

#include "data/engine/ServerConnection.h"
#include "data/engine/postgresql/PostgresEngine.h"
#include "data/engine/sqlite/SqliteEngine.h"

const char* const kRowCannotBeLocated =
    "Row cannot be located for updating. Some values may have been changed since it was last "
    "read.";

// A configured server serves every connection; without one, the file the settings name.
std::unique_ptr<DatabaseEngine> OpenEngine(const ConnectionSettings& settings) {
    if (const std::optional<QString> server = ConfiguredServerConnection()) {
        return PostgresEngine::Open(*server, settings.readOnly);
    }
    return SqliteEngine::Open(settings);
}
