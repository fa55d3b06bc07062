/*
 * Builds one-sentence failure texts from table names, cell values and paths, and appends the words
 * of SQLite or a server when there are any. DuplicateKeyMessage picks the key's cells out of a
 * written row and leaves the wording to DuplicateValueMessage. CannotOpenMessage also asks the
 * file system for the cause, at the moment it is called, and like FileBusyMessage ends in
 * WithEngineText.
 */
#include "engine/EngineMessages.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

QString Quoted(const Value& value) {
    return "'" + ValueToText(value) + "'";
}

}  // namespace

QString WithEngineText(const QString& sentence, const QString& engineText) {
    return engineText.isEmpty() ? sentence : sentence + "; SQLite says: " + engineText;
}

QString WithServerText(const QString& sentence, const QString& serverText) {
    return serverText.isEmpty() ? sentence : sentence + "; the server says: " + serverText;
}

QString DuplicateValueMessage(const QString& table, const std::vector<QString>& columns,
                              const std::vector<Value>& values) {
    QStringList shown;
    for (const Value& value : values) {
        shown << Quoted(value);
    }
    const QString names = QStringList(columns.begin(), columns.end()).join(", ");
    // The count of columns, not of values, picks the singular. One arg call fills all three places
    // in a single pass, so a value that itself contains %2 is shown as it is.
    return columns.size() == 1
               ? QStringLiteral(
                     "The value %1 of column %2 is already used by another row of "
                     "table %3")
                     .arg(shown.join(", "), names, table)
               : QStringLiteral(
                     "The values %1 of columns %2 are already used by another row of "
                     "table %3")
                     .arg(shown.join(", "), names, table);
}

std::optional<QString> DuplicateKeyMessage(const QString& table,
                                           const std::vector<QString>& rowColumns,
                                           const std::vector<Value>& rowValues,
                                           const std::vector<QString>& keyColumns) {
    std::vector<QString> columns;
    std::vector<Value> duplicate;
    // The key's order leads, not the row's: key (B, A) on a row with columns a, b, c gives "b, a",
    // in the row's spelling and with the values in the same order. A key column the row lacks is
    // left out.
    for (const QString& name : keyColumns) {
        for (std::size_t c = 0; c < rowColumns.size(); ++c) {
            if (rowColumns[c].compare(name, Qt::CaseInsensitive) == 0) {
                columns.push_back(rowColumns[c]);
                // Needs a value for each row column: the index is not checked.
                duplicate.push_back(rowValues[c]);
            }
        }
    }
    if (columns.empty()) {
        return std::nullopt;
    }
    return DuplicateValueMessage(table, columns, duplicate);
}

QString CannotOpenMessage(const QString& path, const QString& engineText) {
    const QFileInfo file(path);
    const QString where = QStringLiteral("The database file %1 in folder %2 cannot be opened")
                              .arg(file.fileName(), file.absolutePath());
    QString why;
    // Widest cause first, since in a missing folder the file is missing too. When no test applies,
    // why stays empty and only the engine's text can explain the failure.
    if (!file.dir().exists()) {
        why = QStringLiteral(": the folder does not exist");
    } else if (!file.exists()) {
        why = QStringLiteral(": there is no such file");
    } else if (!file.isReadable() || !file.isWritable()) {
        why = QStringLiteral(": this user may not read and write it");
    }
    return WithEngineText(where + why, engineText);
}

QString FileBusyMessage(const QString& path, int waitedMs, bool readersHoldWriters,
                        const QString& engineText) {
    const QFileInfo file(path);
    // In write-ahead-log mode only another writer holds a write back; otherwise a reader does
    // too.
    const QString doing =
        readersHoldWriters ? QStringLiteral("reading or writing") : QStringLiteral("writing to");
    // Whole seconds, rounded down: 2500 ms is told as 2.
    return WithEngineText(
        QStringLiteral("Another workstation or window is %1 the database file %2 in "
                       "folder %3 and did not finish within %4 seconds; try again in a moment")
            .arg(doing, file.fileName(), file.absolutePath())
            .arg(waitedMs / 1000),
        engineText);
}

QString ReplacedFileMessage(const QString& path) {
    const QFileInfo file(path);
    return QStringLiteral(
               "The database file %1 in folder %2 was replaced by another file while "
               "this window had it open; close the window and open it again")
        .arg(file.fileName(), file.absolutePath());
}
