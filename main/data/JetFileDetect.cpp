/*
 * Tells an old-format database by the engine name at byte 4 of its header, and words the
 * conversion message.
 */
#include "data/JetFileDetect.h"

#include <QFile>

bool IsJetDatabaseFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray head = file.read(32);
    return head.mid(4, 15) == "Standard Jet DB" || head.mid(4, 15) == "Standard ACE DB";
}

QString OldFormatMessage(const QString& path) {
    return QStringLiteral("%1 is in the old database format. Convert it with: JetImport %1")
        .arg(path);
}
