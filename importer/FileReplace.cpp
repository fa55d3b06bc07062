#include "importer/FileReplace.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstring>

#include "importer/SourceDatabase.h"

namespace jetimport {

namespace {

QByteArray Native(const QString& path) {
    return QFile::encodeName(path);
}

QString SystemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// 0 or the errno of the failure; EEXIST when to exists.
int TryRenameNoReplace(const QString& from, const QString& to) {
    if (renameat2(AT_FDCWD, Native(from).constData(), AT_FDCWD, Native(to).constData(),
                  RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return errno;
    }
    // A file system without the atomic form: a hard link also refuses an existing name.
    if (link(Native(from).constData(), Native(to).constData()) != 0) {
        return errno;
    }
    unlink(Native(from).constData());
    return 0;
}

void SyncDescriptorOf(const QString& path, int flags) {
    const int fd = open(Native(path).constData(), flags | O_CLOEXEC);
    if (fd < 0) {
        throw ImportError(QStringLiteral("cannot open %1: %2").arg(path, SystemError(errno)));
    }
    const int rc = fsync(fd);
    const int error = errno;
    close(fd);
    if (rc != 0) {
        throw ImportError(QStringLiteral("cannot flush %1: %2").arg(path, SystemError(error)));
    }
}

}  // namespace

TempFileBeside::TempFileBeside(const QString& target) {
    QTemporaryFile file(target + QStringLiteral(".new-XXXXXX"));
    file.setAutoRemove(false);
    if (!file.open()) {
        throw ImportError(QStringLiteral("cannot create a new file beside %1: %2")
                              .arg(target, file.errorString()));
    }
    path_ = file.fileName();
}

TempFileBeside::~TempFileBeside() {
    if (!released_) {
        QFile::remove(path_);
        QFile::remove(path_ + QStringLiteral("-journal"));
    }
}

void RenameNoReplace(const QString& from, const QString& to) {
    if (const int error = TryRenameNoReplace(from, to)) {
        throw ImportError(
            QStringLiteral("cannot rename %1 to %2: %3").arg(from, to, SystemError(error)));
    }
}

QString MoveAside(const QString& path) {
    for (int attempt = 0;; ++attempt) {
        QString kept = path + QStringLiteral(".jet");
        if (attempt > 0) {
            kept += QStringLiteral(".%1").arg(attempt);
        }
        const int error = TryRenameNoReplace(path, kept);
        if (error == 0) {
            return kept;
        }
        if (error != EEXIST) {
            throw ImportError(
                QStringLiteral("cannot rename %1 to %2: %3").arg(path, kept, SystemError(error)));
        }
    }
}

void SyncFile(const QString& path) {
    SyncDescriptorOf(path, O_RDONLY);
}

void SyncFolderOf(const QString& path) {
    SyncDescriptorOf(QFileInfo(path).absolutePath(), O_RDONLY | O_DIRECTORY);
}

}  // namespace jetimport
