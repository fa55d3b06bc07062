#pragma once
// One run of the converter: checks the request, reads the old database and writes the new one
// in a child process, then puts a new file in place. Either everything is converted or nothing
// changes, on disk or on the server.

#include <QTextStream>
#include <functional>

#include "importer/ImportTarget.h"
#include "importer/SourceDatabase.h"

namespace jetimport {

// Where the rows come from and go to: an old file into a new one, a file onto the office's
// shared database server, or the server's tables into a new file.
enum class Move { FileToFile, FileToServer, ServerToFile };

struct ImportRequest {
    QString oldFile{};  // the file read; for ServerToFile, the server as the report names it
    QString newFile{};  // empty: convert in place, keeping the old file under a new name
    bool dryRun = false;
    Move move = Move::FileToFile;
};

using SourceOpener = std::function<std::unique_ptr<SourceDatabase>(const QString& path)>;
// Opens the target that a run writes: a new file at path, or the server (path unused).
using TargetOpener = std::function<std::unique_ptr<ImportTarget>(const QString& path)>;

// Called after each step that changes the folder, with the step's name: "created" (the
// unfinished new file), "converted", "kept" (the old file's second name), "replaced". Tests
// stop the run there as a kill would.
using StepObserver = std::function<void(const char* step)>;

struct ImportSetup {
    SourceOpener openSource;
    TargetOpener openTarget;
    bool readInChildProcess = true;
    StepObserver afterStep = [](const char*) {};
};

// Reports to out, errors and progress to err; returns 0 when converted (or, for a dry run,
// when the import would succeed), else 1.
int RunImport(const ImportRequest& request, const ImportSetup& setup, QTextStream& out,
              QTextStream& err);

}  // namespace jetimport
