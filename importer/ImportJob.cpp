/*
 * Carries out one import: checks the paths, has the rows copied and moves a finished file to its
 * name. Reading and converting form a stage that runs in a child process or directly, while
 * cleaning up and renaming stay in this process. A stage prints its own import errors and hands
 * back a status; those raised outside it reach run(), which ends in fail(). A move to the server
 * and a dry run need no temporary file. A new file gets its final name only after the stage has
 * committed and returned 0.
 */
#include "importer/ImportJob.h"

#include <signal.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include "importer/ChildProcess.h"
#include "importer/Converter.h"
#include "importer/FileReplace.h"
#include "importer/TempFileBeside.h"

namespace jetimport {

namespace {

// Limits only the printed progress; a heartbeat goes out with each progress call, whatever this
// interval.
constexpr qint64 kProgressIntervalMs = 1000;
// A damaged file can make libmdb loop. A healthy read beats far more often: measured on 2
// shared cores, opening a 21 MB file of 200,000 lines took 8 ms to the first beat and the
// gaps between beats (one every 500 rows) stayed under 30 ms. Flushing the new file, which
// may take long on a slow disk, is not watched.
constexpr std::chrono::seconds kStallLimit{5};

using Stage = std::function<int(const Heartbeat&)>;

class Job {
  public:
    Job(const ImportRequest& request, const ImportSetup& setup, QTextStream& out, QTextStream& err)
        : request_(request), setup_(setup), out_(out), err_(err) {}

    int run() {
        try {
            checkPaths();
            // Tested before the dry run, so a trial move to the server also opens the server as
            // its target; convert() then returns before the commit.
            if (request_.move == Move::FileToServer) {
                const Stage stage = [this](const Heartbeat& heartbeat) {
                    return convertInto(QString(), heartbeat);
                };
                return runStage(stage) == 0 ? 0 : fail(QString());
            }
            // The target is SQLite's in-memory database, so the rows can be tried out without a
            // file on disk.
            if (request_.dryRun) {
                return runStage([this](const Heartbeat& heartbeat) {
                    return convertInto(QStringLiteral(":memory:"), heartbeat);
                });
            }
            const QString target = request_.newFile.isEmpty() ? request_.oldFile : request_.newFile;
            removeLeftovers(target);
            // Lives until the end of this block: if the stage fails or something throws, the
            // unfinished file is removed, unless putInPlace() has already released it.
            TempFileBeside temp(target, QStringLiteral("new"));
            setup_.afterStep("created");
            const Stage stage = [&](const Heartbeat& heartbeat) {
                return convertInto(temp.path(), heartbeat);
            };
            if (runStage(stage) != 0) {
                // The stage has printed its import error already, so fail() gets no message and
                // adds only the closing line.
                return fail(QString());
            }
            setup_.afterStep("converted");
            putInPlace(temp);
            return 0;
        } catch (const ImportError& error) {
            return fail(error.message());
        }
    }

  private:
    void checkPaths() const {
        // For ServerToFile oldFile is a description and not a path, so there is nothing to look
        // for on the disk.
        if (request_.move != Move::ServerToFile && !QFileInfo(request_.oldFile).isFile()) {
            throw ImportError(QStringLiteral("%1 does not exist").arg(request_.oldFile));
        }
        // An early answer, before any row is read. The file may still appear during the run, and
        // RenameNoReplace() refuses it then.
        if (!request_.newFile.isEmpty() && QFileInfo::exists(request_.newFile)) {
            throw ImportError(QStringLiteral("%1 exists already; name a file that does not exist")
                                  .arg(request_.newFile));
        }
    }

    // The reading runs in a child process where it can: a crash or an endless loop inside
    // libmdb on a damaged file then ends only the child, and this process still removes the
    // unfinished file.
    int runStage(const Stage& stage) {
        if (!setup_.readInChildProcess) {
            return stage(Heartbeat());
        }
        out_.flush();
        err_.flush();
        const ChildOutcome outcome = RunInChildProcess(stage, kStallLimit);
        // Tested before the signals: a child killed for going quiet was ended by a signal too and
        // would otherwise be reported as crashed.
        if (outcome.stalled) {
            throw ImportError(stalledMessage());
        }
        if (outcome.signal == SIGINT || outcome.signal == SIGQUIT || outcome.signal == SIGTERM ||
            outcome.signal == SIGHUP) {
            throw ImportError(QStringLiteral("stopped before the end"));
        }
        if (outcome.signal != 0) {
            const QString what = request_.move == Move::ServerToFile
                                     ? QStringLiteral("reading from the database server")
                                     : QStringLiteral("reading %1").arg(request_.oldFile);
            throw ImportError(QStringLiteral("%1 crashed (signal %2)%3")
                                  .arg(what)
                                  .arg(outcome.signal)
                                  .arg(request_.move == Move::ServerToFile
                                           ? QString()
                                           : QStringLiteral("; the file is probably damaged")));
        }
        // Whatever the stage changed in the child's memory is lost; only this status, the written
        // data and the printed text remain.
        return outcome.exitCode;
    }

    // A move that waits on the server speaks of the server, not of a damaged file.
    QString stalledMessage() const {
        const qint64 seconds = kStallLimit.count();
        switch (request_.move) {
            case Move::ServerToFile:
                return QStringLiteral(
                           "the database server gave no answer for %1 seconds; check "
                           "that it runs and can be reached, then try again")
                    .arg(seconds);
            case Move::FileToServer:
                return QStringLiteral(
                           "the move got no further for %1 seconds: the database "
                           "server gave no answer, or %2 is damaged")
                    .arg(seconds)
                    .arg(request_.oldFile);
            default:
                return QStringLiteral(
                           "reading %1 got no further for %2 seconds; the file is "
                           "probably damaged")
                    .arg(request_.oldFile)
                    .arg(seconds);
        }
    }

