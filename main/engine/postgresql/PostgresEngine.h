#pragma once
// The engine on a PostgreSQL server that a firm's workstations share. Private to the engine:
// the data sets reach it through DatabaseEngine (Engine.h) and never see libpq's types.
//
// The rows live in the tables of the schema quote_rows, each led by row_no, the order rows
// were added in; the file's names are views over them (db/postgresql/schema.sql). A select of
// one table reads the stored rows in that order, as the file gives them, and row_no is the
// row's id, which no change alters. Each write is one statement, committed at once (or with
// the others of its WriteUnit), that names its row by number and by every value it had when
// fetched, so it touches exactly that row or none.

#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/WaitNotice.h"
#include "engine/postgresql/PgCatalog.h"
#include "engine/postgresql/PgHandles.h"
#include "engine/postgresql/PgQueryText.h"
#include "engine/postgresql/PgReadingSessions.h"

class PostgresEngine : public DatabaseEngine {
  public:
    // Connects with a libpq connection string; throws EDatabaseError naming the server and
    // the database (never the password). No call waits for the server longer than `limit`
    // without an answer (PgWait.h); a wait longer than a moment is told to `notice`.
    static std::unique_ptr<PostgresEngine> Open(const QString& connection, bool readOnly,
                                                std::chrono::milliseconds limit,
                                                WaitNotice notice = {});

    bool readOnly() const override { return readOnly_; }
    FetchResult fetch(const QString& sql, const Parameters& parameters) const override;
    // The select streams on a reading session of its own (PgStreamedRead.h); its columns are
    // described first, on the engine's session.
    FetchResult open(const QString& sql, const Parameters& parameters, std::size_t firstRows,
                     OpenWait wait) const override;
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

  protected:
    void beginTransaction() const override;
    void commitTransaction() const override;
    void rollbackTransaction() const noexcept override;

  private:
    using WrittenRow = std::pair<QString, std::int64_t>;  // table, row number
    struct SentInsert {
        std::vector<QString> columns;  // as the server names them
        std::vector<Value> values;
    };
    struct UnitWrite {
        std::function<void()> lost;     // remembers it as lost
        std::function<void()> settled;  // forgets it
    };
    PostgresEngine(PgConn conn, bool readOnly, QStringList secrets, std::chrono::milliseconds limit,
                   WaitNotice notice);
    void startSession() const;
    // The settings a session of this engine starts with (PgConnect.h), `readOnly` or not.
    QString sessionSettings(bool readOnly) const;
    // The select for one of the program's queries: of the stored rows, numbered (`first` 1),
    // or, for a table whose rows are stored elsewhere, of its view (`first` 0).
    struct Select {
        PgCommand command;
        int first;
    };
    Select selectFor(const QString& sql, const Parameters& parameters) const;
    // The columns a select returns, described by the server without running it.
    FetchResult describeSelect(const Select& select) const;
    void loadCatalog() const;
    void ensureConnected() const;
    // Runs a command with its values bound; the result whatever its status.
    PgResult execute(const QString& text, const std::vector<Value>& values) const;
    PgResult exec(const QString& text) const;  // the same for commands without values
    // Runs a select and packs its rows as they arrive, one at a time; the server's refusal
    // comes back instead when it refused.
    struct Streamed {
        FetchResult fetched;
        PgResult refusal;
        bool refused = false;
    };
    Streamed stream(const QString& text, const std::vector<Value>& values, int first) const;
    // The same, throwing the clerk's message when the server refused.
    PgResult run(const QString& text, const std::vector<Value>& values) const;
    // The same through a statement prepared on first use and kept for the connection, so a
    // write of the same shape (table and changed columns) is not parsed and planned again.
    PgResult executePrepared(const QString& text, const std::vector<Value>& values) const;
    // A write whose answer is lost is remembered (`write.lost`); in a unit, when the unit's
    // COMMIT is.
    PgResult runWrite(const QString& text, const std::vector<Value>& bound, const RowTarget& target,
                      const std::vector<Value>& rowValues, const UnitWrite& write) const;
    [[noreturn]] void fail(const PGresult* result) const;
    [[noreturn]] void failWrite(const PGresult* result, const RowTarget& target,
                                const std::vector<Value>& values) const;
    std::vector<QString> indexColumns(const QString& index) const;
    FetchResult describe(const PGresult* result, int first) const;
    // The stored table of one of the file's tables, as the server names it.
    QString table(const QString& name) const;
    [[noreturn]] void failMissingRows(const QString& what) const;
    QString column(const QString& table, const QString& name) const;
    QString columnList(const RowTarget& target) const;
    // ""a" IS NOT DISTINCT FROM $3 AND ..." over every column of the target.
    QString matchesValues(const RowTarget& target, std::size_t firstMark) const;

    PgConn conn_;
    bool readOnly_;
    QStringList secrets_;  // blotted out of every message
    mutable PgCatalog catalog_;
    mutable std::map<QString, QByteArray> prepared_;  // statement name by its text
    mutable int statementsMade_ = 0;
    mutable bool transactionOpen_ = false;  // BEGIN sent for a WriteUnit, not yet ended
    mutable bool sessionChecked_ = true;    // the session's encoding checked, its settings made
    // Writes whose answer was lost (the link dropped, or the wait given up, after they were
    // sent), with what each sent: tried again, a write finds itself done, and what was typed
    // since is stored over it. Those of the open unit join them when its COMMIT's answer is
    // lost, and are settled when its COMMIT is answered.
    mutable std::map<WrittenRow, std::vector<Value>> lostWrites_;  // the row as left; {}: deleted
    mutable std::map<WriteKey, SentInsert> lostInserts_;
    mutable std::vector<UnitWrite> unitWrites_;
    std::chrono::milliseconds limit_;  // the longest wait for an answer
    WaitNotice notice_;
    std::shared_ptr<PgReadingSessions> readers_;
};
