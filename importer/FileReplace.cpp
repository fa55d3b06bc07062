#include "importer/FileReplace.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <cerrno>

#include "importer/PosixPath.h"
#include "importer/SourceDatabase.h"
#include "importer/TempFileBeside.h"

namespace jetimport {

namespace {

// 0 or the errno of the failure; EEXIST when to exists.
int TryRenameNoReplace(const QString& from, const QString& to) {
    if (renameat2(AT_FDCWD, NativePath(from).constData(), AT_FDCWD, NativePath(to).constData(),
                  RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return errno;
    }
    // A file system without the atomic form: a hard link also refuses an existing name.
    if (link(NativePath(from).constData(), NativePath(to).constData()) != 0) {
        return errno;
    }
    unlink(NativePath(from).constData());
    return 0;
}

// The errors by which a file system says it has no hard links (FAT, some network shares).
bool NoHardLinks(int error) {
    return error == EPERM || error == EOPNOTSUPP || error == ENOSYS || error == EMLINK ||
           error == EXDEV;
}

// 0, or the errno of a link that failed; EEXIST when kept exists.
int TryKeep(const QString& path, const QString& kept) {
    if (link(NativePath(path).constData(), NativePath(kept).constData()) == 0) {
        return 0;
    }
    if (!NoHardLinks(errno)) {
        return errno;
    }
    TempFileBeside copy(path, QStringLiteral("keep"));
    QFile::remove(copy.path());
    if (!QFile::copy(path, copy.path())) {
        throw ImportError(QStringLiteral("cannot copy %1 to %2").arg(path, copy.path()));
    }
    CopyModeAndOwner(path, copy.path());
    SyncFile(copy.path());
    const int error = TryRenameNoReplace(copy.path(), kept);
    if (error == 0) {
        copy.release();
    }
    return error;
}

QString KeptName(const QString& path, int attempt) {
    QString kept = path + QStringLiteral(".jet");
    if (attempt > 0) {
        kept += QStringLiteral(".%1").arg(attempt);
    }
    return kept;
}

void SyncDescriptorOf(const QString& path, int flags) {
    const int fd = open(NativePath(path).constData(), flags | O_CLOEXEC);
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

void RenameNoReplace(const QString& from, const QString& to) {
    if (const int error = TryRenameNoReplace(from, to)) {
        throw ImportError(
            QStringLiteral("cannot rename %1 to %2: %3").arg(from, to, SystemError(error)));
    }
}

void ReplaceFile(const QString& from, const QString& to) {
    if (rename(NativePath(from).constData(), NativePath(to).constData()) != 0) {
        throw ImportError(
            QStringLiteral("cannot rename %1 to %2: %3").arg(from, to, SystemError(errno)));
    }
}

QString KeepUnderNewName(const QString& path) {
    for (int attempt = 0;; ++attempt) {
        const QString kept = KeptName(path, attempt);
        const int error = TryKeep(path, kept);
        if (error == 0) {
            return kept;
        }
        if (error != EEXIST) {
            throw ImportError(
                QStringLiteral("cannot keep %1 as %2: %3").arg(path, kept, SystemError(error)));
        }
    }
}

void CopyModeAndOwner(const QString& model, const QString& path) {
    struct stat old {};
    if (stat(NativePath(model).constData(), &old) != 0) {
        throw ImportError(
            QStringLiteral("cannot read the permissions of %1: %2").arg(model, SystemError(errno)));
    }
    const QByteArray native = NativePath(path);
    // The owner first: changing it clears set-id bits. Only root may give a file away; anyone
    // may hand it to a group they belong to. Where neither is allowed the new file stays ours.
    if (chown(native.constData(), old.st_uid, old.st_gid) != 0) {
        [[maybe_unused]] const int ignored = chown(native.constData(), uid_t(-1), old.st_gid);
    }
    if (chmod(native.constData(), old.st_mode & 07777) != 0) {
        throw ImportError(
            QStringLiteral("cannot set the permissions of %1: %2").arg(path, SystemError(errno)));
    }
}

void SyncFile(const QString& path) {
    SyncDescriptorOf(path, O_RDONLY);
}

void SyncFolderOf(const QString& path) {
    SyncDescriptorOf(QFileInfo(path).absolutePath(), O_RDONLY | O_DIRECTORY);
}

}  // namespace jetimport
