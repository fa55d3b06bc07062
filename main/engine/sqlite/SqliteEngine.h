#pragma once
// The engine on one SQLite file, opened read-write without create. Private to the engine: the
// data sets reach it through DatabaseEngine (Engine.h) and never see SQLite's types.

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/sqlite/FileReads.h"
#include "engine/sqlite/FileVersion.h"
#include "engine/sqlite/SqliteHandles.h"

class SqliteEngine : public DatabaseEngine {
  public:
    // Opens the file named by the settings; throws EDatabaseError with SQLite's text. Its reads
    // are listed in, and its whole fetches shared through, the program's `reads`.
    static std::unique_ptr<SqliteEngine> Open(const ConnectionSettings& settings,
                                              std::shared_ptr<FileReads> reads);

    bool readOnly() const override;
    FetchResult fetch(const QString& sql, const Parameters& parameters) const override;
    FetchResult open(const QString& sql, const Parameters& parameters, std::size_t firstRows,
                     OpenWait wait) const override;
    // The key is not kept: the file's answer to a write is never lost on the way.
    std::pair<std::int64_t, std::vector<Value>> insertRow(const RowTarget& target,
                                                          const std::vector<int>& given,
                                                          const std::vector<Value>& values,
                                                          WriteKey key) const override;
    std::pair<std::int64_t, std::vector<Value>> updateRow(
        const RowTarget& target, std::int64_t rowId, const std::vector<Value>& original,
        const std::vector<int>& changed, const std::vector<Value>& values) const override;
    void deleteRow(const RowTarget& target, std::int64_t rowId,
                   const std::vector<Value>& original) const override;
    std::optional<std::vector<Value>> readRow(const RowTarget& target,
                                              std::int64_t rowId) const override;

  private:
    SqliteEngine(SqliteDb db, QString path, int flags, std::shared_ptr<FileReads> reads)
        : db_(std::move(db)),
          path_(std::move(path)),
          fileKey_(FileKey(path_)),
          flags_(flags),
          reads_(std::move(reads)) {}
    // The file's one name, links and ".." resolved, so reads and writes of one file meet.
    static QString FileKey(const QString& path);
    SqliteStmt prepare(const QString& sql) const;
    // The fetch's statement with each row's id in front, or the plain one when its rows cannot
    // be written back (the result's table is cleared then).
    SqliteStmt prepareFetch(const QString& sql, FetchResult& result, int& first) const;
    void bind(sqlite3_stmt* stmt, int index, const Value& value) const;
    void stepWrite(sqlite3_stmt* stmt, const RowTarget& target,
                   const std::vector<Value>& values) const;
    // The rows of an earlier open of the fetch, when the file is as it was then.
    std::shared_ptr<const RowStore> readBefore(const FetchKey& fetch) const;
    // Puts a file opened for writing into write-ahead-log mode, where readers and writers never
    // wait for each other; a file that cannot be switched now keeps its rollback journal.
    void writeAheadLog();
    bool holdsTheProgramsTables() const;
    void beginTransaction() const override;
    void commitTransaction() const override;
    void rollbackTransaction() const noexcept override;
    [[noreturn]] void fail() const;
    [[noreturn]] void failWrite(const RowTarget& target, const std::vector<Value>& values) const;
    std::vector<QString> takenKey(const RowTarget& target, const std::vector<Value>& values) const;
    std::vector<QString> indexColumns(const QString& index) const;
    bool holdsKey(const RowTarget& target, const std::vector<Value>& values,
                  const std::vector<QString>& key) const;

    SqliteDb db_;
    QString path_;  // the file, for messages and for the connections of background reads
    QString fileKey_;
    int flags_;  // how the file was opened, read-only or not
    std::shared_ptr<FileReads> reads_;
    // In write-ahead-log mode, the file this connection opened: a fresh read opens no other.
    std::optional<FileIdentity> logFile_;
    LogFiles::Hold logHold_;  // lists the file among the program's log-mode files
    mutable std::optional<TransactionGuard> transaction_;  // while a WriteUnit is open
};
