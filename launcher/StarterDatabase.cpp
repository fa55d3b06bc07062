#include "StarterDatabase.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace launcher {

namespace {

[[noreturn]] void Fail(const QString& sentence) {
    throw std::runtime_error(sentence.toStdString());
}

// 0, or the errno why the name could not be given; EEXIST when target exists.
int GiveNameNoReplace(const QString& from, const QString& to) {
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) ==
        0) {
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return errno;
    }
    // A file system without the atomic rename: a hard link refuses an existing name too.
    return link(source.constData(), target.constData()) == 0 ? 0 : errno;
}

}  // namespace

Placed PlaceStarterDatabase(const QString& starter, const QString& folder) {
    const QString target = QDir(folder).filePath(QStringLiteral("data.mdb"));
    if (QFile::exists(target)) {
        return Placed::AlreadyThere;
    }
    if (!QDir().mkpath(folder)) {
        Fail(QStringLiteral("無法建立資料夾 %1。").arg(folder));
    }
    QTemporaryFile copy(QDir(folder).filePath(QStringLiteral("data.mdb.starter-XXXXXX")));
    QFile source(starter);
    if (!copy.open() || !source.open(QIODevice::ReadOnly) ||
        copy.write(source.readAll()) != source.size() || !copy.flush() ||
        fsync(copy.handle()) != 0) {
        Fail(QStringLiteral("無法把範例資料檔 %1 複製到 %2。").arg(starter, folder));
    }
    // An ordinary new file (0666 less the umask), not the 0600 of a temporary one.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(copy.handle(), 0666 & ~mask);
    const int error = GiveNameNoReplace(copy.fileName(), target);
    if (error == EEXIST) {
        return Placed::AlreadyThere;
    }
    if (error != 0) {
        Fail(QStringLiteral("無法建立 %1：%2")
                 .arg(target, QString::fromLocal8Bit(std::strerror(error))));
    }
    // After a link the temporary name goes with the object; after a rename it is gone already.
    return Placed::Copied;
}

}  // namespace launcher
