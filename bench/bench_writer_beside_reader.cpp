// B11: another program saving one customer while this program opens the customer window at
// 1,000,000 customers again and again (each open reads every customer on a thread of its own),
// on a loaded machine: how long the other program's saves wait, against the same saves with no
// reader, and how many give up with "database is locked".
#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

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

constexpr int kSaves = 20;
constexpr double kSavePauseSeconds = 0.15;
constexpr int kLoadProcesses = 4;  // with the reader and the writer: a load of about six

// The other program: a process of its own that saves, `saves` times.
std::unique_ptr<QProcess> StartSaving(const QString& file) {
    auto process = std::make_unique<QProcess>();
    process->start(QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral(QUOTE_BENCH_SOURCE "/another_program_saves.py"), file,
                    QString::number(kSaves), QString::number(kSavePauseSeconds)});
    if (!process->waitForStarted(10000)) {
        throw std::runtime_error("the saving program did not start");
    }
    return process;
}

struct Saves {
    std::vector<double> ms;
    int locked = 0;
};

Saves Collected(QProcess& process) {
    Saves saves;
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
        if (line == "locked") {
            ++saves.locked;
        } else if (!line.isEmpty()) {
            saves.ms.push_back(line.toDouble());
        }
    }
    std::sort(saves.ms.begin(), saves.ms.end());
    return saves;
}

double Median(const std::vector<double>& sorted) {
    return sorted.empty() ? 0 : sorted[sorted.size() / 2];
}

// Busy processes of no use, so that the reader, the writer and the program share the cores.
struct Load {
    Load() {
        for (int i = 0; i < kLoadProcesses; ++i) {
            auto& burner = burners.emplace_back(std::make_unique<QProcess>());
            burner->start(QStringLiteral("/bin/sh"),
                          {QStringLiteral("-c"), QStringLiteral("while :; do :; done")});
            burner->waitForStarted();
        }
    }
    ~Load() {
        for (auto& burner : burners) {
            burner->kill();
            burner->waitForFinished();
        }
    }
    std::vector<std::unique_ptr<QProcess>> burners;
};

// Opens the customer window over the file's folder and lets it read every row.
void OpenWindowAndReadAll(const QString& folder, Databases& files, int customers) {
    std::unique_ptr<TCustFrm> window;
    {
        const testsupport::InFolder inFolder(folder);
        window = std::make_unique<TCustFrm>(nullptr, files);
    }
    window->show();
    const TDBGrid* grid = Child<TDBGrid>(*window, "DBGrid1");
    ProcessEventsUntil([&] { return grid->model()->rowCount() == customers; }, 120);
}

void B11_WriterBesideAReadingWindow_1M(benchmark::State& state) {
    Databases files = Databases::File();
    const QString folder = CustomerFolder(kMillionCustomers);
    const QString file = folder + QStringLiteral("/data.mdb");
    SilentPrompts& prompts = SilentPrompts::Install();
    OpenWindowAndReadAll(folder, files, kMillionCustomers);  // the file as the program leaves it
    Saves alone;
    Saves beside;
    for (auto _ : state) {
        const Load load;
        {
            auto saving = StartSaving(file);
            saving->waitForFinished(120000);
            alone = Collected(*saving);
        }
        auto saving = StartSaving(file);
        while (saving->state() != QProcess::NotRunning) {
            OpenWindowAndReadAll(folder, files, kMillionCustomers);
        }
        beside = Collected(*saving);
        state.SetIterationTime(1);
    }
    const QStringList shown = prompts.shown;
    PromptService::install(new PromptService);
    if (!shown.isEmpty() || beside.ms.empty() || alone.ms.empty()) {
        state.SkipWithError(qPrintable("the windows or the saves failed " + shown.join(" | ")));
        return;
    }
    const double worst = beside.ms.back();
    state.counters["alone_median_ms"] = Median(alone.ms);
    state.counters["alone_worst_ms"] = alone.ms.back();
    state.counters["beside_median_ms"] = Median(beside.ms);
    state.counters["beside_worst_ms"] = worst;
    state.counters["locked"] = beside.locked + alone.locked;
    // The target: the worst wait within 50 ms, or within twice the worst with no reader.
    const double allowed = std::max(50.0, 2 * alone.ms.back());
    SetFigure(state, "", beside.locked > 0 ? 99 : worst / allowed, 1.0);
}

}  // namespace

BENCHMARK(B11_WriterBesideAReadingWindow_1M)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace bench
