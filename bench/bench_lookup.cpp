// B4: the quotation window's customer-name lookup on one keystroke at 100,000 customers, every
// matching row read, against the same LIKE query run with SQLite alone. "S4321" is a number being
// typed; "S" is the first keystroke, which every customer matches. On the server: the same lookup
// with QUOTE_DATABASE naming it, against the query run with libpq alone (ILIKE: the file's LIKE
// ignores the case of Latin letters).
#include "BenchDatabase.h"
#include "BenchServer.h"
#include "BenchSupport.h"
#include "Paired.h"
#include "data/QueryCatalogue.h"

namespace bench {

namespace {

void Lookup(benchmark::State& state, const QString& typed) {
    const QString path = LargeDatabase();
    SqliteDb plain = OpenPlain(path);
    QueryOnFile data(path, "select * from customer");
    const SearchQuery search = ContainsMatch("customer", {"Cust_no"}, typed);
    Paired paired(state);
    for (auto _ : state) {
        paired.Run([&] { OpenSearchAndReadAll(*data.query, search); },
                   [&] { ReadAsText(plain.get(), search.sql, "%" + typed + "%"); });
    }
    paired.Report(1.5);
    state.counters["rows"] = data.query->RecordCount();
}

void ServerLookup(benchmark::State& state, const QString& typed) {
    const std::optional<QString> server = ServerOrSkip(state);
    if (!server) {
        return;
    }
    PlainConn plain = ConnectPlain(*server);
    QueryOnFile data = QueryOnServer(*server, "select * from customer");
    const SearchQuery search = ContainsMatch("customer", {"Cust_no"}, typed);
    const QByteArray pattern = ("%" + typed + "%").toUtf8();
    Paired paired(state);
    for (auto _ : state) {
        paired.Run([&] { OpenSearchAndReadAll(*data.query, search); },
                   [&] {
                       ReadAsText(plain.get(), "select * from customer where cust_no ilike $1",
                                  {pattern});
                   });
    }
    paired.Report(1.5);
    state.counters["rows"] = data.query->RecordCount();
}

void B4_CustomerLookup_100k(benchmark::State& state) {
    Lookup(state, "S4321");
}
void B4_CustomerLookup_100k_first_key(benchmark::State& state) {
    Lookup(state, "S");
}

void B4_Server_CustomerLookup_100k(benchmark::State& state) {
    ServerLookup(state, "S4321");
}
void B4_Server_CustomerLookup_100k_first_key(benchmark::State& state) {
    ServerLookup(state, "S");
}

}  // namespace

BENCHMARK(B4_CustomerLookup_100k)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(B4_CustomerLookup_100k_first_key)
    ->UseManualTime()
    ->Iterations(9)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(B4_Server_CustomerLookup_100k)
    ->UseManualTime()
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(B4_Server_CustomerLookup_100k_first_key)
    ->UseManualTime()
    ->Iterations(9)
    ->Unit(benchmark::kMillisecond);

}  // namespace bench
