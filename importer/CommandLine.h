#pragma once
// JetImport [--dry-run] <old-file> [<new-file>], JetImport --to-server [--dry-run] <file>,
// JetImport --from-server <new-file>

#include <QStringList>

#include "importer/ImportJob.h"

namespace jetimport {

struct CommandLine {
    ImportRequest request;
    bool showHelp = false;
    QString error;  // set when the arguments make no sense
};

// args: the arguments after the program name.
CommandLine ParseCommandLine(const QStringList& args);
QString UsageText();

}  // namespace jetimport
