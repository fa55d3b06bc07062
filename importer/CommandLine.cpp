#include "importer/CommandLine.h"

namespace jetimport {

CommandLine ParseCommandLine(const QStringList& args) {
    CommandLine result;
    QStringList files;
    bool optionsEnded = false;
    for (const QString& arg : args) {
        if (optionsEnded || !arg.startsWith(QLatin1Char('-')) || arg == QLatin1String("-")) {
            files << arg;
        } else if (arg == QLatin1String("--")) {
            optionsEnded = true;
        } else if (arg == QLatin1String("--dry-run") || arg == QLatin1String("-n")) {
            result.request.dryRun = true;
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            result.showHelp = true;
        } else {
            result.error = QStringLiteral("unknown option %1").arg(arg);
            return result;
        }
    }
    if (result.showHelp) {
        return result;
    }
    if (files.isEmpty() || files.size() > 2) {
        result.error = files.isEmpty() ? QStringLiteral("name the old file to convert")
                                       : QStringLiteral("too many file names");
        return result;
    }
    result.request.oldFile = files.value(0);
    result.request.newFile = files.value(1);
    return result;
}

QString UsageText() {
    return QStringLiteral(
        "Usage: JetImport [--dry-run] <old-file> [<new-file>]\n"
        "Converts a database file of the old desktop engine (Jet 3 or Jet 4) into the format\n"
        "the programs use now: the tables customer, Quomaster and QuoDilate with all their rows.\n"
        "\n"
        "  JetImport data.mdb           converts in place: data.mdb becomes the new file and the\n"
        "                               old one is kept as data.mdb.jet (or .jet.1, ...)\n"
        "  JetImport old.mdb new.mdb    writes new.mdb, which must not exist; old.mdb stays\n"
        "  -n, --dry-run                reads everything and prints, per table, the rows it\n"
        "                               would copy and any problem; writes nothing\n"
        "  -h, --help                   prints this text\n"
        "\n"
        "Nothing changes on disk unless every row is copied. Exit status: 0 converted (a dry\n"
        "run: no problem found), 1 not converted, 2 wrong usage.\n");
}

}  // namespace jetimport
