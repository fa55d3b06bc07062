/*
 * Turns the program's arguments into an import request, a call for help or an error text, and
 * holds the usage text. A loop over the arguments sets the options and collects the file names;
 * only then are the names counted against what the chosen move takes, so options may also follow
 * the names. The first thing that makes no sense ends the parsing with its message in error, and
 * the request is then only partly filled.
 */
#include "importer/CommandLine.h"

namespace jetimport {

namespace {

// The files a move names: how many it takes, and what to say when they are missing.
struct FileCount {
    int least;
    int most;
    const char* missing;
};

// Converting takes one name (in place) or two. The moves to and from the server take exactly one,
// since the server is the other end.
FileCount FilesOf(Move move) {
    switch (move) {
        case Move::FileToServer:
            return {1, 1, "name the file to move onto the server"};
        case Move::ServerToFile:
            return {1, 1, "name the new file to copy the server's tables into"};
        default:
            return {1, 2, "name the old file to convert"};
    }
}

}  // namespace

CommandLine ParseCommandLine(const QStringList& args) {
    CommandLine result;
    ImportRequest& request = result.request;
    QStringList files;
    bool optionsEnded = false;
    for (const QString& arg : args) {
        // A lone dash counts as a file name, and after -- so does everything else: "-- -old.mdb"
        // names the file -old.mdb.
        if (optionsEnded || !arg.startsWith(QLatin1Char('-')) || arg == QLatin1String("-")) {
            files << arg;
        } else if (arg == QLatin1String("--")) {
            optionsEnded = true;
        } else if (arg == QLatin1String("--dry-run") || arg == QLatin1String("-n")) {
            request.dryRun = true;
        } else if (arg == QLatin1String("--to-server") && request.move == Move::FileToFile) {
            // The branch needs a move that is still FileToFile, so a second direction, even the
            // same one again, falls through to the error below.
            request.move = Move::FileToServer;
        } else if (arg == QLatin1String("--from-server") && request.move == Move::FileToFile) {
            request.move = Move::ServerToFile;
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            result.showHelp = true;
        } else {
            result.error = arg.endsWith(QLatin1String("-server"))
                               ? QStringLiteral("--to-server and --from-server go one at a time")
                               : QStringLiteral("unknown option %1").arg(arg);
            return result;
        }
    }
    // Help is answered before the names are counted, so --help alone is no error. An unknown
    // option still is, because the loop has returned by then.
    if (result.showHelp) {
        return result;
    }
    const FileCount count = FilesOf(request.move);
    if (files.size() < count.least || files.size() > count.most) {
        result.error = files.isEmpty() ? QString::fromLatin1(count.missing)
                                       : QStringLiteral("too many file names");
        return result;
    }
    if (request.move == Move::ServerToFile && request.dryRun) {
        result.error = QStringLiteral("--dry-run goes with converting or --to-server");
        return result;
    }
    if (request.move == Move::ServerToFile) {
        // No path here: the text stands where a file name would in the messages of the run. The
        // one name given is the file to make.
        request.oldFile = QStringLiteral("the server's database");
        request.newFile = files.value(0);
    } else {
        // value(1) gives an empty string when only one name was given, and an empty newFile asks
        // for conversion in place. With "old.mdb new.mdb" it holds new.mdb.
        request.oldFile = files.value(0);
        request.newFile = files.value(1);
    }
    return result;
}

QString UsageText() {
    return QStringLiteral(
        "Usage: JetImport [--dry-run] <old-file> [<new-file>]\n"
        "       JetImport --to-server [--dry-run] <file>\n"
        "       JetImport --from-server <new-file>\n"
        "Converts a database file of the old desktop engine (Jet 3 or Jet 4) into the format\n"
        "the programs use now: the tables customer, Quomaster and QuoDilate with all their rows.\n"
        "Moves an office's data onto its shared database server, and copies it back.\n"
        "\n"
        "  JetImport data.mdb           converts in place: data.mdb becomes the new file and the\n"
        "                               old one is kept as data.mdb.jet (or .jet.1, ...)\n"
        "  JetImport old.mdb new.mdb    writes new.mdb, which must not exist; old.mdb stays\n"
        "  --to-server data.mdb         copies every row of data.mdb (the new format or the old)\n"
        "                               into the server's empty tables, in one transaction\n"
        "  --from-server backup.mdb     copies the server's three tables into backup.mdb, a new\n"
        "                               file that Main or sqlite3 can open\n"
        "  -n, --dry-run                reads everything and prints, per table, the rows it\n"
        "                               would copy and any problem; writes nothing\n"
        "  -h, --help                   prints this text\n"
        "\n"
        "The server is the one the workstation uses: the libpq connection string in the\n"
        "environment variable QUOTE_DATABASE, or else in the workstation's setting.\n"
        "Nothing changes, on disk or on the server, unless every row is copied. Exit status:\n"
        "0 converted (a dry run: no problem found), 1 not converted, 2 wrong usage.\n");
}

}  // namespace jetimport
