// B5: one durable Post of a changed customer row, against a plain SQLite UPDATE in its own
// transaction on the same file with the same settings (journal and flushes as SQLite's
// defaults, the same busy timeout). The file sits on the build folder's disk. On the server:
// the same Post with QUOTE_DATABASE naming it, against a plain autocommit UPDATE over libpq.
#include <QTemporaryDir>
#include <functional>

#include "BenchDatabase.h"
#include "BenchServer.h"
#include "BenchSupport.h"
#include "Paired.h"

namespace bench {

namespace {

void Exec(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        throw std::runtime_error(sqlite3_errmsg(db));
    }
}

// Each turn changes the first customer's tel1 in the data set and posts it, and the baseline
// writes the same new text into the second customer its own way.
void PostInTurns(benchmark::State& state, TADOQuery& query,
                 const std::function<void(const QByteArray& tel)>& baseline) {
    int round = 0;
    Paired paired(state);
    for (auto _ : state) {
        const QByteArray tel = QStringLiteral("02-%1").arg(++round, 8, 10, QChar('0')).toUtf8();
        query.Edit();
        query.FieldByName("tel1").SetAsString(QString::fromUtf8(tel));
        paired.Run([&] { query.Post(); }, [&] { baseline(tel); });
    }
    paired.Report(1.3);
}

void B5_PostChangedRow(benchmark::State& state) {
    QDir().mkpath(QUOTE_BENCH_CACHE);
    QTemporaryDir folder(QUOTE_BENCH_CACHE "/post-XXXXXX");
    const QString path = folder.filePath("data.mdb");
    GenerateDatabase(path, 1000);
    SqliteDb plain = OpenPlain(path);
    QueryOnFile data(path, "select * from customer");
    TADOQuery& query = *data.query;
    query.Open();  // the data set changes the first customer, the baseline the second

    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(plain.get(), "update customer set tel1 = ? where _rowid_ = 2", -1, &raw,
                       nullptr);
    SqliteStmt update(raw);
    PostInTurns(state, query, [&](const QByteArray& tel) {
        Exec(plain.get(), "BEGIN IMMEDIATE");
        sqlite3_bind_text(raw, 1, tel.constData(), static_cast<int>(tel.size()), SQLITE_STATIC);
        sqlite3_step(raw);
        sqlite3_reset(raw);
        Exec(plain.get(), "COMMIT");
    });
}

void B5_Server_PostChangedRow(benchmark::State& state) {
    const std::optional<QString> server = ServerOrSkip(state);
    if (!server) {
        return;
    }
    PlainConn plain = ConnectPlain(*server);
    QueryOnFile data = QueryOnServer(*server, "select * from customer");
    TADOQuery& query = *data.query;
    query.Open();  // the data set changes the first customer, the baseline the second
    const PlainResult second = ExecPlain(
        plain.get(), "select row_no from quote_rows.customer order by row_no offset 1 limit 1", {});
    const QByteArray secondRow = PQgetvalue(second.get(), 0, 0);
    PostInTurns(state, query, [&](const QByteArray& tel) {
        ExecPlain(plain.get(), "update quote_rows.customer set tel1 = $1 where row_no = $2",
                  {tel, secondRow});
    });
}

}  // namespace

BENCHMARK(B5_PostChangedRow)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);
// A round trip is short and the machine's load bursty: more turns for a steady median.
BENCHMARK(B5_Server_PostChangedRow)
    ->UseManualTime()
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

}  // namespace bench
