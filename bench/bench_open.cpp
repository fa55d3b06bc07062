// B1: opening a data set on a whole table and reading every row (a data set reads on after
// its first rows; RecordCount has it read the rest at once), against reading the same query
// with SQLite alone, and the memory the data set holds per row against the row's text. On the
// server: the same open with QUOTE_DATABASE naming it, against the query read with libpq alone.
#include "BenchDatabase.h"
#include "BenchServer.h"
#include "BenchSupport.h"
#include "Paired.h"

namespace bench {

namespace {

void OpenWholeTable(benchmark::State& state, const QString& sql) {
    const QString path = LargeDatabase();
    SqliteDb plain = OpenPlain(path);
    QueryOnFile data(path, sql);
    TADOQuery& query = *data.query;

    const TextRead text = ReadAsText(plain.get(), sql);
    const std::size_t before = MemoryInUse();
    OpenAndReadAll(query);
    const double held = static_cast<double>(MemoryInUse() - before);
    query.Close();

    Paired paired(state);
    for (auto _ : state) {
        paired.Run([&] { OpenAndReadAll(query); }, [&] { ReadAsText(plain.get(), sql); });
        query.Close();
    }
    paired.Report(1.5);
    const double rows = static_cast<double>(text.rows);
    state.counters["rows"] = rows;
    state.counters["bytes_per_row"] = held / rows;
    state.counters["text_bytes_per_row"] = static_cast<double>(text.textBytes) / rows;
    SetFigure(state, "memory_", held / static_cast<double>(text.textBytes), 2.0);
}

void B1_OpenCustomers_100k(benchmark::State& state) {
    OpenWholeTable(state, "select * from customer");
}
void B1_OpenLines_1M(benchmark::State& state) {
    OpenWholeTable(state, "select * from QuoDilate");
}

void B1_Server_OpenCustomers_100k(benchmark::State& state) {
    const std::optional<QString> server = ServerOrSkip(state);
    if (!server) {
        return;
    }
    const char* const sql = "select * from customer";
    PlainConn plain = ConnectPlain(*server);
    QueryOnFile data = QueryOnServer(*server, sql);
    TADOQuery& query = *data.query;
    Paired paired(state);
    for (auto _ : state) {
        paired.Run([&] { OpenAndReadAll(query); }, [&] { ReadAsText(plain.get(), sql); });
        query.Close();
    }
    paired.Report(1.5);
    state.counters["rows"] = static_cast<double>(ReadAsText(plain.get(), sql).rows);
}

}  // namespace

BENCHMARK(B1_OpenCustomers_100k)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);
BENCHMARK(B1_OpenLines_1M)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(B1_Server_OpenCustomers_100k)
    ->UseManualTime()
    ->Iterations(9)
    ->Unit(benchmark::kMillisecond);

}  // namespace bench
