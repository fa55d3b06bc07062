#pragma once
// The rest of a fetch from a SQLite file: its statement, stepped only as rows are wanted. While
// it lives it holds the file's read lock, so it is listed in OpenReads, which has it read to
// the end before any write of this process to the file.
//
//   SqliteRowCursor cursor(std::move(stmt), 1, failOn);  // row ids in column 0, cells after
//   cursor.attach(&store);
//   while (cursor.read(256)) { ... }
//
// A failed step ends the cursor: its message is raised then, and again at every later read,
// so no row is read twice and none is silently missing.

#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "data/engine/Engine.h"
#include "data/engine/sqlite/OpenReads.h"
#include "data/engine/sqlite/SqliteHandles.h"


// Packs the current row of a statement, reading columns [first, first + store.columns()):
// one call into SQLite per cell, the column's value read through its sqlite3_value, which the
// statement's single thread may use until the next step.
void PackCurrentRow(RowStore& store, std::int64_t rowId, sqlite3_stmt* stmt, int first);

class SqliteRowCursor final : public RowCursor {
  public:
    using Failure = std::function<void()>;  // raises the connection's last error in our terms

    SqliteRowCursor(SqliteStmt stmt, int first, QString path, Failure fail);
    ~SqliteRowCursor() override;
    SqliteRowCursor(const SqliteRowCursor&) = delete;
    SqliteRowCursor& operator=(const SqliteRowCursor&) = delete;

    void attach(RowStore* store) override;
    bool read(std::size_t rows) override;
    void finish();  // reads every row left, keeping a failure for the next read()

  private:
    void release();

    SqliteStmt stmt_;
    int first_;  // 1 when each row starts with its row id, else 0
    QString path_;
    Failure fail_;
    RowStore* store_ = nullptr;
    QPointer<OpenReads> reads_;  // the application may end before the data set
    std::optional<QString> failure_;
};
