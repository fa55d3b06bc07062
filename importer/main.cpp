// JetImport: converts an old data.mdb into the new format, and moves an office's data onto its
// server and back. See UsageText() for the command line.
#include <QFile>
#include <QTextStream>

#include "engine/ServerConnection.h"
#include "importer/CommandLine.h"
#include "importer/MdbReader.h"
#include "importer/ServerSource.h"
#include "importer/ServerTarget.h"
#include "importer/ShippedSchema.h"
#include "importer/SqliteSource.h"
#include "importer/SqliteTarget.h"

namespace {

// The server the workstation is pointed at; a move to or from the server needs one.
QString ConfiguredServer() {
    if (const std::optional<QString> server = ConfiguredServerConnection()) {
        return *server;
    }
    throw jetimport::ImportError(
        QStringLiteral("no server is named: set %1 (or the workstation's setting %2) to the "
                       "server's connection string, as for Main")
            .arg(QLatin1String(kServerConnectionVariable), QLatin1String(kServerConnectionKey)));
}

jetimport::ImportSetup SetupFor(const jetimport::ImportRequest& request) {
    using namespace jetimport;
    switch (request.move) {
        case Move::FileToServer: {
            const QString server = ConfiguredServer();
            const bool keepGoing = request.dryRun;
            return {.openSource = &OpenAnyDatabaseFile,
                    .openTarget = [server, keepGoing](const QString&) {
                        return OpenServerTarget(server, keepGoing);
                    }};
        }
        case Move::ServerToFile: {
            const QString server = ConfiguredServer();
            return {.openSource = [server](const QString&) { return OpenServerSource(server); },
                    .openTarget = NewFileTarget(ShippedSchema())};
        }
        default:
            return {.openSource = &OpenJetFile, .openTarget = NewFileTarget(ShippedSchema())};
    }
}

}  // namespace

int main(int argc, char** argv) {
    // No QCoreApplication: the reading runs in a forked child, which is only safe while this
    // process has a single thread.
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args;
    for (int i = 1; i < argc; ++i) {
        args << QFile::decodeName(argv[i]);
    }
    const jetimport::CommandLine commandLine = jetimport::ParseCommandLine(args);
    if (commandLine.showHelp) {
        out << jetimport::UsageText();
        return 0;
    }
    if (!commandLine.error.isEmpty()) {
        err << "JetImport: " << commandLine.error << "\n\n" << jetimport::UsageText();
        return 2;
    }
    try {
        return jetimport::RunImport(commandLine.request, SetupFor(commandLine.request), out, err);
    } catch (const jetimport::ImportError& error) {
        err << "JetImport: " << error.message() << Qt::endl;
        return 1;
    }
}
