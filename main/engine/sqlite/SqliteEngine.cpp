#include "engine/sqlite/SqliteEngine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <chrono>

#include "engine/DatabaseError.h"
#include "engine/EngineMessages.h"
#include "engine/JetFileDetect.h"
#include "engine/ProgramQueries.h"
#include "engine/SqlNames.h"
#include "engine/sqlite/BackgroundRead.h"
#include "engine/sqlite/FileVersion.h"
#include "engine/sqlite/FunctionWatch.h"
#include "engine/sqlite/SqliteCells.h"

namespace {

// After its first row an open waits this long at most for the rest of its first rows, so a
// grid paints a whole screenful at once where the rows come quickly; an open that waits for
// nothing waits this long at most for any, so a quick answer comes with the open.
constexpr std::chrono::microseconds kFirstRowsPatience{5000};

QString Utf8(const char* text) {
    return text ? QString::fromUtf8(text) : QString();
}

std::vector<ColumnInfo> DescribeColumns(sqlite3_stmt* stmt, int first) {
    std::vector<ColumnInfo> columns;
    for (int c = first; c < sqlite3_column_count(stmt); ++c) {
        columns.push_back(DescribeColumn(
            Utf8(sqlite3_column_name(stmt, c)), Utf8(sqlite3_column_decltype(stmt, c)),
            Utf8(sqlite3_column_table_name(stmt, c)), Utf8(sqlite3_column_origin_name(stmt, c))));
    }
    return columns;
}

// "select * from t ..." becomes "select _rowid_, * from t ...", so each fetched row carries
// the id that writes find it by.
QString WithRowId(const QString& sql) {
    static const QRegularExpression kSelect(R"(^\s*select\s+)",
                                            QRegularExpression::CaseInsensitiveOption);
    const auto match = kSelect.match(sql);
    return match.hasMatch() ? "select _rowid_, " + sql.mid(match.capturedEnd()) : QString();
}

// One of the program's queries in the file's words; any other text as it is written, in the
// file's own dialect.
QString FileQueryText(const QString& sql) {
    const QueryDescription* query = DescriptionOf(sql);
    if (!query) {
        return sql;
    }
    QString text = "select * from " + QuotedName(query->table);
    QStringList parts;
    for (const QString& column : query->matchColumns) {
        parts << QuotedName(column) + " like " + kPatternParameter;
    }
    if (!parts.isEmpty()) {
        text += " where " + parts.join(" or ");
    }
    if (query->lastAddedOnly) {
        return text + " order by _rowid_ desc limit 1";
    }
    parts.clear();
    for (const QString& column : query->order) {
        parts << QuotedName(column);
    }
    if (!parts.isEmpty()) {
        text += " order by " + parts.join(", ");
    }
    return text;
}

// " AND "a" IS ? AND "b" IS ?" over every column of the target.
QString MatchesOriginal(const RowTarget& target) {
    QString where;
    for (const QString& column : target.columns) {
        where += " AND " + QuotedName(column) + " IS ?";
    }
    return where;
}

QString SelectColumns(const RowTarget& target) {
    QStringList names;
    for (const QString& column : target.columns) {
        names << QuotedName(column);
    }
    return "SELECT " + names.join(", ") + " FROM " + QuotedName(target.table) +
           " WHERE _rowid_ = ?";
}

// The statement of a text, or null when the text does not prepare (rc says why) or holds
// nothing but blanks or comments (rc is SQLITE_OK then).
SqliteStmt TryPrepare(sqlite3* db, const QString& sql, int& rc) {
    sqlite3_stmt* raw = nullptr;
    const QByteArray text = sql.toUtf8();
    rc = sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()), &raw, nullptr);
    return SqliteStmt(raw);
}

}  // namespace

