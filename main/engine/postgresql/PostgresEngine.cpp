#include "engine/postgresql/PostgresEngine.h"

#include <QRegularExpression>
#include <algorithm>
#include <utility>

#include "engine/DatabaseError.h"
#include "engine/EngineMessages.h"
#include "engine/postgresql/PgConnect.h"
#include "engine/postgresql/PgMessages.h"
#include "engine/postgresql/PgQueryText.h"
#include "engine/postgresql/PgStreamedRead.h"
#include "engine/postgresql/PgValues.h"
#include "engine/postgresql/PgWait.h"

namespace {

// Write statements kept prepared per connection: a window writes a handful of shapes, so the
// limit is only a guard against a session that makes ever new ones.
constexpr std::size_t kPreparedLimit = 200;

// The visible tables and views, and the tables of quote_rows without their row_no (write_key
// is told apart when the rows are read), each column with whether a plain unique index holds
// it alone, which a write key needs.
const char* const kCatalogQuery =
    "SELECT c.oid, c.relname, n.nspname, a.attnum, a.attname, EXISTS (SELECT FROM pg_index i "
    "WHERE i.indrelid = c.oid AND i.indisunique AND i.indimmediate AND i.indpred IS NULL "
    "AND i.indnatts = 1 AND i.indkey[0] = a.attnum) FROM pg_class c "
    "JOIN pg_namespace n ON n.oid = c.relnamespace "
    "JOIN pg_attribute a ON a.attrelid = c.oid "
    "WHERE ((c.relkind IN ('r', 'v', 'm', 'p', 'f') AND pg_table_is_visible(c.oid)) "
    "OR (c.relkind = 'r' AND n.nspname = 'quote_rows')) "
    "AND a.attnum > 0 AND NOT a.attisdropped "
    "AND NOT (n.nspname = 'quote_rows' AND a.attname = 'row_no')";

// The columns of a unique index of a stored table, in key order.
const char* const kIndexColumnsQuery =
    "SELECT a.attname FROM pg_index i JOIN pg_attribute a ON a.attrelid = i.indrelid "
    "AND a.attnum = ANY (i.indkey) "
    "WHERE i.indexrelid = (SELECT oid FROM pg_class WHERE relname = $1 "
    "AND relnamespace = 'quote_rows'::regnamespace) "
    "ORDER BY array_position(i.indkey::int2[], a.attnum)";

}  // namespace

PostgresEngine::PostgresEngine(PgConn conn, bool readOnly, QStringList secrets,
                               std::chrono::milliseconds limit, WaitNotice notice)
    : conn_(std::move(conn)),
      readOnly_(readOnly),
      secrets_(std::move(secrets)),
      limit_(limit),
      notice_(std::move(notice)) {}

std::unique_ptr<PostgresEngine> PostgresEngine::Open(const QString& connection, bool readOnly,
                                                     std::chrono::milliseconds limit,
                                                     WaitNotice notice) {
    ServerSession session = ConnectToServer(connection, limit);
    std::unique_ptr<PostgresEngine> engine(new PostgresEngine(
        std::move(session.conn), readOnly, std::move(session.secrets), limit, std::move(notice)));
    engine->startSession();
    // Reading sessions only read, whatever the engine's mode, and say so to the server's list
    // of sessions.
    const QString readingSettings =
        engine->sessionSettings(true) +
        "; SELECT set_config('application_name', current_setting('application_name') || ' "
        "(reading)', false)";
    engine->readers_ =
        std::make_shared<PgReadingSessions>([connection, limit, settings = readingSettings] {
            ServerSession reading = ConnectToServer(connection, limit);
            if (!PQsendQuery(reading.conn.get(), settings.toUtf8().constData())) {
                throw ServerFailure(reading.conn.get(), nullptr, reading.secrets);
            }
            const PgResult made = AwaitResult(reading.conn.get(), limit);
            if (!Succeeded(made.get())) {
                throw ServerFailure(reading.conn.get(), made.get(), reading.secrets);
            }
            return std::move(reading.conn);
        });
    return engine;
}

