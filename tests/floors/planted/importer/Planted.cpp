// A program that reaches the file engine's binding by its main/ path: the check must refuse it.
#include "engine/sqlite/SqliteHandles.h"
