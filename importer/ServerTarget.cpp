/*
 * Writes rows into the tables of a PostgreSQL database inside one transaction. The constructor
 * opens the transaction, locks the tables and stops if one already holds rows; an inserter then
 * prepares one INSERT for its table and runs it once per row. With keepGoing, a savepoint before
 * each row lets the run go on past a refused one. Inserters use the target's session, so they must
 * not outlive the target.
 */
#include "importer/ServerTarget.h"

#include <cmath>

#include "importer/ServerTables.h"

namespace jetimport {

namespace {

// A value as the server reads a text parameter; nothing for no value.
std::optional<QByteArray> ParameterText(const SourceValue& value) {
    struct Text {
        std::optional<QByteArray> operator()(std::monostate) const { return std::nullopt; }
        std::optional<QByteArray> operator()(qint64 number) const {
            return QByteArray::number(number);
        }
        std::optional<QByteArray> operator()(double number) const {
            if (std::isnan(number)) {
                return QByteArray("NaN");
            }
            if (std::isinf(number)) {
                return QByteArray(number > 0 ? "Infinity" : "-Infinity");
            }
            // Seventeen significant digits are enough for a double to read back as exactly the
            // same number.
            return QByteArray::number(number, 'g', 17);
        }
        std::optional<QByteArray> operator()(const QString& text) const { return text.toUtf8(); }
        std::optional<QByteArray> operator()(const QByteArray& bytes) const {
            // The server's hex form for bytea: the bytes 01 ff become \x01ff.
            return "\\x" + bytes.toHex();
        }
    };
    return std::visit(Text{}, value);
}

class ServerRowInserter : public RowInserter {
  public:
    ServerRowInserter(const ServerDatabase& server, QByteArray statement,
                      std::vector<ColumnLink> links, bool keepGoing)
        : server_(server),
          statement_(std::move(statement)),
          links_(std::move(links)),
          keepGoing_(keepGoing) {}

    std::optional<QString> insert(const SourceRow& row) override {
        std::vector<std::optional<QByteArray>> texts;
        std::vector<const char*> values;
        for (const ColumnLink& link : links_) {
            texts.push_back(ParameterText(row.at(link.source)));
        }
        // These pointers lead into texts, so they are taken once it is complete, and it must live
        // until the statement has run. A null pointer is sent as NULL, while empty text has a
        // pointer of its own and stays empty text.
        for (const auto& text : texts) {
            values.push_back(text ? text->constData() : nullptr);
        }
        // After a failed statement PostgreSQL refuses further ones until the transaction is rolled
        // back, wholly or to a savepoint. Without keepGoing a refused row therefore leaves the
        // whole transaction unusable.
        if (keepGoing_) {
            server_.run(QStringLiteral("SAVEPOINT quote_row"));
        }
        const PgResult result(PQexecPrepared(server_.conn(), statement_.constData(),
                                             static_cast<int>(values.size()), values.data(),
                                             nullptr, nullptr, 0));
        if (PQresultStatus(result.get()) != PGRES_COMMAND_OK) {
            // Taken before the rollback: when there is no result the words come from the
            // connection, and the next command replaces them.
            const QString reason = server_.refusal(result.get());
            if (keepGoing_) {
                server_.run(QStringLiteral("ROLLBACK TO SAVEPOINT quote_row"));
            }
            return reason;
        }
        // Drops the savepoint but keeps the row, so added rows do not pile up savepoints over a
        // long run.
        if (keepGoing_) {
            server_.run(QStringLiteral("RELEASE SAVEPOINT quote_row"));
        }
        return std::nullopt;
    }

  private:
    const ServerDatabase& server_;
    QByteArray statement_;
    std::vector<ColumnLink> links_;
    bool keepGoing_;
};

class ServerTarget : public ImportTarget {
  public:
    ServerTarget(const QString& connection, bool keepGoing)
        : server_(connection), keepGoing_(keepGoing) {
        server_.run(QStringLiteral("BEGIN"));
        tables_ = server_.tables();
        if (tables_.empty()) {
            throw ImportError(QStringLiteral("%1 holds none of the tables; load "
                                             "db/postgresql/schema.sql there first")
                                  .arg(server_.place()));
        }
        // Another move, or a window adding a row, waits for this one to end (or this one for
        // it, within the lock wait): the tables found empty below stay so until it commits.
        QStringList names;
        for (const TargetTable& table : tables_) {
            names << "public." + QuotedName(table.name);
        }
        server_.run("LOCK TABLE " + names.join(", ") + " IN SHARE ROW EXCLUSIVE MODE");
        // The check follows the lock, because a table found empty earlier could still gain a row
        // while the lock was awaited.
        for (const TargetTable& table : tables_) {
            const PgResult rows =
                server_.run("SELECT 1 FROM public." + QuotedName(table.name) + " LIMIT 1");
            if (PQntuples(rows.get()) > 0) {
                throw ImportError(QStringLiteral("table %1 of %2 already holds rows; a move "
                                                 "goes into empty tables only, so that two "
                                                 "sets of rows never mix")
                                      .arg(table.name, server_.place()));
            }
        }
    }

    // Never committed: the server rolls the transaction back as the session ends.
    ~ServerTarget() override = default;

    std::vector<TargetTable> tables() const override { return tables_; }

    std::unique_ptr<RowInserter> inserter(const TargetTable& table,
                                          const std::vector<ColumnLink>& links) override {
        QStringList columns;
        QStringList marks;
        // Columns and marks follow the order of links, the order in which insert() fills its
        // values: two links give VALUES ($1, $2).
        for (const ColumnLink& link : links) {
            columns << QuotedName(table.columns.at(link.target));
            marks << QStringLiteral("$%1").arg(marks.size() + 1);
        }
        // An INSERT with an empty column list is not valid SQL, so a table without links gets rows
        // made of its defaults.
        const QString sql = links.empty()
                                ? "INSERT INTO public." + QuotedName(table.name) + " DEFAULT VALUES"
                                : "INSERT INTO public." + QuotedName(table.name) + " (" +
                                      columns.join(", ") + ") VALUES (" + marks.join(", ") + ")";
        // Statement names must differ within a session; the counter lets several inserters exist
        // together.
        const QByteArray name = "quote_insert_" + QByteArray::number(++statements_);
        // No parameter types are given, so the server takes them from the target columns and reads
        // each text accordingly.
        const PgResult prepared(
            PQprepare(server_.conn(), name.constData(), sql.toUtf8().constData(), 0, nullptr));
        if (PQresultStatus(prepared.get()) != PGRES_COMMAND_OK) {
            throw ImportError(QStringLiteral("%1 refused a command: %2")
                                  .arg(server_.place(), server_.refusal(prepared.get())));
        }
        return std::make_unique<ServerRowInserter>(server_, name, links, keepGoing_);
    }

    void commit() override { server_.run(QStringLiteral("COMMIT")); }

  private:
    ServerDatabase server_;
    bool keepGoing_;
    std::vector<TargetTable> tables_;
    int statements_ = 0;
};

}  // namespace

std::unique_ptr<ImportTarget> OpenServerTarget(const QString& connection, bool keepGoing) {
    return std::make_unique<ServerTarget>(connection, keepGoing);
}

}  // namespace jetimport
