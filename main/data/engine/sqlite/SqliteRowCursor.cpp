/*
 * Steps a SQLite statement in batches and packs each row into the attached store. attach() must
 * come before read(), which writes through store_, and it also enters the cursor in OpenReads. The
 * last row, a failed step and destruction all pass through release(), which leaves that list and
 * gives up the statement.
 */
#include "data/engine/sqlite/SqliteRowCursor.h"

#include "data/engine/DatabaseError.h"
#include "data/engine/sqlite/OpenReads.h"

void PackCurrentRow(RowStore& store, std::int64_t rowId, sqlite3_stmt* stmt, int first) {
    store.beginRow(rowId);
    for (int c = first; c < first + store.columns(); ++c) {
        sqlite3_value* cell = sqlite3_column_value(stmt, c);
        switch (sqlite3_value_type(cell)) {
            case SQLITE_NULL:
                store.appendNull();
                break;
            case SQLITE_INTEGER:
                store.appendInteger(sqlite3_value_int64(cell));
                break;
            case SQLITE_FLOAT:
                store.appendReal(sqlite3_value_double(cell));
                break;
            case SQLITE_TEXT: {
                // The text is asked for before its byte count, since this call may convert the
                // value to UTF-8 and so change its length.
                const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(cell));
                store.appendText(text, sqlite3_value_bytes(cell));
                break;
            }
            default: {
                const auto* blob = static_cast<const char*>(sqlite3_value_blob(cell));
                store.appendBlob(blob, sqlite3_value_bytes(cell));
            }
        }
    }
    store.endRow();
}

SqliteRowCursor::SqliteRowCursor(SqliteStmt stmt, int first, QString path, Failure fail)
    : stmt_(std::move(stmt)), first_(first), path_(std::move(path)), fail_(std::move(fail)) {}

SqliteRowCursor::~SqliteRowCursor() {
    release();
}

void SqliteRowCursor::attach(RowStore* store) {
    store_ = store;
    // Attaching again, as when the store moves, only replaces store_; a cursor already listed is
    // not added twice.
    if (stmt_ && !reads_) {
        reads_ = OpenReads::OfApplication();
        if (reads_) {
            reads_->add(path_, this);
        }
    }
}

void SqliteRowCursor::release() {
    if (reads_) {
        reads_->remove(this);
        reads_ = nullptr;
    }
    stmt_.reset();
}

bool SqliteRowCursor::read(std::size_t rows) {
    if (failure_) {
        throw EDatabaseError(*failure_);
    }
    if (!stmt_) {
        return false;
    }
    for (std::size_t n = 0; n < rows; ++n) {
        const int rc = sqlite3_step(stmt_.get());
        if (rc == SQLITE_ROW) {
            PackCurrentRow(*store_, first_ ? sqlite3_column_int64(stmt_.get(), 0) : 0, stmt_.get(),
                           first_);
            continue;
        }
        if (rc != SQLITE_DONE) {
            // Runs before release(), so the message is taken from the connection right after the
            // failed step.
            try {
                fail_();
            } catch (const EDatabaseError& error) {
                failure_ = error.message();
            }
            release();
            throw EDatabaseError(failure_.value_or(QStringLiteral("The file could not be read")));
        }
        release();
        return false;
    }
    // A batch that ends exactly on the last row still gives true: with 256 rows left, read(256)
    // returns true and the next call meets SQLITE_DONE and returns false.
    return true;
}

void SqliteRowCursor::finish() {
    try {
        while (read(4096)) {
        }
    } catch (const EDatabaseError&) {
        // kept: the data set hears of it at its next read
    }
}
