/*
 * Reads the schema text from the program's Qt resources afresh on each call; a resource that
 * cannot be opened raises ImportError.
 */
#include "importer/ShippedSchema.h"

#include <QFile>

#include "importer/SourceDatabase.h"

namespace jetimport {

QString ShippedSchema() {
    QFile file(QStringLiteral(":/db/schema.sql"));
    if (!file.open(QIODevice::ReadOnly)) {
        throw ImportError(QStringLiteral("the schema is missing from this program"));
    }
    return QString::fromUtf8(file.readAll());
}

}  // namespace jetimport