    // Turns an ImportError into a message and a status inside the stage, so the same text appears
    // with and without a child process. The status is 1 unless convert() returns another.
    int convertInto(const QString& targetPath, const Heartbeat& heartbeat) {
        int status = 1;
        try {
            status = convert(targetPath, heartbeat);
        } catch (const ImportError& error) {
            err_ << "JetImport: " << error.message() << Qt::endl;
        }
        // The report's lines end in a plain newline, which does not flush the stream, so they are
        // pushed out before the stage ends.
        out_.flush();
        err_.flush();
        return status;
    }

    int convert(const QString& targetPath, const Heartbeat& heartbeat) {
        const std::unique_ptr<SourceDatabase> source = setup_.openSource(request_.oldFile);
        // Shows that the source is open, so that opening it and the work up to the next beat each
        // get the full stall limit.
        heartbeat();
        out_ << (request_.dryRun ? "Dry run, nothing is written. Reading " : "Reading ")
             << request_.oldFile << " (" << source->description() << ")" << Qt::endl;
        const std::unique_ptr<ImportTarget> target = setup_.openTarget(targetPath);
        QElapsedTimer sinceProgress;
        sinceProgress.start();
        ConversionOptions options;
        options.collectProblems = request_.dryRun;
        options.progress = [&](const QString& table, qint64 done, qint64 total) {
            heartbeat();
            if (sinceProgress.elapsed() >= kProgressIntervalMs) {
                err_ << table << ": " << done << " of " << total << " rows" << Qt::endl;
                sinceProgress.restart();
            }
        };
        const ConversionReport report = ConvertTables(*source, *target, options);
        for (const QString& line : DescribeReport(report, request_.dryRun)) {
            out_ << line << '\n';
        }
        if (request_.dryRun) {
            out_ << "Dry run finished: " << report.rowsCopied() << " rows would be copied, "
                 << report.problems.size() << " problems." << Qt::endl;
            // Leaves without a commit. One refused row is enough for status 1, even though the
            // trial itself ran to its end.
            return report.problems.isEmpty() ? 0 : 1;
        }
        // Must come before commit(): nothing beats while that runs, so a commit of more than 5
        // seconds would get the child killed as stuck.
        heartbeat.stopWatching();
        target->commit();
        if (request_.move == Move::FileToServer) {
            out_ << "Moved " << report.rowsCopied() << " rows of " << request_.oldFile
                 << " onto the server." << Qt::endl;
        }
        return 0;
    }

    // A run that was killed left its unfinished file; it is of no use to anyone.
    void removeLeftovers(const QString& target) {
        for (const QString& name : RemoveStaleTempFiles(target)) {
            err_ << "JetImport: removed " << name << ", left by a run that was stopped" << Qt::endl;
        }
    }

    void putInPlace(TempFileBeside& temp) {
        // Flushed before any rename, so that after a power cut the final name does not stand for
        // contents that never reached the disk.
        SyncFile(temp.path());
        if (!request_.newFile.isEmpty()) {
            RenameNoReplace(temp.path(), request_.newFile);
            // The rename has used up the temporary name, so temp must give up its claim on it.
            temp.release();
            SyncFolderOf(request_.newFile);
            if (request_.move == Move::ServerToFile) {
                out_ << "Copied the tables of " << request_.oldFile << " into " << request_.newFile
                     << '.' << Qt::endl;
            } else {
                out_ << "Converted " << request_.oldFile << " into " << request_.newFile << '.'
                     << Qt::endl;
            }
            return;
        }
        // The old file gets a second name first and the new one then takes its name in one
        // rename: at every moment the name holds a whole database, the old or the new.
        CopyModeAndOwner(request_.oldFile, temp.path());
        // With data.mdb.jet already taken, data.mdb is kept as data.mdb.jet.1.
        const QString kept = KeepUnderNewName(request_.oldFile);
        setup_.afterStep("kept");
        try {
            ReplaceFile(temp.path(), request_.oldFile);
        } catch (const ImportError&) {
            // The old file still has its own name at this point, so dropping the second one leaves
            // the folder as it was.
            QFile::remove(kept);
            throw;
        }
        temp.release();
        setup_.afterStep("replaced");
        SyncFolderOf(request_.oldFile);
        out_ << "Converted " << request_.oldFile << " into the new format; the old file is kept as "
             << kept << '.' << Qt::endl;
    }

    // Returns 1 on each path, so run() can return its result directly. A dry run gets no closing
    // line, as it promised no change.
    int fail(const QString& message) {
        if (!message.isEmpty()) {
            err_ << "JetImport: " << message << Qt::endl;
        }
        if (request_.dryRun) {
            return 1;
        }
        if (request_.move == Move::FileToServer) {
            err_ << "Nothing was written to the server." << Qt::endl;
        } else if (request_.move == Move::ServerToFile) {
            err_ << "Nothing was written; " << request_.newFile << " was not made." << Qt::endl;
        } else {
            err_ << "Nothing was converted; " << request_.oldFile << " is unchanged." << Qt::endl;
        }
        return 1;
    }

    const ImportRequest& request_;
    const ImportSetup& setup_;
    QTextStream& out_;
    QTextStream& err_;
};

}  // namespace

int RunImport(const ImportRequest& request, const ImportSetup& setup, QTextStream& out,
              QTextStream& err) {
    return Job(request, setup, out, err).run();
}

}  // namespace jetimport
