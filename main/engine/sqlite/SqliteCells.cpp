/*
 * Carries values between SQLite statements and the program's own types, opens connections and
 * turns SQLite's errors into exceptions. Binding returns a result code for the caller to check,
 * while opening and FailOnFile throw. Packing expects a statement that stands on a row.
 */
#include "engine/sqlite/SqliteCells.h"

#include <QFile>

#include "engine/DatabaseError.h"
#include "engine/EngineMessages.h"
#include "engine/sqlite/FileVersion.h"

void PackCurrentRow(RowStore& store, std::int64_t rowId, sqlite3_stmt* stmt, int first) {
    store.beginRow(rowId);
    // With first 1 and three store columns, this reads statement columns 1 to 3.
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
                // The text is asked for before its length: this call may convert the value to
                // UTF-8, and the byte count must be that of the converted text.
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

int BindValue(sqlite3_stmt* stmt, int index, const Value& value) {
    CheckStorable(value);
    // The case numbers follow the order of Value's alternatives, so reordering those would bind
    // values as the wrong type.
    switch (value.index()) {
        case 0:
            return sqlite3_bind_null(stmt, index);
        case 1:
            return sqlite3_bind_int64(stmt, index, std::get<std::int64_t>(value));
        case 2:
            return sqlite3_bind_double(stmt, index, std::get<double>(value));
        case 3: {
            // This buffer dies on return, so SQLITE_TRANSIENT has SQLite take its own copy.
            const QByteArray utf8 = std::get<QString>(value).toUtf8();
            return sqlite3_bind_text64(stmt, index, utf8.constData(), utf8.size(), SQLITE_TRANSIENT,
                                       SQLITE_UTF8);
        }
        case 4: {
            const QByteArray& bytes = std::get<QByteArray>(value);
            return sqlite3_bind_blob64(stmt, index, bytes.constData(), bytes.size(),
                                       SQLITE_TRANSIENT);
        }
        default: {
            // These bytes are bound as text just as they are, with no conversion through QString.
            const QByteArray& bytes = std::get<ForeignText>(value).bytes;
            return sqlite3_bind_text64(stmt, index, bytes.constData(), bytes.size(),
                                       SQLITE_TRANSIENT, SQLITE_UTF8);
        }
    }
}

void PackFetchedRow(RowStore& store, sqlite3_stmt* stmt, int first) {
    // With first 1 the id comes from column 0 and the cells start at column 1; with first 0 there
    // is no id column and the row gets id 0.
    PackCurrentRow(store, first ? sqlite3_column_int64(stmt, 0) : 0, stmt, first);
}

int BindParameters(sqlite3_stmt* stmt, const Parameters& parameters) {
    for (const auto& [name, value] : parameters) {
        const int index = sqlite3_bind_parameter_index(stmt, name.toUtf8().constData());
        // SQLite answers 0 for a name the statement does not use; such a parameter is skipped and
        // is no error.
        if (index > 0) {
            if (const int rc = BindValue(stmt, index, value); rc != SQLITE_OK) {
                return rc;
            }
        }
    }
    return SQLITE_OK;
}

void FailOnFile(sqlite3* db, const QString& path) {
    // Taken before InLogMode uses the connection again, so the message is that of the failed call.
    const QString text = SqliteMessage(db);
    switch (SqliteFailureKind(sqlite3_extended_errcode(db))) {
        case FailureKind::Busy:
            throw SqliteError(db, FileBusyMessage(path, kBusyTimeoutMs, !InLogMode(db), text));
        case FailureKind::NotFound:
            throw SqliteError(db, CannotOpenMessage(path, text));
        default:
            throw SqliteError(db);
    }
}

SqliteDb OpenFile(const QString& path, int flags) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, flags, nullptr);
    // SQLite usually hands out a handle even when opening fails, and it must still be closed;
    // owning it before the check covers the throw below.
    SqliteDb db(raw);
    if (rc != SQLITE_OK) {
        // Without a handle, as when memory runs out, the text comes from the result code alone.
        throw EDatabaseError(CannotOpenMessage(path, raw ? SqliteMessage(raw)
                                                         : QString::fromUtf8(sqlite3_errstr(rc))),
                             FailureKind::NotFound);
    }
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    return db;
}
