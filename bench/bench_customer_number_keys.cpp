// B7: a clerk types a customer number into the quotation window's customer-number box, key by
// key, at 100,000 and at 1,000,000 customers, a key every 200 ms. The window cannot repaint
// while a key is being handled, nor while any later piece of work runs (the rows of the search
// read on in the background): the figure is the longest of these, the key's handling or any
// single turn of the event loop until the next key; the baseline is one frame (16 ms, a
// constant, not measured). And at 1,000,000 customers, the time from the third key until the
// name box shows the first matching customer's name, against 100 ms.
#include <QAbstractButton>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "BenchSupport.h"
#include "CustomerFiles.h"
#include "Paired.h"
#include "WindowSupport.h"
#include "controls/TDBEdit.h"
#include "engine/Databases.h"
#include "quotation/QuotationUnt.h"
#include "support/in_folder.h"

namespace bench {

namespace {

constexpr double kFrameSeconds = 0.016;
constexpr double kAnswerSeconds = 0.100;
constexpr double kNameGiveUpSeconds = 30;

// "S" to "S12345", then erased with Backspace down to nothing: the box's text after each key.
constexpr int kKeys = 12;
const std::array<QString, kKeys> kTextAfterKey = {"S",     "S1",   "S12", "S123", "S1234", "S12345",
                                                  "S1234", "S123", "S12", "S1",   "S",     ""};

// The name of the first customer in stored order whose number contains `text`: what the name
// box must show.
QString FirstNameContaining(sqlite3* db, const QString& text) {
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(db,
                       "select cust_name from customer where cust_no like ?1 "
                       "order by _rowid_ limit 1",
                       -1, &raw, nullptr);
    SqliteStmt stmt(raw);
    const QByteArray pattern = ("%" + text + "%").toUtf8();
    sqlite3_bind_text(raw, 1, pattern.constData(), static_cast<int>(pattern.size()), SQLITE_STATIC);
    if (sqlite3_step(raw) != SQLITE_ROW) {
        return {};
    }
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(raw, 0)));
}

