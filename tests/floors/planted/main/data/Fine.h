// A data file that stands on the engine: allowed.
#include "TField.h"
#include "engine/Engine.h"
