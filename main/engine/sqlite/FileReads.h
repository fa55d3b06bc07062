#pragma once
// What the file connections of one program share: the reads still stepping through a file, which
// every write of the program first reads to their end, and the whole fetches a later open may
// take instead of reading again, and the files open in write-ahead-log mode. The program's
// Databases makes one and hands it to every file
// engine it opens; engines and reads keep it as long as they need it.

#include "engine/sqlite/LogFiles.h"
#include "engine/sqlite/OpenReads.h"
#include "engine/sqlite/SharedReads.h"

struct FileReads {
    OpenReads open;
    SharedReads shared;
    LogFiles logs;
};
