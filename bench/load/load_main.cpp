// The load benchmark: many workstations, each a process of its own, on one database of the
// private test server, for a bounded time; first one workstation alone on a database of its
// own, for comparison, then the crowd. Every workstation is this program started again with
// --workstation (LoadWorkstation.h). At the end of each run the driver holds the journals
// against the server's rows (LoadCheck.h) and prints the Posts, the refusals and the time a
// Post took. scripts/run-load-benchmark.sh starts the server and runs it; never part of CI.
//
//   quote_load_bench --server <dir>/connection.env [--seconds 60] [--single-seconds 30]
//                    [--workstations 50] [--shared-rows 5] [--pause-ms 0] [--work <dir>]
//
// Exit status: 0 every check passed, 1 a check failed, 2 the run could not be made.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/ServerConnection.h"
#include "load/LoadCheck.h"
#include "load/LoadJournal.h"
#include "load/LoadWorkstation.h"
#include "support/test_server.h"

namespace {

// ParseOptions overwrites every field, so the defaults that count are the texts given to its
// parser; a change here alone has no effect on a run.
struct Options {
    int seconds = 60;
    int singleSeconds = 30;
    int workstations = 50;
    int sharedRows = 5;
    int pauseMs = 0;
    QString serverFile;
    QString work;
};

// What one run came to: RunCrowd fills it, Report and Compare only read it. The driver's own
// complaints, such as a killed workstation, are put in the journal's errors beside those the
// workstations wrote.
struct RunFigures {
    int workstations = 0;
    int seconds = 0;
    double wallSeconds = 0;
    int sessions = 0;  // the database's sessions while the workstations stood ready
    load::Journal journal;
    load::Verdict verdict;
    QStringList notes;  // what the workstations wrote to standard error
};

// Flushed line by line, so progress shows at once even when the output goes to a file or pipe.
void Print(const QString& text) {
    std::printf("%s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

// Waits for a workstation's "ready"; false when it ended or said nothing in time.
bool WaitForReady(QProcess& station, const QElapsedTimer& since, int limitMs) {
    // Gathered over several reads, because a pipe may deliver the word in pieces.
    QByteArray said;
    while (!said.contains("ready\n")) {
        // The clock is the caller's and runs on from one workstation to the next, so the limit
        // holds for the whole crowd together, not for each.
        const int left = limitMs - static_cast<int>(since.elapsed());
        if (left <= 0 || station.state() == QProcess::NotRunning) {
            return false;
        }
        // Waits at most a second at a time, then looks again at the limit and at whether the
        // process still runs.
        station.waitForReadyRead(std::min(left, 1000));
        said += station.readAllStandardOutput();
    }
    return true;
}

// Leaves out the session that asks, so with the crowd connected the number shows what the
// workstations hold open. An empty answer counts as 0.
int SessionsOn(const testsupport::ServerDatabase& database) {
    return database
        .column(
            "SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
            "AND pid <> pg_backend_pid()")
        .value(0)
        .toInt();
}

// Makes one whole run: stores the shared rows, starts the processes, waits until all are ready,
// sends go, waits for the exits, then reads journals and table for the verdict. The order matters:
// no workstation may search before the shared rows exist, and the table is compared only when
// nobody writes any more. Throws if a workstation doesn't get ready.
RunFigures RunCrowd(const testsupport::TestServer& server, int workstations, int seconds,
                    const Options& options, const QString& folder) {
    const testsupport::ServerDatabase database(server, false);
    QStringList shared;
    for (int row = 1; row <= options.sharedRows; ++row) {
        // Version 0, the initial token in tel1 and an empty fax: the first change of a row then
        // stores version 1 and carries the initial token into fax.
        shared << QStringLiteral("('%1', 'shared', '%2', '0', '')")
                      .arg(load::SharedNumber(row), QLatin1String(load::kInitialToken));
    }
    database.run("INSERT INTO customer (cust_no, cust_name, tel1, tel2, fax) VALUES " +
                 shared.join(", "));
    // Removes the folder with everything in it, so no journal of an earlier run in the same place
    // is read as part of this one. Callers must pass a folder that belongs to the run alone.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Set only in the environment handed to the children; it leads them to this run's database,
    // while the driver's own environment stays as it was.
    environment.insert(QString::fromLatin1(kServerConnectionVariable), database.clerkConnection());
    // Held by pointer because a QProcess can't be copied or moved. Its destructor kills a process
    // still running, so an exception below leaves no workstations behind.
    std::vector<std::unique_ptr<QProcess>> stations;
    QStringList journals;
    for (int w = 1; w <= workstations; ++w) {
        // Workstation 7 is w07. The same form is built again when the journals are read, and the
        // two must stay alike.
        const QString tag = QStringLiteral("w%1").arg(w, 2, 10, QChar('0'));
        journals << folder + '/' + tag + ".journal";
        auto station = std::make_unique<QProcess>();
        station->setProcessEnvironment(environment);
        // The values are passed by position; RunAsWorkstation takes them in this order and expects
        // exactly seven arguments, the switch included.
        station->start(QCoreApplication::applicationFilePath(),
                       {"--workstation", tag, QString::number(w), QString::number(seconds),
                        QString::number(options.sharedRows), QString::number(options.pauseMs),
                        journals.back()});
        stations.push_back(std::move(station));
    }
    // Every one connected and its customers read before the clock starts.
    QElapsedTimer starting;
    // Started once, after the last process: all workstations share the three minutes.
    starting.start();
    for (int w = 0; w < workstations; ++w) {
        if (!WaitForReady(*stations[w], starting, 180000)) {
            load::Journal said;
            load::ReadJournal(journals[w], QStringLiteral("w%1").arg(w + 1), said);
            // One workstation missing makes the run void, so main reports it as a run that could
            // not be made. The text joins what the journal and standard error hold, as either may
            // have the cause.
            throw std::runtime_error(
                QStringLiteral("workstation %1 did not get ready: %2 %3")
                    .arg(w + 1)
                    .arg(said.errors.join("; "),
                         QString::fromUtf8(stations[w]->readAllStandardError()))
                    .toStdString());
        }
    }
    RunFigures figures;
    figures.workstations = workstations;
    figures.seconds = seconds;
    figures.sessions = SessionsOn(database);
    QElapsedTimer wall;
    // Runs from before the first go, so wallSeconds includes handing out the word and the last
    // rounds being finished.
    wall.start();
    for (const auto& station : stations) {
        station->write("go\n");
        // No event loop runs here, and write() only fills a buffer; the wait is what sends the
        // word on its way.
        station->waitForBytesWritten(10000);
    }
    // The run's time plus two minutes for unfinished rounds and closing: 60 s gives 180000 ms,
    // counted for all from the same wall clock.
    const qint64 limitMs = seconds * 1000LL + 120000;
    for (int w = 0; w < workstations; ++w) {
        QProcess& station = *stations[w];
        // Never below 1, because -1 would mean waiting without limit: at 180001 ms of 180000 the
        // difference is exactly that.
        if (!station.waitForFinished(
                static_cast<int>(std::max<qint64>(1, limitMs - wall.elapsed())))) {
            station.kill();
            station.waitForFinished(10000);
            figures.journal.errors << QStringLiteral("w%1: still running at the limit, killed")
                                          .arg(w + 1, 2, 10, QChar('0'));
        } else if (station.exitStatus() != QProcess::NormalExit || station.exitCode() != 0) {
            // A workstation that caught an exception ends with status 1; this keeps its early end
            // visible beside the error in its own journal.
            figures.journal.errors << QStringLiteral("w%1: ended with status %2")
                                          .arg(w + 1, 2, 10, QChar('0'))
                                          .arg(station.exitCode());
        }
        const QString errorOutput = QString::fromUtf8(station.readAllStandardError()).trimmed();
        // Notes are only printed; they don't go into Check and so can't fail a run.
        if (!errorOutput.isEmpty()) {
            figures.notes << QStringLiteral("w%1: ").arg(w + 1, 2, 10, QChar('0')) + errorOutput;
        }
    }
    figures.wallSeconds = static_cast<double>(wall.elapsed()) / 1000.0;
    for (int w = 0; w < workstations; ++w) {
        // All journals go into one, because a shared row's history is spread over the workstations
        // that changed it.
        load::ReadJournal(journals[w], QStringLiteral("w%1").arg(w + 1, 2, 10, QChar('0')),
                          figures.journal);
    }
    std::vector<load::StoredCustomer> stored;
    for (const QStringList& row :
         database.rows("SELECT cust_no, cust_name, tel1, tel2, fax FROM customer")) {
        // The columns of the SELECT must stay in the order in which StoredCustomer takes them.
        stored.push_back({row[0], row[1], row[2], row[3], row[4]});
    }
    figures.verdict = load::Check(figures.journal, stored, options.sharedRows);
    return figures;
}

// Joins the times of stored adds, stored changes and refused changes, since a refusal costs a Post
// as well; Deletes stay out. With 100, 80 and 20 entries it returns 200, unsorted.
std::vector<std::int64_t> PostTimes(const load::Journal& journal) {
    std::vector<std::int64_t> all;
    for (load::Timed kind : {load::Timed::Add, load::Timed::Edit, load::Timed::Refused}) {
        const auto& times = journal.times[static_cast<std::size_t>(kind)];
        all.insert(all.end(), times.begin(), times.end());
    }
    return all;
}

// Three decimals keep every microsecond: 1234 gives 1.234 and 50 gives 0.050.
QString Milliseconds(std::int64_t microseconds) {
    return QString::number(static_cast<double>(microseconds) / 1000.0, 'f', 3);
}

// A negative width aligns left, a positive one right. The widths are those of the heading line in
// Report; change both together.
QString SpreadLine(const QString& what, const load::Spread& spread) {
    return QStringLiteral("    %1 %2 %3 %4 %5")
        .arg(what, -26)
        .arg(Milliseconds(spread.median), 10)
        .arg(Milliseconds(spread.p99), 10)
        .arg(Milliseconds(spread.max), 10)
        .arg(spread.count, 8);
}

// Gives "1 workstation, 30 s" or "50 workstations, 60 s", used as heading in Report and as column
// title in Compare.
QString Title(int workstations, int seconds) {
    return QStringLiteral("%1 workstation%2, %3 s")
        .arg(workstations)
        .arg(workstations == 1 ? "" : "s")
        .arg(seconds);
}

// Prints one run, counting everything from the journal's lists of times. The rate divides by the
// planned seconds, not by the measured wall time, which also holds the wait for the last exit:
// 6000 Posts in a 60 s run print as 100.0. ParseOptions refuses fewer than 1 second, so the
// divisor is never zero.
void Report(const RunFigures& run) {
    const load::Journal& journal = run.journal;
    const auto count = [&](load::Timed kind) {
        return journal.times[static_cast<std::size_t>(kind)].size();
    };
    const std::size_t posts = PostTimes(journal).size();
    Print("== " + Title(run.workstations, run.seconds) + " ==");
    Print(QStringLiteral("  sessions on the database when they stood ready: %1; go to the last "
                         "exit: %2 s")
              .arg(run.sessions)
              .arg(run.wallSeconds, 0, 'f', 1));
    Print(QStringLiteral("  Posts: %1 (%2 a second): new customers %3, shared-row changes stored "
                         "%4, refused %5; Deletes: %6")
              .arg(posts)
              .arg(static_cast<double>(posts) / run.seconds, 0, 'f', 1)
              .arg(count(load::Timed::Add))
              .arg(count(load::Timed::Edit))
              .arg(count(load::Timed::Refused))
              .arg(count(load::Timed::Delete)));
    Print(QStringLiteral("    %1 %2 %3 %4 %5")
              .arg("time in ms", -26)
              .arg("median", 10)
              .arg("99th pct", 10)
              .arg("max", 10)
              .arg("count", 8));
    Print(SpreadLine("every Post", load::SpreadOf(PostTimes(journal))));
    // Each name labels the list of times at its own index, so the names must follow the order of
    // the Timed values.
    const std::array<QString, 4> names{"Post of a new customer", "Post of a change, stored",
                                       "Post of a change, refused", "Delete"};
    for (std::size_t k = 0; k < names.size(); ++k) {
        Print(SpreadLine(names[k], load::SpreadOf(journal.times[k])));
    }
    const load::Verdict& verdict = run.verdict;
    Print(QStringLiteral("  checks against the server: acknowledged writes lost %1, silent "
                         "overwrites %2, writes stored that nobody acknowledged %3, refusals "
                         "without a conflict %4, refused rows not kept as typed %5, other "
                         "errors %6: %7")
              .arg(verdict.lostWrites)
              .arg(verdict.silentOverwrites)
              .arg(verdict.unacknowledgedStored)
              .arg(verdict.unfoundedRefusals)
              .arg(verdict.brokenRefusals)
              .arg(verdict.errors)
              .arg(verdict.passed() ? "passed" : "FAILED"));
    for (const QString& detail : verdict.details) {
        Print("    " + detail);
    }
    // Ten at most, so that a crowd failing together doesn't bury the figures.
    for (const QString& note : run.notes.mid(0, 10)) {
        Print("  standard error of " + note);
    }
}

// The two runs may differ in length, 30 and 60 s by default, so the plain counts don't compare
// directly; the rate and the Post times do.
void Compare(const RunFigures& single, const RunFigures& crowd) {
    Print(QStringLiteral("== comparison, on %1 cores ==").arg(QThread::idealThreadCount()));
    const auto column = [](const RunFigures& run) { return Title(run.workstations, run.seconds); };
    const auto row = [](const QString& what, const QString& a, const QString& b) {
        Print(QStringLiteral("  %1 %2 %3").arg(what, -24).arg(a, 22).arg(b, 22));
    };
    row("", column(single), column(crowd));
    const auto posts = [](const RunFigures& run) { return PostTimes(run.journal).size(); };
    row("Posts", QString::number(posts(single)), QString::number(posts(crowd)));
    row("Posts a second",
        QString::number(static_cast<double>(posts(single)) / single.seconds, 'f', 1),
        QString::number(static_cast<double>(posts(crowd)) / crowd.seconds, 'f', 1));
    const auto refusals = [](const RunFigures& run) {
        return QString::number(
            run.journal.times[static_cast<std::size_t>(load::Timed::Refused)].size());
    };
    row("refusals", refusals(single), refusals(crowd));
    const load::Spread one = load::SpreadOf(PostTimes(single.journal));
    const load::Spread many = load::SpreadOf(PostTimes(crowd.journal));
    row("Post median, ms", Milliseconds(one.median), Milliseconds(many.median));
    row("Post 99th percentile, ms", Milliseconds(one.p99), Milliseconds(many.p99));
}

// args[0] is the switch itself, so the six values start at 1. The driver has checked the numbers
// before it passes them on, and they are not checked again here.
int RunAsWorkstation(const QStringList& args) {
    if (args.size() != 7) {
        std::fprintf(stderr, "--workstation <tag> <number> <seconds> <shared> <pause> <journal>\n");
        return 2;
    }
    load::WorkstationPlan plan;
    plan.tag = args[1];
    plan.number = args[2].toInt();
    plan.seconds = args[3].toInt();
    plan.sharedRows = args[4].toInt();
    plan.pauseMs = args[5].toInt();
    plan.journal = args[6];
    return load::RunWorkstation(plan);
}

// Returns nothing, after printing the help, when a value is out of range. For --help or an unknown
// option, process() ends the program itself. A text that is no number turns into 0, which the
// lower bounds on seconds, workstations and shared rows refuse.
std::optional<Options> ParseOptions(const QCoreApplication& app) {
    QCommandLineParser parser;
    parser.setApplicationDescription("Many workstations on one server, through the data layer.");
    parser.addHelpOption();
    // The environment variable stands in when --server is left out; with neither given the name is
    // empty and the check below refuses it.
    const QCommandLineOption server("server", "The test server's connection.env.", "file",
                                    qEnvironmentVariable("QUOTE_TEST_POSTGRES"));
    const QCommandLineOption seconds("seconds", "How long the crowd runs.", "s", "60");
    const QCommandLineOption single("single-seconds", "How long one workstation runs alone.", "s",
                                    "30");
    const QCommandLineOption workstations("workstations", "How many (1 to 99).", "n", "50");
    const QCommandLineOption shared("shared-rows", "Customer rows every workstation changes.", "n",
                                    "5");
    const QCommandLineOption pause("pause-ms", "The longest pause between two rounds.", "ms", "0");
    const QCommandLineOption work("work", "Where the journals go (a temporary folder if none).",
                                  "dir");
    parser.addOptions({server, seconds, single, workstations, shared, pause, work});
    parser.process(app);
    Options options;
    options.serverFile = parser.value(server);
    options.seconds = parser.value(seconds).toInt();
    options.singleSeconds = parser.value(single).toInt();
    options.workstations = parser.value(workstations).toInt();
    options.sharedRows = parser.value(shared).toInt();
    options.pauseMs = parser.value(pause).toInt();
    options.work = parser.value(work);
    // 99 is the most that the two digits in tags and customer numbers can hold.
    if (options.serverFile.isEmpty() || options.seconds < 1 || options.singleSeconds < 1 ||
        options.workstations < 1 || options.workstations > 99 || options.sharedRows < 1 ||
        options.sharedRows > 99 || options.pauseMs < 0) {
        std::fprintf(stderr, "%s", qPrintable(parser.helpText()));
        return std::nullopt;
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // Must come before ParseOptions, whose parser doesn't know this switch and would end the
    // process. value(0) gives an empty text when there are no arguments.
    if (args.value(0) == "--workstation") {
        return RunAsWorkstation(args);
    }
    const std::optional<Options> options = ParseOptions(app);
    if (!options) {
        return 2;
    }
    try {
        const testsupport::TestServer server = testsupport::ReadTestServer(options->serverFile);
        // Deleted with its journals when the try block ends, so it has to outlive both runs.
        // Journals are kept only in a folder given by --work.
        const QTemporaryDir scratch;
        const QString work = options->work.isEmpty() ? scratch.path() : options->work;
        Print(QStringLiteral("One workstation alone for %1 s, then %2 at once for %3 s ...")
                  .arg(options->singleSeconds)
                  .arg(options->workstations)
                  .arg(options->seconds));
        // Each run has its own subfolder, so clearing the one for the crowd leaves the journals of
        // the single run in place.
        const RunFigures single =
            RunCrowd(server, 1, options->singleSeconds, *options, work + "/single");
        // Printed before the crowd starts, so these figures are out even if the second run can't
        // be made.
        Report(single);
        const RunFigures crowd =
            RunCrowd(server, options->workstations, options->seconds, *options, work + "/crowd");
        Report(crowd);
        Compare(single, crowd);
        const bool passed = single.verdict.passed() && crowd.verdict.passed();
        Print(passed ? "Result: every check passed" : "Result: a check FAILED (see above)");
        return passed ? 0 : 1;
    } catch (const std::exception& e) {
        // Status 2 keeps a run that could not be made apart from one whose checks failed.
        std::fprintf(stderr, "load benchmark: %s\n", e.what());
        return 2;
    }
}