std::unique_ptr<SqliteEngine> SqliteEngine::Open(const ConnectionSettings& settings,
                                                 std::shared_ptr<FileReads> reads) {
    const QString path = QDir::current().absoluteFilePath(settings.dataSource);
    const int flags = settings.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    const std::optional<FileIdentity> named = IdentityOf(path);
    std::unique_ptr<SqliteEngine> engine(
        new SqliteEngine(OpenFile(path, flags), path, flags, std::move(reads)));
    // Before anything is read: the read would take the log that goes by the file's name.
    engine->reads_->logs.refuseReplaced(engine->fileKey_, path);
    // SQLite reads the file lazily: read its schema now so a file that is no database is
    // refused at connect time rather than at the first query.
    if (sqlite3_exec(engine->db_.get(), kReadSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        if (sqlite3_errcode(engine->db_.get()) == SQLITE_NOTADB && IsJetDatabaseFile(path)) {
            throw EDatabaseError(OldFormatMessage(settings.dataSource));
        }
        engine->fail();
    }
    engine->writeAheadLog();
    if (engine->logFile_ && engine->logFile_ != named) {
        // Another file came under the name while this one was being opened.
        FailReplaced(path);
    }
    return engine;
}

// Whether the file holds every table the program's queries read: a file that is no database of
// the program's (an empty one, one missing a table) is left exactly as it was.
bool SqliteEngine::holdsTheProgramsTables() const {
    int rc = SQLITE_OK;
    const SqliteStmt tables = TryPrepare(
        db_.get(),
        "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND lower(name) IN (?, ?, ?)", rc);
    int index = 0;
    for (const QueryDescription* query :
         {&ProgramQueries::kAllCustomers, &ProgramQueries::kAllHeaders,
          &ProgramQueries::kAllLines}) {
        BindValue(tables.get(), ++index, Value(query->table.toLower()));
    }
    return tables && sqlite3_step(tables.get()) == SQLITE_ROW &&
           sqlite3_column_int(tables.get(), 0) == index;
}

void SqliteEngine::writeAheadLog() {
    if ((flags_ & SQLITE_OPEN_READWRITE) != 0 && !InLogMode(db_.get()) &&
        holdsTheProgramsTables()) {
        // The switch needs the file to itself for a moment: with another program reading it,
        // the file stays as it is until a later window finds it free.
        sqlite3_busy_timeout(db_.get(), 0);
        sqlite3_exec(db_.get(), "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
        sqlite3_busy_timeout(db_.get(), kBusyTimeoutMs);
    }
    if (InLogMode(db_.get())) {
        logFile_ = IdentityOf(path_);
        if (!logFile_) {
            FailReplaced(path_);
        }
        logHold_ = reads_->logs.hold(fileKey_, path_, *logFile_);
        // A connection that has read the file in log mode keeps the log and its index open for
        // as long as it lives: another program that closes the file last would otherwise fold
        // the log into the file and remove both, and the index would start over at the state a
        // kept read saw, hiding that program's changes from the version.
        sqlite3_exec(db_.get(), kReadSchema, nullptr, nullptr, nullptr);
    }
}

QString SqliteEngine::FileKey(const QString& path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical;
}

bool SqliteEngine::readOnly() const {
    return sqlite3_db_readonly(db_.get(), "main") == 1;
}

void SqliteEngine::fail() const {
    FailOnFile(db_.get(), path_);
}

// A write the file refused: a duplicate key names its value and column.
void SqliteEngine::failWrite(const RowTarget& target, const std::vector<Value>& values) const {
    if (SqliteFailureKind(sqlite3_extended_errcode(db_.get())) != FailureKind::DuplicateKey) {
        fail();
    }
    const QString text = SqliteMessage(db_.get());  // read before the key is looked for
    const std::vector<QString> key = takenKey(target, values);
    const auto message = DuplicateKeyMessage(target.table, target.columns, values, key);
    throw EDatabaseError(message ? WithEngineText(*message, text) : text,
                         FailureKind::DuplicateKey);
}

// The columns of the table's unique key whose values the row shares with a stored row, found in
// the file's own description of its indexes; none when no key of the row's columns is taken.
std::vector<QString> SqliteEngine::takenKey(const RowTarget& target,
                                            const std::vector<Value>& values) const {
    int rc = SQLITE_OK;
    const SqliteStmt indexes = TryPrepare(
        db_.get(), QStringLiteral("SELECT name FROM pragma_index_list(?) WHERE \"unique\""), rc);
    if (!indexes || BindValue(indexes.get(), 1, Value(target.table)) != SQLITE_OK) {
        return {};
    }
    while (sqlite3_step(indexes.get()) == SQLITE_ROW) {
        const QString index =
            Utf8(reinterpret_cast<const char*>(sqlite3_column_text(indexes.get(), 0)));
        if (std::vector<QString> key = indexColumns(index); holdsKey(target, values, key)) {
            return key;
        }
    }
    return {};
}

std::vector<QString> SqliteEngine::indexColumns(const QString& index) const {
    int rc = SQLITE_OK;
    const SqliteStmt info = TryPrepare(
        db_.get(), QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"), rc);
    std::vector<QString> columns;
    if (info && BindValue(info.get(), 1, Value(index)) == SQLITE_OK) {
        while (sqlite3_step(info.get()) == SQLITE_ROW) {
            columns.push_back(
                Utf8(reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 0))));
        }
    }
    return columns;
}

// Whether a stored row holds the row's values in every column of `key` (a missing value never
// takes a key).
bool SqliteEngine::holdsKey(const RowTarget& target, const std::vector<Value>& values,
                            const std::vector<QString>& key) const {
    QStringList matches;
    std::vector<Value> keyValues;
    for (const QString& name : key) {
        const auto column = std::find_if(
            target.columns.begin(), target.columns.end(),
            [&](const QString& c) { return c.compare(name, Qt::CaseInsensitive) == 0; });
        if (column == target.columns.end() || IsNull(values[column - target.columns.begin()])) {
            return false;
        }
        matches << QuotedName(name) + " = ?";
        keyValues.push_back(values[column - target.columns.begin()]);
    }
    int rc = SQLITE_OK;
    const SqliteStmt stored = TryPrepare(
        db_.get(), "SELECT 1 FROM " + QuotedName(target.table) + " WHERE " + matches.join(" AND "),
        rc);
    for (std::size_t i = 0; stored && i < keyValues.size(); ++i) {
        BindValue(stored.get(), static_cast<int>(i + 1), keyValues[i]);
    }
    return !key.empty() && stored && sqlite3_step(stored.get()) == SQLITE_ROW;
}

void SqliteEngine::beginTransaction() const {
    if (!logFile_) {
        reads_->open.finish(fileKey_);  // no read of this program may hold the lock it waits for
    }
    try {
        transaction_.emplace(db_.get());
    } catch (const EDatabaseError&) {
        fail();  // told in the clerk's terms: most often another writer holding the file
    }
}

void SqliteEngine::commitTransaction() const {
    try {
        transaction_->commit();
    } catch (const EDatabaseError&) {
        fail();
    }
    transaction_.reset();
}

void SqliteEngine::rollbackTransaction() const noexcept {
    transaction_.reset();  // the guard rolls back what was not committed
}

void SqliteEngine::stepWrite(sqlite3_stmt* stmt, const RowTarget& target,
                             const std::vector<Value>& values) const {
    if (sqlite3_step(stmt) != SQLITE_DONE) {
        failWrite(target, values);
    }
}

SqliteStmt SqliteEngine::prepare(const QString& sql) const {
    int rc = SQLITE_OK;
    SqliteStmt stmt = TryPrepare(db_.get(), sql, rc);
    if (rc != SQLITE_OK) {
        fail();
    }
    if (!stmt) {  // nothing but blanks or comments
        throw EDatabaseError(QStringLiteral("Command text was not set for the command object"));
    }
    return stmt;
}

SqliteStmt SqliteEngine::prepareFetch(const QString& sql, FetchResult& result, int& first) const {
    SqliteStmt stmt = prepare(sql);
    result.columns = DescribeColumns(stmt.get(), 0);
    result.table = SingleSourceTable(result.columns);
    first = 0;
    if (result.table.isEmpty()) {
        return stmt;
    }
    const QString withRowId = WithRowId(sql);
    int rc = SQLITE_OK;
    SqliteStmt numbered = withRowId.isEmpty() ? SqliteStmt() : TryPrepare(db_.get(), withRowId, rc);
    if (numbered &&
        sqlite3_column_count(numbered.get()) == static_cast<int>(result.columns.size()) + 1) {
        first = 1;
        return numbered;
    }
    result.table.clear();  // no row ids: the rows cannot be written back
    return stmt;
}

void SqliteEngine::bind(sqlite3_stmt* stmt, int index, const Value& value) const {
    if (BindValue(stmt, index, value) != SQLITE_OK) {
        fail();
    }
}

FetchResult SqliteEngine::fetch(const QString& sql, const Parameters& parameters) const {
    FetchResult result;
    int first = 0;
    SqliteStmt stmt = prepareFetch(FileQueryText(sql), result, first);
    if (BindParameters(stmt.get(), parameters) != SQLITE_OK) {
        fail();
    }
    result.rows = RowStore(static_cast<int>(result.columns.size()));
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        PackFetchedRow(result.rows, stmt.get(), first);
    }
    if (rc != SQLITE_DONE) {
        fail();
    }
    result.rows.shrink();
    return result;
}

