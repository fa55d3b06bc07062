// B3: the customer window's New at 100,000 customers (reload every customer, go to the last,
// work out the next number, append), against reading the customer table with SQLite alone.
#include "BenchDatabase.h"
#include "BenchSupport.h"
#include "Paired.h"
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

}  // namespace

BENCHMARK(B3_CustomerNew_100k)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);

}  // namespace bench
