// B2: a header move re-filtering the quotation lines, with 1,000,000 fetched lines against
// the same move with 10,000 and 100,000: the cost must not grow with the lines fetched.
#include <QString>
#include <array>
#include <random>

#include "BenchDatabase.h"
#include "BenchSupport.h"
#include "Paired.h"
#include "data/TADODataSet.h"
#include "data/TDataSource.h"
#include "engine/Databases.h"

namespace bench {

namespace {

// The quotation window after a find: headers, and all lines linked to them. The first
// `headers` headers and their lines stand for a firm of that size.
struct LinkedHeadersAndLines {
    LinkedHeadersAndLines(const QString& path, int headers) {
        connection.SetConnectionString(ConnectionStringFor(path));
        connection.SetMode(TConnectMode::cmReadWrite);
        master.setObjectName("ADODataSetMaster");
        master.SetConnection(&connection);
        master.SetCommandText(
            QStringLiteral("select * from Quomaster where _rowid_ <= %1").arg(headers));
        masterSource.SetDataSet(&master);
        lines.setObjectName("ADODataSetDilate");
        lines.SetConnection(&connection);
        lines.SetCommandText(QStringLiteral("select * from QuoDilate where _rowid_ <= %1")
                                 .arg(headers * kLinesPerHeader));
        lines.SetDataSource(&masterSource);
        lines.SetMasterFields("Cust_no;Quotation_number");
        master.Open();
        lines.Open();
    }
    Databases databases = Databases::Choose();
    TADOConnection connection{databases};
    TADODataSet master;
    TDataSource masterSource;
    TADODataSet lines;
};

constexpr int kMovesPerSample = 200;

// A clerk clicking anywhere in the header grid, or stepping down it row by row.
enum class Moves { Anywhere, Stepping };

double SecondsPerMove(LinkedHeadersAndLines& pair, Moves moves, std::mt19937& random) {
    const int headers = pair.master.RecordCount();
    std::uniform_int_distribution<int> anyHeader(0, headers - 1);
    std::array<int, kMovesPerSample> targets;
    int next = anyHeader(random);
    for (int& t : targets) {
        t = moves == Moves::Anywhere ? anyHeader(random) : next++ % headers;
    }
    return SecondsOf([&] {
               for (int t : targets) {
                   pair.master.MoveTo(t);
                   benchmark::DoNotOptimize(pair.lines.RecordCount());
               }
           }) /
           kMovesPerSample;
}

void HeaderMove(benchmark::State& state, Moves moves) {
    const QString path = LargeDatabase();
    std::array<LinkedHeadersAndLines, 3> sizes = {LinkedHeadersAndLines(path, kCustomers / 100),
                                                  LinkedHeadersAndLines(path, kCustomers / 10),
                                                  LinkedHeadersAndLines(path, kCustomers)};
    std::mt19937 random(7);
    RunAtThreeSizes(
        state, [&](int size) { return SecondsPerMove(sizes[size], moves, random); },
        {"us_move_10k_lines", "us_move_100k_lines", "us_move_1M_lines"}, 1e6, 1.5);
}

void B2_HeaderMove_1M_lines_anywhere(benchmark::State& state) {
    HeaderMove(state, Moves::Anywhere);
}
void B2_HeaderMove_1M_lines_stepping(benchmark::State& state) {
    HeaderMove(state, Moves::Stepping);
}

}  // namespace

BENCHMARK(B2_HeaderMove_1M_lines_anywhere)
    ->UseManualTime()
    ->Iterations(100)
    ->Unit(benchmark::kNanosecond);
BENCHMARK(B2_HeaderMove_1M_lines_stepping)
    ->UseManualTime()
    ->Iterations(100)
    ->Unit(benchmark::kNanosecond);

}  // namespace bench
