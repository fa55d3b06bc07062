#pragma once
// The small pieces every file operation of the converter shares with the C library.

#include <QFile>
#include <QString>
#include <cstring>

namespace jetimport {

inline QByteArray NativePath(const QString& path) {
    return QFile::encodeName(path);
}

inline QString SystemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

}  // namespace jetimport
