// A data file that reaches up to the logic floor: the check must refuse it.
#include "engine/Engine.h"
#include "logic/ClerkPrompts.h"
