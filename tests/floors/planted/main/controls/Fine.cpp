// A control that stands on the window kit and the data floor: allowed.
#include "data/TField.h"
#include "windowkit/CommandGuard.h"
