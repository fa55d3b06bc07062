// B3: the customer window's New at 100,000 customers (reload every customer, go to the last,
// work out the next number, append), against reading the customer table with SQLite alone; and
// at 1,000,000 customers on the file and on the server, against 100 ms: each New after another
// program changed a customer, so that none can take the rows an earlier open read, and after a
// clerk's pause of 0.3 s.
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "BenchDatabase.h"
#include "BenchServer.h"
#include "BenchSupport.h"
#include "CustomerFiles.h"
#include "Paired.h"
#include "WindowSupport.h"
#include "customer/logic/CustomerMaintenance.h"
#include "logic/ClerkPrompts.h"
#include "support/plain_controls.h"

namespace bench {

namespace {

// The customer logic with plain controls in place of the window's.
struct CustomerLogic {
    explicit CustomerLogic(TADOQuery& query)
        : maintenance(
              query,
              {&editors[0], &editors[1], &editors[2], &editors[3], &editors[4], &editors[5],
               &editors[6], &editors[7], &editors[8], &editors[9], &editors[10], &editors[11]},
              {&switches[0], &switches[1], &switches[2], &switches[3]},
              {&searchBoxes[0], &searchBoxes[1]}, clerkPrompts) {}
    PlainTextControl editors[12];
    PlainSwitch switches[4];
    PlainTextControl searchBoxes[2];
    // Every question answered with OK, as a clerk confirming each step.
    struct ConfirmingPrompts : ClerkPrompts {
        bool AskQuestion(const QString&) override { return true; }
        void ShowInformation(const QString&) override {}
    } clerkPrompts;
    CustomerMaintenance maintenance;
};

void B3_CustomerNew_100k(benchmark::State& state) {
    const QString path = LargeDatabase();
    SqliteDb plain = OpenPlain(path);
    QueryOnFile data(path, "select * from customer");
    data.query->Open();
    CustomerLogic logic(*data.query);
    Paired paired(state);
    for (auto _ : state) {
        paired.Run([&] { logic.maintenance.New(); },
                   [&] { ReadAsText(plain.get(), "select * from customer"); });
    }
    paired.Report(1.6);
    state.counters["next_number_is_S100001"] =
        logic.editors[0].text == QStringLiteral("S100001") ? 1 : 0;
}

constexpr double kNewSeconds = 0.100;

// New again and again, another program's change before each: the time of New alone, and the
// number it proposed.
void TimeNewAfterChanges(benchmark::State& state, TADOQuery& query,
                         const std::function<void(int)>& changeElsewhere, const QString& next) {
    query.Open();
    CustomerLogic logic(query);
    std::vector<double> samples;
    int turn = 0;
    for (auto _ : state) {
        changeElsewhere(++turn);
        ProcessEventsUntil([] { return false; }, 0.3);  // a clerk's pause: earlier rows arrive
        const double seconds = SecondsOf([&] { logic.maintenance.New(); });
        samples.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    state.counters["ms"] = Median(samples) * 1e3;
    state.counters["worst_ms"] = *std::max_element(samples.begin(), samples.end()) * 1e3;
    state.counters["baseline_ms"] = kNewSeconds * 1e3;
    state.counters["number_is_right"] = logic.editors[0].text == next ? 1 : 0;
    SetFigure(state, "", Median(samples) / kNewSeconds, 1.0);
}

void B3_CustomerNew_1M(benchmark::State& state) {
    const QString path = CustomerFolder(kMillionCustomers) + "/data.mdb";
    SqliteDb plain = OpenPlain(path);
    sqlite3_busy_timeout(plain.get(), 5000);
    QueryOnFile data(path, "select * from customer");
    TimeNewAfterChanges(
        state, *data.query,
        [&](int turn) {
            const QByteArray sql = "update customer set fax = '" + QByteArray::number(turn) +
                                   "' where cust_no = 'S001'";
            sqlite3_exec(plain.get(), sql.constData(), nullptr, nullptr, nullptr);
        },
        QStringLiteral("S1000001"));
}

// On the server the run names, over the customers it holds, numbered S001 on.
void B3_CustomerNew_server(benchmark::State& state) {
    const std::optional<QString> server = ServerOrSkip(state);
    if (!server) {
        return;
    }
    PlainConn plain = ConnectPlain(*server);
    const int customers = ServerCustomers(state, *server);
    QueryOnFile data = QueryOnServer(*server, "select * from customer");
    TimeNewAfterChanges(
        state, *data.query,
        [&](int turn) {
            ExecPlain(plain.get(), "UPDATE customer SET fax = $1 WHERE cust_no = 'S001'",
                      {QByteArray::number(turn)});
        },
        QStringLiteral("S%1").arg(customers + 1, 3, 10, QLatin1Char('0')));
}

}  // namespace

BENCHMARK(B3_CustomerNew_100k)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);
BENCHMARK(B3_CustomerNew_1M)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);
BENCHMARK(B3_CustomerNew_server)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);

}  // namespace bench