// The statement is prepared here to describe the result; a read of its own steps it, listed in
// the program's reads so that every write waits for it. An unchanged file hands a later open the
// rows of an earlier one of a long fetch; a fetch whose rows all come with the open is cheap to
// read again and is not kept.
FetchResult SqliteEngine::open(const QString& sql, const Parameters& parameters,
                               std::size_t firstRows, OpenWait wait) const {
    FetchResult result;
    int first = 0;
    SqliteStmt described;
    bool fileAlone = false;
    {
        const FunctionWatch watch(db_.get());
        described = prepareFetch(FileQueryText(sql), result, first);
        fileAlone = watch.fileAlone();
    }
    const FetchKey fetch{fileKey_, QString::fromUtf8(sqlite3_sql(described.get())), parameters};
    if (fileAlone && (result.readBefore = readBefore(fetch))) {
        return result;
    }
    const int columns = static_cast<int>(result.columns.size());
    result.rows = RowStore(columns);
    auto read =
        std::make_unique<BackgroundRead>(ReadFile{path_, fileKey_, flags_, logFile_}, fetch.sql,
                                         parameters, first, columns, fileAlone, reads_);
    read->attach(&result.rows);
    if (read->readFirst(firstRows, kFirstRowsPatience, wait)) {
        result.rest = std::move(read);
    } else {
        result.rows.shrink();
    }
    return result;
}

