#pragma once
// One run of the converter: checks the request, reads the old file and writes the new one in
// a child process, then puts the new file in place. Either everything is converted or nothing
// changes on disk.

#include <QTextStream>
#include <functional>

#include "importer/SourceDatabase.h"

namespace jetimport {

struct ImportRequest {
    QString oldFile;
    QString newFile;  // empty: convert in place, keeping the old file under a new name
    bool dryRun = false;
};

using SourceOpener = std::function<std::unique_ptr<SourceDatabase>(const QString& path)>;

// Called after each step that changes the folder, with the step's name: "created" (the
// unfinished new file), "converted", "kept" (the old file's second name), "replaced". Tests
// stop the run there as a kill would.
using StepObserver = std::function<void(const char* step)>;

struct ImportSetup {
    QString schemaSql;
    SourceOpener openSource;
    bool readInChildProcess = true;
    StepObserver afterStep = [](const char*) {};
};

// Reports to out, errors and progress to err; returns 0 when converted (or, for a dry run,
// when the import would succeed), else 1.
int RunImport(const ImportRequest& request, const ImportSetup& setup, QTextStream& out,
              QTextStream& err);

}  // namespace jetimport
