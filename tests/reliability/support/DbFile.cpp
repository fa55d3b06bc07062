#include "support/DbFile.h"

#include <sqlite3.h>

#include <QFile>
#include <memory>
#include <stdexcept>

namespace reliability {

namespace {

using Db = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;
using Stmt = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

Db OpenReadWrite(const QString& dbPath) {
    sqlite3* raw = nullptr;
    // No SQLITE_OPEN_CREATE, so a missing file is an error and not a new empty database.
    const int rc = sqlite3_open_v2(QFile::encodeName(dbPath).constData(), &raw,
                                   SQLITE_OPEN_READWRITE, nullptr);
    Db db(raw, &sqlite3_close);
    if (rc != SQLITE_OK) {
        throw std::runtime_error(sqlite3_errmsg(raw));
    }
    sqlite3_busy_timeout(db.get(), 5000);
    return db;
}

}  // namespace

std::vector<QStringList> ReadRows(const QString& dbPath, const QString& sql) {
    Db db = OpenReadWrite(dbPath);
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db.get(), sql.toUtf8().constData(), -1, &raw, nullptr) != SQLITE_OK) {
        throw std::runtime_error(sqlite3_errmsg(db.get()));
    }
    // Declared after db and so finalized before it closes; sqlite3_close refuses a connection that
    // still has statements.
    Stmt stmt(raw, &sqlite3_finalize);
    std::vector<QStringList> rows;
    int rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        QStringList row;
        for (int c = 0; c < sqlite3_column_count(raw); ++c) {
            row << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(raw, c)));
        }
        rows.push_back(row);
    }
    // The loop also ends on an error, such as a lock held past the busy timeout; the rows read so
    // far are then dropped.
    if (rc != SQLITE_DONE) {
        throw std::runtime_error(sqlite3_errmsg(db.get()));
    }
    return rows;
}

QString IntegrityCheck(const QString& dbPath) {
    QStringList findings;
    for (const QStringList& row : ReadRows(dbPath, "PRAGMA integrity_check")) {
        findings << row.value(0);
    }
    return findings.join('\n');
}

}  // namespace reliability
