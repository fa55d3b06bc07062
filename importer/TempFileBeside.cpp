/*
 * Creates a run's unfinished file beside its target and clears away those of dead runs. The
 * process number in the name connects the two: the constructor puts it in, and
 * RemoveStaleTempFiles reads it back and spares files whose process still exists.
 */
#include "importer/TempFileBeside.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <climits>

#include "importer/PosixPath.h"
#include "importer/SourceDatabase.h"

namespace jetimport {

namespace {

const QString kJournalSuffix = QStringLiteral("-journal");

QString TempName(const QString& target, qint64 pid, const QString& role) {
    return QStringLiteral("%1.jetimport-%2.%3").arg(target).arg(pid).arg(role);
}

bool ProcessExists(qint64 pid) {
    // Signal 0 is not delivered, just checked; EPERM means the process exists under another user.
    // The range test keeps out 0, which would address a process group, and numbers too large for
    // pid_t.
    return pid > 0 && pid <= INT_MAX && (kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

}  // namespace

TempFileBeside::TempFileBeside(const QString& target, const QString& role)
    : path_(TempName(target, getpid(), role)) {
    // O_EXCL refuses an existing name, so the second attempt is for the case where a leftover had
    // to be removed first.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // 0666: the umask takes off what the user does not give away, as for any new file.
        const int fd =
            open(NativePath(path_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            close(fd);
            return;
        }
        if (errno != EEXIST) {
            break;
        }
        // Only this process makes names with its own number: an earlier run of this process
        // left it.
        QFile::remove(path_);
        QFile::remove(path_ + kJournalSuffix);
    }
    throw ImportError(
        QStringLiteral("cannot create a new file beside %1: %2").arg(target, SystemError(errno)));
}

TempFileBeside::~TempFileBeside() {
    if (!released_) {
        QFile::remove(path_);
        QFile::remove(path_ + kJournalSuffix);
    }
}

QStringList RemoveStaleTempFiles(const QString& target) {
    const QFileInfo info(target);
    // For target data.mdb, the name data.mdb.jetimport-42.new-journal matches and captures 42;
    // escaping keeps the dots literal.
    const QRegularExpression pattern(
        QStringLiteral("^%1\\.jetimport-(\\d+)\\.\\w+(%2)?$")
            .arg(QRegularExpression::escape(info.fileName()), kJournalSuffix));
    QDir folder = info.absoluteDir();
    QStringList removed;
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        const QRegularExpressionMatch match = pattern.match(name);
        if (match.hasMatch() && !ProcessExists(match.captured(1).toLongLong()) &&
            folder.remove(name)) {
            removed << name;
        }
    }
    return removed;
}

}  // namespace jetimport
