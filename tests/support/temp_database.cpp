#include "support/temp_database.h"

#include <sqlite3.h>

#include <QFile>
#include <memory>
#include <stdexcept>

namespace testsupport {

void RunSqlScript(const QString& dbPath, const QString& sql) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open(QFile::encodeName(dbPath).constData(), &raw);
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(raw, &sqlite3_close);
    if (rc != SQLITE_OK) {
        throw std::runtime_error(sqlite3_errmsg(raw));
    }
    char* error = nullptr;
    if (sqlite3_exec(db.get(), sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error(message);
    }
}

QString ReadTextFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("cannot read " + path.toStdString());
    }
    return QString::fromUtf8(file.readAll());
}

TempWorkDir::TempWorkDir() : previous_(QDir::currentPath()) {
    if (!dir_.isValid() || !QDir::setCurrent(dir_.path())) {
        throw std::runtime_error("cannot enter a temporary folder");
    }
}

TempWorkDir::~TempWorkDir() { QDir::setCurrent(previous_); }

QString TempWorkDir::createDataMdb(bool withSamples) const {
    const QString path = filePath("data.mdb");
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
