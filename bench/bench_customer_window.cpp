// B8: opening the customer window at 1,000,000 customers until its grid has painted its first
// screenful, against the same at 1,000 customers. B9: the memory one open customer window holds
// over 1,000,000 customers, against the customer table's text; and what a second one adds. Both
// on the file, and on the server the run names, over the customers it holds (B8's baseline
// there: the file's 1,000 customers).
#include <QEvent>
#include <QTemporaryDir>
#include <memory>
#include <optional>

#include "BenchServer.h"
#include "BenchSupport.h"
#include "CustomerFiles.h"
#include "Paired.h"
#include "WindowSupport.h"
#include "controls/TDBEdit.h"  // TDBGrid.h needs it complete
#include "controls/TDBGrid.h"
#include "customer/CustomUnt.h"
#include "engine/Databases.h"
#include "support/in_folder.h"

namespace bench {

namespace {

constexpr double kFirstPaintGiveUpSeconds = 120;

// Notes the first paint event of the widget it watches.
class FirstPaint : public QObject {
  public:
    bool seen = false;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        seen = seen || event->type() == QEvent::Paint;
        return false;
    }
};

// A customer window opened on the file in `folder` and shown, returned once its grid has
// painted (its first paint event handled).
std::unique_ptr<TCustFrm> OpenCustomerWindow(const QString& folder, Databases& files) {
    FirstPaint paint;
    std::unique_ptr<TCustFrm> window;
    {
        const testsupport::InFolder inFolder(folder);
        window = std::make_unique<TCustFrm>(nullptr, files);
    }
    QWidget* screen = Child<TDBGrid>(*window, "DBGrid1")->viewport();
    screen->installEventFilter(&paint);
    window->show();
    const bool painted = ProcessEventsUntil([&] { return paint.seen; }, kFirstPaintGiveUpSeconds);
    screen->removeEventFilter(&paint);
    if (!painted) {
        throw std::runtime_error("the customer grid never painted");
    }
    return window;
}

// The grid's first row is the first customer: the window shows the file's rows.
bool ShowsFirstCustomer(const TCustFrm& window) {
    const TDBGrid* grid = Child<TDBGrid>(window, "DBGrid1");
    return grid->model()->rowCount() > 0 &&
           grid->model()->index(0, 0).data().toString() == QStringLiteral("S001");
}

// The window's rows are read on while the program is idle: memory counts once the grid shows
// every customer of the file.
bool ShowsAllRows(const TCustFrm& window, int customers) {
    const TDBGrid* grid = Child<TDBGrid>(window, "DBGrid1");
    return ProcessEventsUntil([&] { return grid->model()->rowCount() == customers; },
                              kFirstPaintGiveUpSeconds);
}

// Opens the customer window over many customers (`large`, in `largeFolder`) and over 1,000 on
// the file, in turns.
void OpenInTurns(benchmark::State& state, Databases& large, const QString& largeFolder) {
    Databases files = Databases::File();
    const QString small = CustomerFolder(1000);
    SilentPrompts& prompts = SilentPrompts::Install();
    Paired paired(state);
    bool right = true;
    for (auto _ : state) {
        std::unique_ptr<TCustFrm> largeWindow;
        std::unique_ptr<TCustFrm> smallWindow;
        paired.Run([&] { largeWindow = OpenCustomerWindow(largeFolder, large); },
                   [&] { smallWindow = OpenCustomerWindow(small, files); });
        right = right && ShowsFirstCustomer(*largeWindow) && ShowsFirstCustomer(*smallWindow);
    }
    const QStringList shown = prompts.shown;
    PromptService::install(new PromptService);
    if (!right || !shown.isEmpty()) {
        state.SkipWithError(qPrintable("the grid did not show S001 first " + shown.join(" | ")));
        return;
    }
    paired.Report(3.0);
}

void B8_CustomerWindowOpen_1M(benchmark::State& state) {
    Databases files = Databases::File();
    OpenInTurns(state, files, CustomerFolder(kMillionCustomers));
}

void B8_CustomerWindowOpen_server(benchmark::State& state) {
    const std::optional<QString> server = ServerOrSkip(state);
    if (!server) {
        return;
    }
    ServerCustomers(state, *server);
    Databases shared = Databases::Server(*server, std::chrono::seconds(30));
    const QTemporaryDir folder;  // no data.mdb in it
    OpenInTurns(state, shared, folder.path());
}

// The memory one customer window holds once it shows every customer, against the table's
// text; and what a second one adds.
void MeasureWindows(benchmark::State& state, Databases& where, const QString& folder, int customers,
                    std::size_t textBytes) {
    Databases files = Databases::File();
    SilentPrompts& prompts = SilentPrompts::Install();
    // A first window anywhere sets up what every window shares (fonts, styles, glyphs).
    OpenCustomerWindow(CustomerFolder(1000), files).reset();
    double first = 0;
    double second = 0;
    bool whole = true;
    double readAll = 0;
    for (auto _ : state) {
        const std::size_t before = MemoryInUse();
        std::unique_ptr<TCustFrm> one;
        readAll = SecondsOf([&] {
            one = OpenCustomerWindow(folder, where);
            whole = ShowsAllRows(*one, customers) && whole;
        });
        const std::size_t withOne = MemoryInUse();
        std::unique_ptr<TCustFrm> two = OpenCustomerWindow(folder, where);
        whole = ShowsAllRows(*two, customers) && whole;
        const std::size_t withTwo = MemoryInUse();
        first = static_cast<double>(withOne) - static_cast<double>(before);
        second = static_cast<double>(withTwo) - static_cast<double>(withOne);
        state.SetIterationTime(1);
    }
    const QStringList shown = prompts.shown;
    PromptService::install(new PromptService);
    if (!whole || !shown.isEmpty()) {
        state.SkipWithError(
            qPrintable("the grid did not come to show every customer " + shown.join(" | ")));
        return;
    }
    state.counters["text_MB"] = textBytes / 1e6;
    state.counters["read_all_s"] = readAll;  // from building the window until every row shows
    state.counters["first_MB"] = first / 1e6;
    state.counters["second_MB"] = second / 1e6;
    SetFigure(state, "", first / static_cast<double>(textBytes), 1.2);
    SetFigure(state, "second_", first > 0 ? second / first : 0, 1.0);
}

void B9_CustomerWindowMemory_1M(benchmark::State& state) {
    Databases files = Databases::File();
    const QString folder = CustomerFolder(kMillionCustomers);
    MeasureWindows(
        state, files, folder, kMillionCustomers,
        ReadAsText(OpenPlain(folder + "/data.mdb").get(), "select * from customer").textBytes);
}

void B9_CustomerWindowMemory_server(benchmark::State& state) {
    const std::optional<QString> server = ServerOrSkip(state);
    if (!server) {
        return;
    }
    const int customers = ServerCustomers(state, *server);
    const std::size_t textBytes =
        ReadAsText(ConnectPlain(*server).get(), "SELECT * FROM customer").textBytes;
    Databases shared = Databases::Server(*server, std::chrono::seconds(30));
    const QTemporaryDir folder;
    MeasureWindows(state, shared, folder.path(), customers, textBytes);
}

}  // namespace

BENCHMARK(B8_CustomerWindowOpen_1M)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(B9_CustomerWindowMemory_1M)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(B8_CustomerWindowOpen_server)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(B9_CustomerWindowMemory_server)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace bench
