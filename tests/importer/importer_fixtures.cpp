/*
 * Plays the old database for the import tests and reads back what a conversion wrote. A FakeSource
 * finds a table by name and opens a FakeCursor on it, which hands out the rows one by one and can
 * fail or hang at a chosen point. On the other side QueryRows reads the finished SQLite file
 * through a connection of its own, and ToStrings turns the rows into lines a test can compare.
 */
#include "importer_fixtures.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <memory>
#include <stdexcept>

#include "sqlite/SqliteHandles.h"
#include "support/temp_database.h"

namespace importertest {

using jetimport::ImportError;
using jetimport::SourceRow;

namespace {

class FakeCursor : public jetimport::SourceTable {
  public:
    explicit FakeCursor(const FakeTable& table) : table_(table) {}
    QStringList columnNames() const override { return table_.columns; }
    qint64 declaredRowCount() const override { return qint64(table_.rows.size()); }
    bool nextRow(SourceRow& row) override {
        // This comes before the check for the end, so a value equal to the number of rows makes
        // the table fail after its last row instead of ending normally.
        if (next_ == table_.damagedAfterRow) {
            throw ImportError(QStringLiteral("test file is damaged: table %1").arg(table_.name));
        }
        // pause() returns after a signal handler has run, and the loop then waits again. As
        // nothing here changes next_, only ending the process gets out of it, so such a table
        // needs a run in a child process.
        while (next_ == table_.stuckAfterRow) {
            pause();
        }
        if (next_ >= int(table_.rows.size())) {
            return false;
        }
        row = table_.rows[next_++];
        return true;
    }

  private:
    // A reference into the tables of the FakeSource, not a copy, so the source has to outlive the
    // cursors it opened.
    const FakeTable& table_;
    int next_ = 0;
};

// SQLite's text and blob pointers hold only until the next step, so both are copied here, with
// their byte length, which keeps zero bytes inside a value. NULL becomes an invalid QVariant.
QVariant ColumnValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER:
            return qlonglong(sqlite3_column_int64(statement, column));
        case SQLITE_FLOAT:
            return sqlite3_column_double(statement, column);
        case SQLITE_TEXT:
            return QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                sqlite3_column_bytes(statement, column));
        case SQLITE_BLOB:
            return QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, column)),
                              sqlite3_column_bytes(statement, column));
        default:
            return QVariant();
    }
}

}  // namespace

QStringList FakeSource::tableNames() const {
    QStringList names;
    for (const FakeTable& table : tables_) {
        names << table.name;
    }
    return names;
}

std::unique_ptr<jetimport::SourceTable> FakeSource::openTable(const QString& name) {
    for (const FakeTable& table : tables_) {
        // The comparison minds the case, so a name has to be passed just as tableNames() gave it.
        // Matching CUSTOMER to customer is left to the converter.
        if (table.name == name) {
            return std::make_unique<FakeCursor>(table);
        }
    }
    throw ImportError(QStringLiteral("no table %1").arg(name));
}

// Only an ImportError counts as a refusal; other exceptions pass through and fail the test. If
// nothing is thrown, the returned text shows that plainly in the failed comparison.
QString RefusalOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const ImportError& error) {
        return error.message();
    }
    return QStringLiteral("(not refused)");
}

QString CopyJetFile(const QString& fileName, const QString& folder) {
    const QString source = QDir(QUOTE_TESTDATA).filePath(QStringLiteral("jet/") + fileName);
    const QString copy = QDir(folder).filePath(fileName);
    // QFile::copy does not overwrite, so copying the same file twice into one folder throws. The
    // copy also takes over the permissions of its source, so it is made writable for the owner.
    if (!QFile::copy(source, copy) ||
        !QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner)) {
        throw std::runtime_error("cannot copy " + source.toStdString());
    }
    return copy;
}

QString SchemaText() {
    return testsupport::ReadTextFile(QUOTE_SCHEMA_SQL);
}

Rows QueryRows(const QString& dbPath, const QString& sql) {
    sqlite3* rawDb = nullptr;
    // Opening read-only means that a missing file is an error here and is not created as an empty
    // database.
    const int rc = sqlite3_open_v2(QFile::encodeName(dbPath).constData(), &rawDb,
                                   SQLITE_OPEN_READONLY, nullptr);
    // SQLite usually gives back a handle even when opening failed. It is owned before rc is looked
    // at, so that it gets closed and can still supply the error message.
    const SqliteDb db(rawDb);
    sqlite3_stmt* rawStatement = nullptr;
    if (rc != SQLITE_OK || sqlite3_prepare_v2(db.get(), sql.toUtf8().constData(), -1, &rawStatement,
                                              nullptr) != SQLITE_OK) {
        throw std::runtime_error(sqlite3_errmsg(db.get()));
    }
    // Declared after db and so destroyed before it: the statement is finalized while its
    // connection is still open.
    const SqliteStmt statement(rawStatement);
    Rows rows;
    while (sqlite3_step(statement.get()) == SQLITE_ROW) {
        std::vector<QVariant> row;
        for (int c = 0; c < sqlite3_column_count(statement.get()); ++c) {
            row.push_back(ColumnValue(statement.get(), c));
        }
        rows.push_back(row);
    }
    return rows;
}

// Each row becomes one string with its values joined by a bar, so S001 and a missing name give
// S001|NULL.
QStringList ToStrings(const Rows& rows) {
    QStringList result;
    for (const auto& row : rows) {
        QStringList values;
        for (const QVariant& value : row) {
            values << (value.isNull() ? QStringLiteral("NULL") : value.toString());
        }
        result << values.join('|');
    }
    return result;
}

// Hidden files are included so that stray ones show up, and sorting by name lets a test compare
// the list with a fixed one. Subfolders are not listed.
QStringList FolderListing(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

}  // namespace importertest
