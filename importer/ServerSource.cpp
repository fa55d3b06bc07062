/*
 * Reads tables of a PostgreSQL database as import source rows, through one session and one
 * transaction that stays open while the source object lives. Opening a table counts its rows and
 * declares a cursor; the table object then fetches blocks from that cursor and hands out one
 * converted row per call. Cursors end with the transaction, and table objects hold a reference to
 * the source's session, so a table must not outlive the source it came from.
 */
#include "importer/ServerSource.h"

#include "engine/RowStore.h"
#include "importer/ServerTables.h"
#include "postgresql/PgValues.h"

namespace jetimport {

namespace {

constexpr int kRowsPerFetch = 1000;

SourceValue SourceValueOf(const Value& value) {
    struct Convert {
        SourceValue operator()(std::monostate) const { return std::monostate(); }
        SourceValue operator()(std::int64_t number) const { return qint64(number); }
        SourceValue operator()(double number) const { return number; }
        SourceValue operator()(const QString& text) const { return text; }
        SourceValue operator()(const QByteArray& bytes) const { return bytes; }
        SourceValue operator()(const ForeignText& text) const {
            return QString::fromUtf8(text.bytes);  // a UTF-8 server never sends other text
        }
    };
    return std::visit(Convert{}, value);
}

// Reads a table through a cursor, a block of rows at a time, each value converted as the
// programs' server engine converts it.
class ServerTable : public SourceTable {
  public:
    ServerTable(const ServerDatabase& server, QByteArray cursor, QStringList columns, qint64 count)
        : server_(server),
          cursor_(std::move(cursor)),
          columns_(std::move(columns)),
          count_(count) {}

    QStringList columnNames() const override { return columns_; }
    qint64 declaredRowCount() const override { return count_; }

    bool nextRow(SourceRow& row) override {
        // Before the first fetch block_ is null and PQntuples gives 0 for it, so the first call
        // fetches too. An empty block marks the end of the cursor.
        if (next_ >= PQntuples(block_.get()) && !fetchBlock()) {
            return false;
        }
        const PGresult* block = block_.get();
        // A store for this one row gives AppendCell somewhere to put its results; the values are
        // copied out of it before it goes away.
        RowStore one(static_cast<int>(columns_.size()));
        one.beginRow(0);
        for (int c = 0; c < static_cast<int>(columns_.size()); ++c) {
            // The null test has to come first: PQgetvalue gives an empty string for a null, which
            // could pass for empty text.
            if (PQgetisnull(block, next_, c)) {
                one.appendNull();
            } else {
                AppendCell(one, PQftype(block, c), PQgetvalue(block, next_, c),
                           PQgetlength(block, next_, c));
            }
        }
        const RowRef ref = one.endRow();
        row.clear();
        for (const Value& value : one.values(ref)) {
            row.push_back(SourceValueOf(value));
        }
        ++next_;
        return true;
    }

  private:
    bool fetchBlock() {
        block_ = server_.run(QStringLiteral("FETCH %1 FROM %2")
                                 .arg(kRowsPerFetch)
                                 .arg(QString::fromLatin1(cursor_)));
        next_ = 0;
        return PQntuples(block_.get()) > 0;
    }

    const ServerDatabase& server_;
    QByteArray cursor_;
    QStringList columns_;
    qint64 count_;
    PgResult block_;
    int next_ = 0;
};

class ServerSource : public SourceDatabase {
  public:
    explicit ServerSource(const QString& connection) : server_(connection) {
        // One snapshot for every table: rows written meanwhile are in all or none of them.
        server_.run(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"));
    }

    QString description() const override { return server_.place(); }

    QStringList tableNames() const override {
        QStringList names;
        for (const TargetTable& table : server_.tables()) {
            names << table.name;
        }
        return names;
    }

    std::unique_ptr<SourceTable> openTable(const QString& name) override {
        // Counted in the snapshot the cursor reads, so rows that clerks add meanwhile cannot make
        // the declared count differ from the rows delivered.
        const PgResult count = server_.run("SELECT count(*) FROM public." + QuotedName(name));
        // The number keeps the names apart, as cursors of earlier tables stay open in the same
        // transaction; the first is quote_rows_1.
        const QByteArray cursor = "quote_rows_" + QByteArray::number(++cursors_);
        server_.run(QStringLiteral("DECLARE %1 NO SCROLL CURSOR FOR SELECT * FROM %2")
                        .arg(QString::fromLatin1(cursor), "public." + QuotedName(name)));
        // The names come from the catalog in column-number order, the order SELECT * uses, so name
        // i belongs to cell i of each row.
        QStringList columns;
        for (const TargetTable& table : server_.tables()) {
            if (table.name == name) {
                columns = table.columns;
            }
        }
        return std::make_unique<ServerTable>(
            server_, cursor, columns, QByteArray(PQgetvalue(count.get(), 0, 0)).toLongLong());
    }

  private:
    ServerDatabase server_;
    int cursors_ = 0;
};

}  // namespace

std::unique_ptr<SourceDatabase> OpenServerSource(const QString& connection) {
    return std::make_unique<ServerSource>(connection);
}

}  // namespace jetimport
