// JetImport: converts an old data.mdb into the new format. See UsageText() for the command line.
#include <QFile>
#include <QTextStream>

#include "importer/CommandLine.h"
#include "importer/MdbReader.h"
#include "importer/ShippedSchema.h"
#include "importer/SqliteTarget.h"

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
        const jetimport::ImportSetup setup{
            &jetimport::OpenJetFile, jetimport::NewFileTarget(jetimport::ShippedSchema()), true};
        return jetimport::RunImport(commandLine.request, setup, out, err);
    } catch (const jetimport::ImportError& error) {
        err << "JetImport: " << error.message() << Qt::endl;
        return 1;
    }
}
