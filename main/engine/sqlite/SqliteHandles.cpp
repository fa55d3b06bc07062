/*
 * Maps SQLite result codes to the data layer's failure kinds and runs one write transaction as a
 * scope. Both the text and the kind of an error are read from the connection's last error, so an
 * error is built right after the failing call, before another call replaces it.
 */
#include "engine/sqlite/SqliteHandles.h"

#include "engine/DatabaseError.h"

FailureKind SqliteFailureKind(int extendedCode) {
    switch (extendedCode) {
        case SQLITE_CONSTRAINT_UNIQUE:
        case SQLITE_CONSTRAINT_PRIMARYKEY:
            return FailureKind::DuplicateKey;
        case SQLITE_CONSTRAINT_NOTNULL:
        case SQLITE_CONSTRAINT_CHECK:
        case SQLITE_CONSTRAINT_DATATYPE:
            return FailureKind::BadValue;
        default:
            break;
    }
    // The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT, 517, masks to 5,
    // SQLITE_BUSY.
    switch (extendedCode & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return FailureKind::Busy;
        case SQLITE_CANTOPEN:
            return FailureKind::NotFound;
        case SQLITE_PERM:
        case SQLITE_AUTH:
        case SQLITE_READONLY:
            return FailureKind::NoRight;
        case SQLITE_MISMATCH:
        case SQLITE_TOOBIG:
        case SQLITE_RANGE:
            return FailureKind::BadValue;
        default:
            return FailureKind::Other;
    }
}

EDatabaseError SqliteError(sqlite3* db, const QString& message) {
    return EDatabaseError(message.isEmpty() ? SqliteMessage(db) : message,
                          SqliteFailureKind(sqlite3_extended_errcode(db)));
}

TransactionGuard::TransactionGuard(sqlite3* db) : db_(db) {
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        throw SqliteError(db_);
    }
    open_ = true;
}

TransactionGuard::~TransactionGuard() {
    if (open_) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

void TransactionGuard::commit() {
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        throw SqliteError(db_);
    }
    // Cleared only once COMMIT has succeeded; after a failed one the destructor still rolls back.
    open_ = false;
}