// A fresh read would read the file its path names now, which need not be the one this
// connection opened (another program may have renamed a file over it).
std::shared_ptr<const RowStore> SqliteEngine::readBefore(const FetchKey& fetch) const {
    const SharedReads::Kept kept = reads_->shared.find(fetch);
    if (!kept.rows || CurrentFileVersion(path_, flags_, logFile_) != kept.version) {
        return nullptr;
    }
    return kept.rows;
}

std::pair<std::int64_t, std::vector<Value>> SqliteEngine::insertRow(
    const RowTarget& target, const std::vector<int>& given, const std::vector<Value>& values,
    WriteKey /*key*/) const {
    QStringList names;
    QStringList marks;
    for (int c : given) {
        names << QuotedName(target.columns[c]);
        marks << "?";
    }
    const QString sql = names.isEmpty()
                            ? "INSERT INTO " + QuotedName(target.table) + " DEFAULT VALUES"
                            : "INSERT INTO " + QuotedName(target.table) + " (" + names.join(", ") +
                                  ") VALUES (" + marks.join(", ") + ")";
    WriteUnit unit(*this);
    SqliteStmt stmt = prepare(sql);
    int index = 1;
    for (int c : given) {
        bind(stmt.get(), index++, values[c]);
    }
    stepWrite(stmt.get(), target, values);
    const std::int64_t rowId = sqlite3_last_insert_rowid(db_.get());
    // Keep what the file holds (defaults, type conversions), so a later optimistic update
    // compares against the stored values.
    std::optional<std::vector<Value>> stored = readRow(target, rowId);
    unit.commit();
    return {rowId, stored.value_or(values)};
}

std::pair<std::int64_t, std::vector<Value>> SqliteEngine::updateRow(
    const RowTarget& target, std::int64_t rowId, const std::vector<Value>& original,
    const std::vector<int>& changed, const std::vector<Value>& values) const {
    QStringList sets;
    for (int c : changed) {
        sets << QuotedName(target.columns[c]) + " = ?";
    }
    const QString sql = "UPDATE " + QuotedName(target.table) + " SET " + sets.join(", ") +
                        " WHERE _rowid_ = ?" + MatchesOriginal(target);
    WriteUnit unit(*this);
    SqliteStmt stmt = prepare(sql);
    int index = 1;
    for (int c : changed) {
        bind(stmt.get(), index++, values[c]);
    }
    bind(stmt.get(), index++, rowId);
    for (const Value& v : original) {
        bind(stmt.get(), index++, v);
    }
    stepWrite(stmt.get(), target, values);
    if (sqlite3_changes(db_.get()) != 1) {
        FailRowCannotBeLocated();
    }
    std::optional<std::vector<Value>> stored = readRow(target, rowId);
    unit.commit();
    return {rowId, stored.value_or(values)};  // a file row keeps its id when changed
}

void SqliteEngine::deleteRow(const RowTarget& target, std::int64_t rowId,
                             const std::vector<Value>& original) const {
    const QString sql =
        "DELETE FROM " + QuotedName(target.table) + " WHERE _rowid_ = ?" + MatchesOriginal(target);
    WriteUnit unit(*this);
    SqliteStmt stmt = prepare(sql);
    bind(stmt.get(), 1, rowId);
    int index = 2;
    for (const Value& v : original) {
        bind(stmt.get(), index++, v);
    }
    stepWrite(stmt.get(), target, original);
    if (sqlite3_changes(db_.get()) != 1) {
        FailRowCannotBeLocated();
    }
    unit.commit();
}

std::optional<std::vector<Value>> SqliteEngine::readRow(const RowTarget& target,
                                                        std::int64_t rowId) const {
    SqliteStmt stmt = prepare(SelectColumns(target));
    bind(stmt.get(), 1, rowId);
    const int rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_DONE) {
        return std::nullopt;
    }
    if (rc != SQLITE_ROW) {
        fail();
    }
    RowStore one(static_cast<int>(target.columns.size()));
    PackCurrentRow(one, rowId, stmt.get(), 0);
    return one.values(0);
}
