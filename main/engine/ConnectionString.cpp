/*
 * Cuts the text at semicolons into key=value parts, keeps the provider, data source and mode, and
 * checks them after the loop, so the parts may come in any order. Keys match whatever their case
 * or extra spaces. When a key is repeated, the last one counts.
 */
#include "engine/ConnectionString.h"

#include <QStringList>

#include "engine/DatabaseError.h"

namespace {

const QString kProvider = QStringLiteral("Microsoft.Jet.OLEDB.4.0");

bool ModeTextIsReadOnly(const QString& mode) {
    const QString m = mode.simplified().toLower();
    return m == "read" || m == "share deny write|read";
}

}  // namespace

ConnectionSettings ParseConnectionString(const QString& text, TConnectMode mode) {
    ConnectionSettings settings;
    bool readOnlyText = false;
    for (const QString& part : text.split(';', Qt::SkipEmptyParts)) {
        // The first equals sign divides the part, so a value may contain more of them: Data
        // Source=a=b.mdb gives a=b.mdb.
        const qsizetype eq = part.indexOf('=');
        if (eq < 0) {
            if (part.trimmed().isEmpty()) {
                continue;
            }
            throw EDatabaseError(
                QStringLiteral("Format of the initialization string is not valid"));
        }
        const QString key = part.left(eq).simplified().toLower();
        const QString value = part.mid(eq + 1).trimmed();
        if (key == "provider") {
            settings.provider = value;
        } else if (key == "data source") {
            settings.dataSource = value;
        } else if (key == "mode") {
            readOnlyText = ModeTextIsReadOnly(value);
        }
        // Other keys (Persist Security Info, ...) carry nothing for this engine.
    }
    // A string without a provider fails here too, as its empty value differs from kProvider.
    if (settings.provider.compare(kProvider, Qt::CaseInsensitive) != 0) {
        throw EDatabaseError(
            QStringLiteral("Provider cannot be found. It may not be properly installed"));
    }
    if (settings.dataSource.isEmpty()) {
        throw EDatabaseError(QStringLiteral("unable to open database file"));
    }
    // Either side can ask for read-only and neither can lift it: Mode=ReadWrite with cmRead is
    // read-only.
    settings.readOnly = readOnlyText || mode == TConnectMode::cmRead;
    return settings;
}
