/*
 * Ties a write transaction to a scope: begun by the constructor, rolled back by the destructor
 * unless commit() succeeded.
 */
#include "data/engine/sqlite/SqliteHandles.h"

#include "data/engine/DatabaseError.h"

TransactionGuard::TransactionGuard(sqlite3* db) : db_(db) {
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        throw EDatabaseError(SqliteMessage(db_));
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
        throw EDatabaseError(SqliteMessage(db_));
    }
    // Not reached when COMMIT fails, so the destructor still rolls back.
    open_ = false;
}
