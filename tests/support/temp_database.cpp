/*
 * Works on database files through SQLite's C interface and builds the temporary working folder
 * around them. Each SQL helper opens its own connection and closes it before it returns, so none
 * is held between calls. createDataMdb is built from the same helpers: it reads a script as text,
 * then runs it on the file.
 */
#include "support/temp_database.h"

#include <sqlite3.h>

#include <QFile>
#include <memory>
#include <stdexcept>

namespace testsupport {

void RunSqlScript(const QString& dbPath, const QString& sql) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open(QFile::encodeName(dbPath).constData(), &raw);
    // Owned before the check, because SQLite usually hands out a handle even when opening fails,
    // and that handle must be closed too.
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(raw, &sqlite3_close);
    if (rc != SQLITE_OK) {
        throw std::runtime_error(sqlite3_errmsg(raw));
    }
    char* error = nullptr;
    if (sqlite3_exec(db.get(), sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        // Copied first, since sqlite3_free releases the text that error points to.
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error(message);
    }
}

QStringList ReadColumn(const QString& dbPath, const QString& sql) {
    sqlite3* raw = nullptr;
    // Read-only, so a missing file is an error here and is not created as RunSqlScript would.
    const int rc =
        sqlite3_open_v2(QFile::encodeName(dbPath).constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(raw, &sqlite3_close);
    sqlite3_stmt* stmt = nullptr;
    if (rc != SQLITE_OK ||
        sqlite3_prepare_v2(db.get(), sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        throw std::runtime_error(sqlite3_errmsg(raw));
    }
    // Declared after db and so destroyed before it: sqlite3_close refuses to close a connection
    // that still has an unfinalized statement.
    std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> owned(stmt, &sqlite3_finalize);
    QStringList values;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        values << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    }
    return values;
}

QString ReadTextFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("cannot read " + path.toStdString());
    }
    return QString::fromUtf8(file.readAll());
}

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(cannot read)");
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        throw std::runtime_error("cannot write " + path.toStdString());
    }
}

namespace {

// Checks the folder while TempWorkDir's members are being initialised, so a failed one is reported
// with Qt's reason before InFolder tries to enter it.
QString Created(const QTemporaryDir& dir) {
    if (!dir.isValid()) {
        throw std::runtime_error("cannot make a temporary folder: " +
                                 dir.errorString().toStdString());
    }
    return dir.path();
}

}  // namespace

TempWorkDir::TempWorkDir() : in_(Created(dir_)) {}

QString TempWorkDir::createDataMdb(bool withSamples) const {
    const QString path = filePath("data.mdb");
    // The schema goes first, as the sample rows need its tables.
    RunSqlScript(path, ReadTextFile(QUOTE_SCHEMA_SQL));
    if (withSamples) {
        RunSqlScript(path, ReadTextFile(QUOTE_SAMPLE_SQL));
    }
    return path;
}

QString ScreenshotPath(const QString& name) {
    return QDir(QUOTE_SCREENSHOT_DIR).filePath(name);
}

}  // namespace testsupport
