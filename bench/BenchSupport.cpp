/*
 * Supplies the two sides that fetch benchmarks compare, a bare SQLite read and a data set on the
 * data layer, along with a memory reading. QueryOnFile opens its connection while being
 * constructed but leaves the query closed, so that the open itself can be timed.
 */
#include "BenchSupport.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QFile>
#include <stdexcept>

#include "BenchDatabase.h"
#include "engine/Databases.h"

namespace bench {

SqliteDb OpenPlain(const QString& path) {
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    SqliteDb db(raw);
    if (rc != SQLITE_OK) {
        throw std::runtime_error("cannot open " + path.toStdString());
    }
    sqlite3_busy_timeout(db.get(), 5000);  // the data layer's setting
    return db;
}

TextRead ReadAsText(sqlite3* db, const QString& sql, const QString& pattern) {
    sqlite3_stmt* raw = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()), &raw, nullptr) !=
        SQLITE_OK) {
        throw std::runtime_error(sqlite3_errmsg(db));
    }
    SqliteStmt stmt(raw);
    const QByteArray bound = pattern.toUtf8();
    if (!pattern.isEmpty()) {
        // SQLITE_STATIC makes no copy, so bound must stay alive and unchanged until the last step.
        sqlite3_bind_text(raw, 1, bound.constData(), static_cast<int>(bound.size()), SQLITE_STATIC);
    }
    TextRead read;
    const int columns = sqlite3_column_count(raw);
    while (sqlite3_step(raw) == SQLITE_ROW) {
        ++read.rows;
        for (int c = 0; c < columns; ++c) {
            benchmark::DoNotOptimize(sqlite3_column_text(raw, c));
            // Asked after sqlite3_column_text, which converts the value, so the count is that of
            // the UTF-8 text.
            read.textBytes += static_cast<std::size_t>(sqlite3_column_bytes(raw, c));
        }
    }
    return read;
}

std::size_t MemoryInUse() {
    // Free heap pages go back to the system first, or they would still count as resident.
    malloc_trim(0);
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("cannot read /proc/self/status");
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("RssAnon:")) {
            // The kernel reports kB: "RssAnon: 1234 kB" loses its 8-character label, leaves 1234
            // and becomes 1263616 bytes.
            return line.mid(8).trimmed().split(' ').value(0).toULongLong() * 1024;
        }
    }
    throw std::runtime_error("/proc/self/status has no RssAnon");
}

// The connection refers to the databases and the query to the connection. Members are destroyed in
// reverse order, so keep their declaration order.
QueryOnFile::QueryOnFile(const QString& path, const QString& sql)
    : databases(std::make_unique<Databases>(Databases::Choose())),
      connection(std::make_unique<TADOConnection>(*databases)),
      query(std::make_unique<TADOQuery>()) {
    connection->SetConnectionString(ConnectionStringFor(path));
    connection->SetMode(TConnectMode::cmReadWrite);
    connection->Open();
    query->setObjectName("ADOQuery1");
    query->SetConnection(connection.get());
    query->SQL().Add(sql);
}

void OpenAndReadAll(TADOQuery& query) {
    query.Open();
    benchmark::DoNotOptimize(query.RecordCount());
}

void OpenSearchAndReadAll(TADOQuery& query, const SearchQuery& search) {
    OpenSearch(query, search);
    benchmark::DoNotOptimize(query.RecordCount());
}

}  // namespace bench