QString PostgresEngine::sessionSettings(bool readOnly) const {
    QString settings = QString::fromLatin1(kSessionSettings);
    settings += readOnly ? "; SET default_transaction_read_only = on"
                         : "; SET default_transaction_read_only = off";
    // A row another workstation holds is told as such, before the wait for any answer ends.
    const auto rowWait = std::min(std::chrono::milliseconds(5000), limit_ * 3 / 4);
    settings += QStringLiteral("; SET lock_timeout = %1").arg(rowWait.count());
    return settings;
}

void PostgresEngine::startSession() const {
    PgResult result = exec(sessionSettings(readOnly_));
    if (!Succeeded(result.get())) {
        fail(result.get());
    }
    loadCatalog();
}

void PostgresEngine::loadCatalog() const {
    PgResult result = exec(QString::fromLatin1(kCatalogQuery));
    if (!Succeeded(result.get())) {
        fail(result.get());
    }
    catalog_.clear();
    for (int r = 0; r < PQntuples(result.get()); ++r) {
        const unsigned oid = QByteArray(PQgetvalue(result.get(), r, 0)).toUInt();
        const QString schema = PgText(PQgetvalue(result.get(), r, 2));
        const bool storesRows = schema == QLatin1String(kRowsSchema);
        const QString name = PgText(PQgetvalue(result.get(), r, 4));
        if (storesRows && name == QLatin1String(kWriteKeyColumn)) {
            // Without its unique index the key could find nothing: such a table is written
            // as one without the column.
            if (qstrcmp(PQgetvalue(result.get(), r, 5), "t") == 0) {
                catalog_.addWriteKeys(PgText(PQgetvalue(result.get(), r, 1)));
            }
            continue;
        }
        catalog_.add(oid, schema, PgText(PQgetvalue(result.get(), r, 1)),
                     QByteArray(PQgetvalue(result.get(), r, 3)).toInt(), name);
    }
}

// A connection lost earlier (the server restarted, the network dropped) is made anew before
// the next command; never within a unit of writes, whose earlier writes went with the old
// session: the unit fails whole. The new session may have reached another database (another
// host of a list, a database made anew): its encoding is checked again, until it passes.
void PostgresEngine::ensureConnected() const {
    if (PQstatus(conn_.get()) == CONNECTION_OK && sessionChecked_) {
        return;
    }
    if (PQstatus(conn_.get()) == CONNECTION_OK) {
        CheckUtf8(conn_.get());
        startSession();
        sessionChecked_ = true;
        return;
    }
    if (InUnit()) {
        throw EDatabaseError(
            LostConnectionMessage(conn_.get(),
                                  WithoutSecrets(PgText(PQerrorMessage(conn_.get())), secrets_)),
            FailureKind::ConnectionLost);
    }
    prepared_.clear();  // a new session knows none of the old one's statements
    sessionChecked_ = false;
    const ConnectAttempt attempt = PQresetStart(conn_.get())
                                       ? CompleteConnection(conn_.get(), &PQresetPoll)
                                       : ConnectAttempt{};
    if (!attempt.made) {
        throw CannotConnectError(conn_.get(), attempt, secrets_);
    }
    CheckUtf8(conn_.get());
    startSession();
    sessionChecked_ = true;
}

void PostgresEngine::beginTransaction() const {
    ensureConnected();
    run(QStringLiteral("BEGIN"), {});
    transactionOpen_ = true;
    unitWrites_.clear();
}

// A transaction the server had already given up answers COMMIT with ROLLBACK, and no error.
void PostgresEngine::commitTransaction() const {
    const std::vector<UnitWrite> writes = std::exchange(unitWrites_, {});
    const auto lost = [&writes] {
        for (const UnitWrite& write : writes) {
            write.lost();  // committed or not, nobody can tell yet
        }
    };
    PgResult result;
    try {
        result = execute(QStringLiteral("COMMIT"), {});
    } catch (const EDatabaseError&) {  // the wait given up
        lost();
        throw;
    }
    if (PQstatus(conn_.get()) != CONNECTION_OK) {
        lost();
    } else if (Succeeded(result.get()) && qstrcmp(PQcmdStatus(result.get()), "COMMIT") == 0) {
        for (const UnitWrite& write : writes) {
            write.settled();
        }
    }
    if (!Succeeded(result.get())) {
        fail(result.get());
    }
    transactionOpen_ = false;
    if (qstrcmp(PQcmdStatus(result.get()), "COMMIT") != 0) {
        throw EDatabaseError(
            QStringLiteral("The server rolled the change back, so none of it was stored"),
            FailureKind::Conflict);
    }
}

