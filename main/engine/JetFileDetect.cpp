/*
 * Compares the first bytes of a file with a marker and two engine names, and words the advice to
 * convert such a file. A file that cannot be opened or is too short also gives false.
 */
#include "engine/JetFileDetect.h"

#include <QFile>

namespace {
// Bytes 0 to 3 hold the page-0 marker, a format name follows from byte 4.
constexpr char kPageZero[] = {0x00, 0x01, 0x00, 0x00};
constexpr int kNameOffset = 4;
constexpr char kJetName[] = "Standard Jet DB";
constexpr char kAceName[] = "Standard ACE DB";
}  // namespace

bool IsJetDatabaseFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    // Either name takes 16 bytes with its zero, so one read of 20 serves both.
    const QByteArray head = file.read(kNameOffset + sizeof kJetName);
    // The marker's length is passed because its first byte is zero and would end a plain C string.
    if (head.size() < qsizetype(kNameOffset + sizeof kJetName) ||
        !head.startsWith(QByteArray(kPageZero, sizeof kPageZero))) {
        return false;
    }
    // The name is stored with its terminating zero.
    const QByteArray name = head.mid(kNameOffset);
    return name == QByteArray(kJetName, sizeof kJetName) ||
           name == QByteArray(kAceName, sizeof kAceName);
}

QString OldFormatMessage(const QString& path) {
    // Quotes keep a path with blanks one argument of the command.
    const QString argument =
        path.contains(QLatin1Char(' ')) ? QLatin1Char('"') + path + QLatin1Char('"') : path;
    return QStringLiteral(
               "%1 is a database file in the old format, which this program cannot open.\n"
               "Convert it with the command: JetImport %2\n"
               "The old file is kept beside the new one.")
        .arg(path, argument);
}
