#pragma once
// Owning handles for SQLite objects: every connection and statement is released by a
// destructor, whatever path the code leaves by.

#include <sqlite3.h>

#include <QByteArray>
#include <QString>
#include <memory>

#include "engine/DatabaseError.h"

struct SqliteCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct SqliteFinalizer {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};

using SqliteDb = std::unique_ptr<sqlite3, SqliteCloser>;
using SqliteStmt = std::unique_ptr<sqlite3_stmt, SqliteFinalizer>;

// SQLite's own text for the last error on a connection.
inline QString SqliteMessage(sqlite3* db) {
    return QString::fromUtf8(sqlite3_errmsg(db));
}

// What an extended result code means to the data layer.
FailureKind SqliteFailureKind(int extendedCode);
// The last error on a connection, told in `message` (SQLite's own text when none is given).
EDatabaseError SqliteError(sqlite3* db, const QString& message = {});

// Rolls a transaction back unless it was committed: a failed write leaves the file as it was.
class TransactionGuard {
  public:
    explicit TransactionGuard(sqlite3* db);  // BEGIN IMMEDIATE (waits for the write lock)
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;
    void commit();

  private:
    sqlite3* db_;
    bool open_ = false;
};