void PostgresEngine::rollbackTransaction() const noexcept {
    if (transactionOpen_ && PQstatus(conn_.get()) == CONNECTION_OK) {
        ErrorOf([this] { exec(QStringLiteral("ROLLBACK")); });  // a lost one ends it as well
    }
    transactionOpen_ = false;
}

PgResult PostgresEngine::exec(const QString& text) const {
    if (!PQsendQuery(conn_.get(), text.toUtf8().constData())) {
        return PgResult();  // not sent: the connection's own message says why
    }
    return AwaitResult(conn_.get(), limit_, notice_);
}

PgResult PostgresEngine::execute(const QString& text, const std::vector<Value>& values) const {
    const BoundTexts bound(values);
    if (!PQsendQueryParams(conn_.get(), text.toUtf8().constData(), bound.count(), nullptr,
                           bound.pointers.data(), nullptr, nullptr, 0)) {
        return PgResult();
    }
    return AwaitResult(conn_.get(), limit_, notice_);
}

PgResult PostgresEngine::executePrepared(const QString& text,
                                         const std::vector<Value>& values) const {
    auto found = prepared_.find(text);
    if (found == prepared_.end()) {
        if (prepared_.size() >= kPreparedLimit) {
            exec(QStringLiteral("DEALLOCATE ALL"));
            prepared_.clear();
        }
        const QByteArray name = "quote_write_" + QByteArray::number(++statementsMade_);
        PgResult made =
            PQsendPrepare(conn_.get(), name.constData(), text.toUtf8().constData(), 0, nullptr)
                ? AwaitResult(conn_.get(), limit_, notice_)
                : PgResult();
        if (!Succeeded(made.get())) {
            return made;
        }
        found = prepared_.emplace(text, name).first;
    }
    const BoundTexts bound(values);
    PgResult result = PQsendQueryPrepared(conn_.get(), found->second.constData(), bound.count(),
                                          bound.pointers.data(), nullptr, nullptr, 0)
                          ? AwaitResult(conn_.get(), limit_, notice_)
                          : PgResult();
    if (!Succeeded(result.get()) && PQstatus(conn_.get()) == CONNECTION_OK) {
        // A refused write ends its unit's transaction, which would take no further command:
        // rolled back first. Made again next time: a table changed since may have left the plan
        // unusable.
        rollbackTransaction();
        exec(QString::fromLatin1("DEALLOCATE " + found->second));
        prepared_.erase(found);
    }
    return result;
}

// Rows arrive one result each (libpq's single-row mode) and are packed at once, so a large
// select never sits in memory twice, as the server's text and again packed; the columns are
// described once, from the first. A refusal can still come after some rows: they are dropped.
PostgresEngine::Streamed PostgresEngine::stream(const QString& text,
                                                const std::vector<Value>& values, int first) const {
    const BoundTexts bound(values);
    Streamed streamed;
    if (!PQsendQueryParams(conn_.get(), text.toUtf8().constData(), bound.count(), nullptr,
                           bound.pointers.data(), nullptr, nullptr, 0)) {
        streamed.refused = true;  // no result: the connection's own message tells why
        return streamed;
    }
    PQsetSingleRowMode(conn_.get());
    PgResult head;  // the first row's result, which describes the columns
    // Drained to the end whatever comes, so the connection is free for the next command.
    for (;;) {
        AwaitInput(conn_.get(), limit_, notice_);
        PgResult result{PQgetResult(conn_.get())};
        if (!result) {
            break;
        }
        if (streamed.refused) {
            continue;
        }
        if (PQresultStatus(result.get()) != PGRES_SINGLE_TUPLE && !Succeeded(result.get())) {
            streamed.refusal = std::move(result);
            streamed.refused = true;
            continue;
        }
        if (!head) {
            streamed.fetched.rows = RowStore(PQnfields(result.get()) - first);
        }
        if (PQntuples(result.get()) == 1) {
            AppendRow(streamed.fetched.rows, result.get(), 0, first, first == 1);
        }
        if (!head) {
            head = std::move(result);
        }
    }
    streamed.refused = streamed.refused || !head;
    if (!streamed.refused) {
        // Described after the last row: a table made since the catalog was read is looked up
        // then, with the connection free again.
        RowStore rows = std::move(streamed.fetched.rows);
        streamed.fetched = describe(head.get(), first);
        streamed.fetched.rows = std::move(rows);
        streamed.fetched.rows.shrink();
    }
    return streamed;
}

