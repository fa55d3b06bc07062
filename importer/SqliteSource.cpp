/*
 * Serves the tables of an SQLite file row by row through the same interface as any other source.
 * OpenSqliteFile opens the file read-only and probes it; the SqliteFile it returns prepares a
 * statement per opened table, and the SqliteTable that owns this statement steps it forward once.
 * Keep the SqliteFile alive while a table is read, since the statement runs on its connection. A
 * failed open, prepare or row fetch is thrown as ImportError.
 */
#include "importer/SqliteSource.h"

#include <QFile>
#include <QStringDecoder>

#include "engine/JetFileDetect.h"
#include "importer/MdbReader.h"
#include "importer/TableMapping.h"
#include "sqlite/SqliteHandles.h"

namespace jetimport {

namespace {

// SQLite owns the returned buffer and may reuse it at the next step, so the text is copied into a
// QString at once.
QString ColumnText(sqlite3_stmt* statement, int column) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)));
}

class SqliteTable : public SourceTable {
  public:
    SqliteTable(SqliteStmt rows, QStringList columns, qint64 count)
        : rows_(std::move(rows)), columns_(std::move(columns)), count_(count) {}

    QStringList columnNames() const override { return columns_; }
    qint64 declaredRowCount() const override { return count_; }

    bool nextRow(SourceRow& row) override {
        sqlite3_stmt* statement = rows_.get();
        const int rc = sqlite3_step(statement);
        // The caller must stop at false: stepping a finished statement again would start it over
        // from the first row.
        if (rc == SQLITE_DONE) {
            return false;
        }
        if (rc != SQLITE_ROW) {
            throw ImportError(SqliteMessage(sqlite3_db_handle(statement)));
        }
        // Counted before the cells are read, so that an error in the first row names row 1.
        ++rowNumber_;
        // The caller may pass the same vector each time; assign() sets its length and clears the
        // previous row's values.
        row.assign(columns_.size(), std::monostate());
        for (int c = 0; c < static_cast<int>(columns_.size()); ++c) {
            row[c] = Cell(statement, c);
        }
        return true;
    }

  private:
    SourceValue Cell(sqlite3_stmt* statement, int c) const {
        // SQLite types each value, not the column: one column may hold an integer in one row and
        // text in the next, so the type is asked for every cell.
        switch (sqlite3_column_type(statement, c)) {
            case SQLITE_NULL:
                return std::monostate();
            case SQLITE_INTEGER:
                return qint64(sqlite3_column_int64(statement, c));
            case SQLITE_FLOAT:
                return sqlite3_column_double(statement, c);
            case SQLITE_TEXT:
                return Text(statement, c);
            default:
                return QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, c)),
                                  sqlite3_column_bytes(statement, c));
        }
    }

    // Text another program wrote in another encoding cannot be carried over faithfully: it is
    // refused rather than copied with its characters replaced.
    QString Text(sqlite3_stmt* statement, int c) const {
        // The explicit byte count keeps text with an embedded NUL whole.
        const QByteArray bytes(reinterpret_cast<const char*>(sqlite3_column_text(statement, c)),
                               sqlite3_column_bytes(statement, c));
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString text = decoder(bytes);
        if (decoder.hasError()) {
            throw ImportError(QStringLiteral("row %1, column %2: the text is not UTF-8 (written "
                                             "by another program?); correct it first")
                                  .arg(rowNumber_)
                                  .arg(columns_.at(c)));
        }
        return text;
    }

    SqliteStmt rows_;
    QStringList columns_;
    qint64 count_;
    qint64 rowNumber_ = 0;
};

class SqliteFile : public SourceDatabase {
  public:
    explicit SqliteFile(SqliteDb db) : db_(std::move(db)) {}

    QString description() const override { return QStringLiteral("SQLite"); }

    QStringList tableNames() const override {
        QStringList names;
        // An underscore is a wildcard in LIKE, hence the escape: sqlite_sequence is left out, but
        // a table named sqlites stays in.
        SqliteStmt statement = prepare(QStringLiteral(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
            "ESCAPE '\\' ORDER BY rowid"));
        while (sqlite3_step(statement.get()) == SQLITE_ROW) {
            names << ColumnText(statement.get(), 0);
        }
        return names;
    }

    std::unique_ptr<SourceTable> openTable(const QString& name) override {
        SqliteStmt count = prepare("SELECT count(*) FROM " + QuotedName(name));
        // This number is only reported through declaredRowCount(); nextRow() goes by SQLITE_DONE
        // and does not depend on it.
        const qint64 rows =
            sqlite3_step(count.get()) == SQLITE_ROW ? sqlite3_column_int64(count.get(), 0) : 0;
        // Without an ORDER BY, SQLite promises no order; the row key gives the same sequence on
        // every run over an unchanged file.
        SqliteStmt all = prepare("SELECT * FROM " + QuotedName(name) + " ORDER BY _rowid_");
        QStringList columns;
        // The names are known before the first step and stand in result order, so name c belongs
        // to value c of each row.
        for (int c = 0; c < sqlite3_column_count(all.get()); ++c) {
            columns << QString::fromUtf8(sqlite3_column_name(all.get(), c));
        }
        return std::make_unique<SqliteTable>(std::move(all), columns, rows);
    }

  private:
    SqliteStmt prepare(const QString& sql) const {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(db_.get(), sql.toUtf8().constData(), -1, &raw, nullptr) !=
            SQLITE_OK) {
            throw ImportError(SqliteMessage(db_.get()));
        }
        return SqliteStmt(raw);
    }

    SqliteDb db_;
};

}  // namespace

std::unique_ptr<SourceDatabase> OpenSqliteFile(const QString& path) {
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    // A failed open usually still yields a handle that must be closed, so it gets its owner before
    // rc is checked. It is null when SQLite had no memory for it; the message then comes from rc
    // alone.
    SqliteDb db(raw);
    if (rc != SQLITE_OK) {
        throw ImportError(
            QStringLiteral("%1 cannot be opened: %2")
                .arg(path, raw ? SqliteMessage(raw) : QString::fromUtf8(sqlite3_errstr(rc))));
    }
    // SQLite reads lazily: a file that is no database shows here, not at the first table.
    if (sqlite3_exec(db.get(), "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) !=
        SQLITE_OK) {
        throw ImportError(
            QStringLiteral("%1 cannot be read: %2").arg(path, SqliteMessage(db.get())));
    }
    return std::make_unique<SqliteFile>(std::move(db));
}

std::unique_ptr<SourceDatabase> OpenAnyDatabaseFile(const QString& path) {
    // A file not recognised as Jet that is no SQLite database either ends in the error of
    // OpenSqliteFile.
    return IsJetDatabaseFile(path) ? OpenJetFile(path) : OpenSqliteFile(path);
}

}  // namespace jetimport