// A quotation window on the file in `folder`, a new header begun (the clerk's New) and the
// focus in its empty customer-number box.
struct QuotationAtNewHeader {
    explicit QuotationAtNewHeader(const QString& folder)
        : prompts(SilentPrompts::Install()),
          inFolder(folder),
          window(std::make_unique<TQuotation>(nullptr, databases)) {
        window->show();
        QApplication::setActiveWindow(window.get());
        if (!QTest::qWaitForWindowActive(window.get())) {
            throw std::runtime_error("the quotation window never became active");
        }
        QTest::mouseClick(Child<QAbstractButton>(*window, "BtnNew"), Qt::LeftButton);
        QApplication::processEvents();
        number->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    ~QuotationAtNewHeader() { PromptService::install(new PromptService); }

    SilentPrompts& prompts;
    testsupport::InFolder inFolder;
    Databases databases = Databases::File();
    std::unique_ptr<TQuotation> window;
    TDBEdit* number = Child<TDBEdit>(*window, "DBEdit1");
    TDBEdit* name = Child<TDBEdit>(*window, "DBEdit2");
};

constexpr double kKeyPauseSeconds = 0.2;

// The longest the window is kept from repainting from the key on, until the next key: the
// key's own handling, or the longest turn of the event loop after it (a timer that fires on
// every turn tells when each one ends).
double PressKey(QWidget* box, int step) {
    const double key = SecondsOf([&] {
        if (step < kKeys / 2) {  // typing; then erasing
            QTest::keyClick(box, kTextAfterKey[step].back().toLatin1());
        } else {
            QTest::keyClick(box, Qt::Key_Backspace);
        }
    });
    QElapsedTimer clock;
    clock.start();
    double longestTurn = 0;
    double lastTurn = 0;
    QTimer everyTurn;
    everyTurn.setInterval(0);
    QObject::connect(&everyTurn, &QTimer::timeout, [&] {
        const double now = clock.nsecsElapsed() / 1e9;
        longestTurn = std::max(longestTurn, now - lastTurn);
        lastTurn = now;
    });
    everyTurn.start();
    while (clock.nsecsElapsed() / 1e9 < kKeyPauseSeconds) {
        QApplication::processEvents();
    }
    return std::max(key, longestTurn);
}

void TypeNumberKeys(benchmark::State& state, int customers) {
    const QString folder = CustomerFolder(customers);
    SqliteDb plain = OpenPlain(folder + "/data.mdb");
    std::array<QString, kKeys> expected;
    for (int step = 0; step < kKeys; ++step) {
        expected[step] = FirstNameContaining(plain.get(), kTextAfterKey[step]);
        if (expected[step].isEmpty()) {
            state.SkipWithError("no customer in the file matches a typed text");
            return;
        }
    }
    QuotationAtNewHeader quotation(folder);
    std::array<std::vector<double>, kKeys> samples;
    QString wrong;
    for (auto _ : state) {
        double worst = 0;
        for (int step = 0; step < kKeys; ++step) {
            samples[step].push_back(PressKey(quotation.number, step));
            worst = std::max(worst, samples[step].back());
            if (quotation.number->text() != kTextAfterKey[step] ||
                quotation.name->text() != expected[step]) {
                wrong = QStringLiteral("after \"%1\" the boxes show \"%2\" / \"%3\", not \"%4\"")
                            .arg(kTextAfterKey[step], quotation.number->text(),
                                 quotation.name->text(), expected[step]);
            }
        }
        state.SetIterationTime(worst);
    }
    if (!wrong.isEmpty() || !quotation.prompts.shown.isEmpty()) {
        state.SkipWithError(qPrintable(wrong + quotation.prompts.shown.join(" | ")));
        return;
    }
    double worstMedian = 0;
    int worstStep = 0;
    for (int step = 0; step < kKeys; ++step) {
        if (Median(samples[step]) > worstMedian) {
            worstMedian = Median(samples[step]);
            worstStep = step;
        }
    }
    // 1 to 6: typing "S" to "S12345"; 7 to 12: each Backspace after it.
    state.counters["worst_key_no"] = worstStep + 1;
    state.counters["first_key_ms"] = Median(samples[0]) * 1e3;
    state.counters["3_chars_ms"] = Median(samples[2]) * 1e3;
    state.counters["6_chars_ms"] = Median(samples[5]) * 1e3;
    state.counters["worst_key_ms"] = worstMedian * 1e3;
    state.counters["baseline_ms"] = kFrameSeconds * 1e3;
    SetFigure(state, "", worstMedian / kFrameSeconds, 1.0);
}

void B7_CustomerNumberKeys_100k(benchmark::State& state) {
    TypeNumberKeys(state, 100000);
}
void B7_CustomerNumberKeys_1M(benchmark::State& state) {
    TypeNumberKeys(state, kMillionCustomers);
}

// From the third key of "S12" until the name box shows the first matching name.
void B7_NameShown_3_chars_1M(benchmark::State& state) {
    const QString folder = CustomerFolder(kMillionCustomers);
    const QString expected = FirstNameContaining(OpenPlain(folder + "/data.mdb").get(), "S12");
    if (expected.isEmpty()) {
        state.SkipWithError("no customer in the file matches S12");
        return;
    }
    QuotationAtNewHeader quotation(folder);
    std::vector<double> samples;
    bool shown = true;
    for (auto _ : state) {
        quotation.number->selectAll();
        QTest::keyClick(quotation.number, Qt::Key_Backspace);
        QTest::keyClicks(quotation.number, "S1");
        QApplication::processEvents();
        const double seconds = SecondsOf([&] {
            QTest::keyClick(quotation.number, '2');
            shown = ProcessEventsUntil([&] { return quotation.name->text() == expected; },
                                       kNameGiveUpSeconds) &&
                    shown;
        });
        samples.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    if (!shown || !quotation.prompts.shown.isEmpty()) {
        state.SkipWithError(qPrintable("the name box did not show " + expected + " " +
                                       quotation.prompts.shown.join(" | ")));
        return;
    }
    state.counters["ms"] = Median(samples) * 1e3;
    state.counters["baseline_ms"] = kAnswerSeconds * 1e3;
    SetFigure(state, "", Median(samples) / kAnswerSeconds, 1.0);
}

}  // namespace

BENCHMARK(B7_CustomerNumberKeys_100k)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(B7_CustomerNumberKeys_1M)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(B7_NameShown_3_chars_1M)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace bench