PgResult PostgresEngine::run(const QString& text, const std::vector<Value>& values) const {
    PgResult result = execute(text, values);
    if (!Succeeded(result.get())) {
        fail(result.get());
    }
    return result;
}

void PostgresEngine::fail(const PGresult* result) const {
    throw ServerFailure(conn_.get(), result, secrets_);
}

std::vector<QString> PostgresEngine::indexColumns(const QString& index) const {
    std::vector<QString> columns;
    PgResult result = execute(kIndexColumnsQuery, {Value(index)});
    for (int r = 0; Succeeded(result.get()) && r < PQntuples(result.get()); ++r) {
        columns.push_back(PgText(PQgetvalue(result.get(), r, 0)));
    }
    return columns;
}

// A write the server refused: a duplicate key names its values and columns.
void PostgresEngine::failWrite(const PGresult* result, const RowTarget& target,
                               const std::vector<Value>& values) const {
    rollbackTransaction();  // so the refusal can be looked into (already done for most)
    if (PQstatus(conn_.get()) == CONNECTION_OK &&
        ErrorField(result, PG_DIAG_SQLSTATE) == SqlState::kUniqueViolation) {
        const std::vector<QString> key = indexColumns(ErrorField(result, PG_DIAG_CONSTRAINT_NAME));
        if (auto message = DuplicateKeyMessage(target.table, target.columns, values, key)) {
            throw EDatabaseError(
                WithServerText(*message, ErrorField(result, PG_DIAG_MESSAGE_PRIMARY)),
                FailureKind::DuplicateKey);
        }
    }
    fail(result);
}

PgResult PostgresEngine::runWrite(const QString& text, const std::vector<Value>& bound,
                                  const RowTarget& target, const std::vector<Value>& rowValues,
                                  const UnitWrite& write) const {
    ensureConnected();
    if (InUnit()) {
        unitWrites_.push_back(write);  // settled by the unit's COMMIT
    }
    PgResult result;
    try {
        result = executePrepared(text, bound);
    } catch (const EDatabaseError&) {  // the wait given up after the write was sent
        if (!InUnit()) {
            write.lost();
        }
        throw;
    }
    if (!InUnit() && PQstatus(conn_.get()) != CONNECTION_OK) {
        write.lost();  // sent; committed or not, nobody can tell yet
    }
    if (!Succeeded(result.get())) {
        failWrite(result.get(), target, rowValues);
    }
    return result;
}

// The stored table of one of the file's tables; a database made from a schema without
// quote_rows has none, and the clerk is told which file to load.
QString PostgresEngine::table(const QString& name) const {
    const QString spelling = catalog_.tableSpelling(name).value_or(name);
    if (!catalog_.storesRowsOf(spelling)) {
        failMissingRows(RowsTableName(spelling));
    }
    return RowsTableName(spelling);
}

void PostgresEngine::failMissingRows(const QString& what) const {
    throw EDatabaseError(MissingTableMessage(conn_.get(), what + " does not exist"),
                         FailureKind::NotFound);
}

QString PostgresEngine::column(const QString& table, const QString& name) const {
    return QuotedName(catalog_.columnSpelling(table, name).value_or(name));
}

QString PostgresEngine::columnList(const RowTarget& target) const {
    QStringList names;
    for (const QString& name : target.columns) {
        names << column(target.table, name);
    }
    return names.join(", ");
}

