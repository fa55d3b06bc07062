/*
 * Writes rows into an SQLite file under a single transaction. The constructor opens the
 * connection, begins the transaction and runs the schema; tables() then reports what the schema
 * made, inserter() turns column links into a reusable INSERT, and commit() makes the result
 * permanent. Inserters run on the target's connection, so use them before commit() and while the
 * target lives. Errors in the schema or in preparing a statement are thrown, while a refused row
 * comes back as a message, which leaves the caller to decide whether to go on.
 */
#include "importer/SqliteTarget.h"

#include <QFile>

namespace jetimport {

namespace {

// The type held in the variant selects the overload, so each value keeps its storage class. index
// counts from 1, as SQLite's parameters do; the result is SQLite's code.
int Bind(sqlite3_stmt* statement, int index, const SourceValue& value) {
    struct Binder {
        sqlite3_stmt* statement;
        int index;
        int operator()(std::monostate) const { return sqlite3_bind_null(statement, index); }
        int operator()(qint64 number) const { return sqlite3_bind_int64(statement, index, number); }
        int operator()(double number) const {
            return sqlite3_bind_double(statement, index, number);
        }
        int operator()(const QString& text) const {
            // constData() of an empty array is "", never null: empty text stays text.
            const QByteArray utf8 = text.toUtf8();
            // SQLITE_TRANSIENT makes SQLite take its own copy, as utf8 is gone on return. The size
            // is in bytes, not characters: a text of one 樣 is bound with size 3.
            return sqlite3_bind_text64(statement, index, utf8.constData(), utf8.size(),
                                       SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        int operator()(const QByteArray& bytes) const {
            return sqlite3_bind_blob64(statement, index, bytes.constData(), bytes.size(),
                                       SQLITE_TRANSIENT);
        }
    };
    return std::visit(Binder{statement, index}, value);
}

class SqliteRowInserter : public RowInserter {
  public:
    SqliteRowInserter(SqliteStmt statement, std::vector<ColumnLink> links)
        : statement_(std::move(statement)), links_(std::move(links)) {}

    std::optional<QString> insert(const SourceRow& row) override {
        sqlite3_stmt* statement = statement_.get();
        // SQLite refuses to bind to a statement that has been stepped and not reset, so this must
        // come before the loop.
        sqlite3_reset(statement);
        for (size_t i = 0; i < links_.size(); ++i) {
            // Parameter i + 1 takes the value at the link's source index: with links {2, 0} and
            // {0, 1}, parameter 1 gets row[2] and parameter 2 gets row[0].
            if (Bind(statement, static_cast<int>(i) + 1, row.at(links_[i].source)) != SQLITE_OK) {
                return SqliteMessage(sqlite3_db_handle(statement));
            }
        }
        // An INSERT returns no rows, so SQLITE_DONE is its success. By SQLite's default a
        // constraint failure undoes just this statement and leaves the transaction open for
        // further rows.
        if (sqlite3_step(statement) != SQLITE_DONE) {
            return SqliteMessage(sqlite3_db_handle(statement));
        }
        return std::nullopt;
    }

  private:
    SqliteStmt statement_;
    std::vector<ColumnLink> links_;
};

}  // namespace

SqliteTarget::SqliteTarget(const QString& path, const QString& schemaSql) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Stored before the check, so that the handle is closed when the constructor throws.
    db_.reset(raw);
    if (rc != SQLITE_OK) {
        throw ImportError(
            QStringLiteral("cannot create %1: %2")
                .arg(path, raw ? SqliteMessage(raw) : QString::fromUtf8(sqlite3_errstr(rc))));
    }
    // Tables and rows go into one transaction: the file holds all of them or nothing.
    transaction_.emplace(db_.get());
    // The text may hold many statements but must not begin or commit a transaction itself, or the
    // rows would no longer share one with the tables.
    exec(schemaSql);
}

std::vector<TargetTable> SqliteTarget::tables() const {
    std::vector<TargetTable> result;
    SqliteStmt names = prepare(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
        "ESCAPE '\\' ORDER BY rowid"));
    SqliteStmt columns = prepare(QStringLiteral("SELECT name FROM pragma_table_info(?1)"));
    while (sqlite3_step(names.get()) == SQLITE_ROW) {
        TargetTable table;
        table.name =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(names.get(), 0)));
        // The previous table ran this statement to its end; it needs a reset before the next name
        // can be bound.
        sqlite3_reset(columns.get());
        Bind(columns.get(), 1, table.name);
        while (sqlite3_step(columns.get()) == SQLITE_ROW) {
            table.columns << QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 0)));
        }
        result.push_back(table);
    }
    return result;
}

std::unique_ptr<RowInserter> SqliteTarget::inserter(const TargetTable& table,
                                                    const std::vector<ColumnLink>& links) {
    // An INSERT with an empty column list is no valid SQLite; DEFAULT VALUES still adds one new
    // row for each old row.
    if (links.empty()) {
        return std::make_unique<SqliteRowInserter>(
            prepare(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(QuotedName(table.name))),
            links);
    }
    QStringList columns;
    QStringList placeholders;
    // Columns and placeholders follow the order of links, which insert() relies on when it numbers
    // the parameters.
    for (const ColumnLink& link : links) {
        columns << QuotedName(table.columns.at(link.target));
        placeholders << QStringLiteral("?");
    }
    return std::make_unique<SqliteRowInserter>(
        prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(QuotedName(table.name), columns.join(QStringLiteral(", ")),
                         placeholders.join(QStringLiteral(", ")))),
        links);
}

void SqliteTarget::commit() {
    transaction_->commit();
}

void SqliteTarget::exec(const QString& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_.get(), sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        // The message is copied first because sqlite3_exec allocated it and the next line frees
        // it; sqlite3_free accepts null.
        const QString message = error ? QString::fromUtf8(error) : SqliteMessage(db_.get());
        sqlite3_free(error);
        throw ImportError(QStringLiteral("the new file cannot be written: %1").arg(message));
    }
}

SqliteStmt SqliteTarget::prepare(const QString& sql) const {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db_.get(), sql.toUtf8().constData(), -1, &raw, nullptr) != SQLITE_OK) {
        throw ImportError(
            QStringLiteral("the new file cannot be written: %1").arg(SqliteMessage(db_.get())));
    }
    return SqliteStmt(raw);
}

TargetOpener NewFileTarget(const QString& schemaSql) {
    // The text is captured by value, so the opener stays usable after the caller's string is gone.
    // No file is touched until it is called.
    return [schemaSql](const QString& path) {
        return std::make_unique<SqliteTarget>(path, schemaSql);
    };
}

}  // namespace jetimport