QString PostgresEngine::matchesValues(const RowTarget& target, std::size_t firstMark) const {
    QStringList matches;
    for (std::size_t c = 0; c < target.columns.size(); ++c) {
        matches << column(target.table, target.columns[c]) + " IS NOT DISTINCT FROM $" +
                       QString::number(firstMark + c);
    }
    return matches.isEmpty() ? QStringLiteral("true") : matches.join(" AND ");
}

FetchResult PostgresEngine::describe(const PGresult* result, int first) const {
    FetchResult fetched;
    for (int c = first; c < PQnfields(result); ++c) {
        const Oid tableOid = PQftable(result, c);
        if (tableOid != InvalidOid && !catalog_.table(tableOid)) {
            loadCatalog();  // a table made since this connection started
        }
        const PgTable* table = tableOid == InvalidOid ? nullptr : catalog_.table(tableOid);
        const auto origin = table ? table->columns.find(PQftablecol(result, c))
                                  : std::map<int, QString>::const_iterator();
        const bool fromTable = table && origin != table->columns.end();
        // Like the file, only a plain column of a table has a declared type.
        fetched.columns.push_back(DescribeColumn(
            PgText(PQfname(result, c)),
            fromTable ? DeclaredTypeOf(PQftype(result, c), PQfmod(result, c)) : QString(),
            fromTable ? table->name : QString(), fromTable ? origin->second : QString()));
    }
    fetched.table = SingleSourceTable(fetched.columns);
    return fetched;
}

PostgresEngine::Select PostgresEngine::selectFor(const QString& sql,
                                                 const Parameters& parameters) const {
    ensureConnected();
    if (!catalog_.storesAnyRows()) {
        failMissingRows(QStringLiteral("schema %1").arg(QLatin1String(kRowsSchema)));
    }
    const QueryDescription* query = DescriptionOf(sql);
    if (!query) {
        throw EDatabaseError(UndescribedQueryMessage(sql));
    }
    if (catalog_.storesRowsOf(catalog_.tableSpelling(query->table).value_or(query->table))) {
        return {StoredRowsQuery(*query, parameters, catalog_), 1};
    }
    // A table whose rows are stored elsewhere is read as it is, from the view, and never
    // written back.
    return {ViewQuery(*query, parameters, catalog_), 0};
}

// A refusal of the stored rows (a login without rights to them) is told now, not at the
// first change.
FetchResult PostgresEngine::fetch(const QString& sql, const Parameters& parameters) const {
    const Select select = selectFor(sql, parameters);
    Streamed streamed = stream(select.command.text, select.command.values, select.first);
    if (streamed.refused) {
        fail(streamed.refusal.get());
    }
    if (select.first == 0) {
        streamed.fetched.table.clear();
    }
    return std::move(streamed.fetched);
}

FetchResult PostgresEngine::describeSelect(const Select& select) const {
    PgResult described;
    if (PQsendPrepare(conn_.get(), "", select.command.text.toUtf8().constData(), 0, nullptr)) {
        described = AwaitResult(conn_.get(), limit_, notice_);
    }
    if (Succeeded(described.get()) && PQsendDescribePrepared(conn_.get(), "")) {
        described = AwaitResult(conn_.get(), limit_, notice_);
    }
    if (!Succeeded(described.get())) {
        fail(described.get());
    }
    FetchResult result = describe(described.get(), select.first);
    if (select.first == 0) {
        result.table.clear();
    }
    result.rows = RowStore(static_cast<int>(result.columns.size()));
    return result;
}

// Waiting for its first row, an open of rows the login may not read fails here, as fetch()
// does; waiting for nothing, at the data set's first read after it.
FetchResult PostgresEngine::open(const QString& sql, const Parameters& parameters,
                                 std::size_t firstRows, OpenWait wait) const {
    const Select select = selectFor(sql, parameters);
    FetchResult result = describeSelect(select);
    auto read =
        std::make_unique<PgStreamedRead>(readers_, readers_->take(), select.command, select.first,
                                         secrets_, ServerWait{limit_, notice_});
    read->attach(&result.rows);
    const bool more = wait == OpenWait::ForFirstRow
                          ? read->read(1) && read->readReady(firstRows - 1)
                          : read->readReady(firstRows);
    if (more) {
        result.rest = std::move(read);
    } else {
        result.rows.shrink();
    }
    return result;
}
