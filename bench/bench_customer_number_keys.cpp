// B7: a clerk types customer numbers into the quotation window's customer-number box, key by
// key, at 100,000 and at 1,000,000 customers, a key at least every 200 ms: texts that match
// every customer (the first key), that match early, that match nothing ("S12X"), that match only
// far down the table ("S999999"), and Backspace back to an empty box. The window cannot repaint
// while a key is being handled, nor while any later piece of work runs (the search's rows read
// on in the background): the first figure is the longest of these, the key's handling or any
// single turn of the event loop until the next key, over the worst key; its baseline is one
// frame (16 ms, a constant, not measured). The second is the longest a text of three characters
// or more waits for its answer (the name box showing the first matching customer's name, or the
// search known to match nothing), against 100 ms.
#include <QAbstractButton>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "BenchServer.h"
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
constexpr double kAnswerGiveUpSeconds = 30;
constexpr double kKeyPauseSeconds = 0.2;

// A key: a character typed, or Backspace (0).
struct Key {
    char typed;
};
constexpr char kBackspace = 0;

// What the clerk types: the first key, matches early, a typo that matches nothing and its
// erasing, then a number near the end of the table (`late`), erased again to an empty box.
std::vector<Key> KeysTyped(const QString& late) {
    std::vector<Key> keys;
    for (char c : std::string("S12X")) {
        keys.push_back({c});
    }
    keys.insert(keys.end(), 4, Key{kBackspace});
    for (QChar c : late) {
        keys.push_back({c.toLatin1()});
    }
    keys.insert(keys.end(), static_cast<std::size_t>(late.size()), Key{kBackspace});
    return keys;
}

// The number of the customer `customers` - 1 rows down: matched only near the end.
QString LateNumber(int customers) {
    return QStringLiteral("S%1").arg(customers - 1, 3, 10, QLatin1Char('0'));
}

// The name of the first customer in stored order whose number contains `text`: what the name
// box must show; empty when none does.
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
    QuotationAtNewHeader(const QString& folder, Databases where)
        : prompts(SilentPrompts::Install()),
          inFolder(folder),
          databases(std::move(where)),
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

    // The search behind the name box has its first row, or is known to have none.
    bool Answered() const {
        const TADOQuery& customers = window->CustomerQuery();
        return !customers.Active() || customers.RecNo() >= 0 || !customers.Fetching();
    }

    SilentPrompts& prompts;
    testsupport::InFolder inFolder;
    Databases databases;
    std::unique_ptr<TQuotation> window;
    TDBEdit* number = Child<TDBEdit>(*window, "DBEdit1");
    TDBEdit* name = Child<TDBEdit>(*window, "DBEdit2");
};

struct KeyTimes {
    double blocked;  // the key's handling or the longest turn of the event loop after it
    double answer;   // from the key until its search had its answer
};

// Presses a key, then runs the event loop until the search has its answer and at least the
// pause has passed; a timer that fires on every turn of the loop tells when each turn ends.
KeyTimes PressKey(QuotationAtNewHeader& quotation, Key key) {
    QElapsedTimer clock;
    clock.start();
    const double handling = SecondsOf([&] {
        if (key.typed == kBackspace) {
            QTest::keyClick(quotation.number, Qt::Key_Backspace);
        } else {
            QTest::keyClick(quotation.number, key.typed);
        }
    });
    double longestTurn = 0;
    double lastTurn = clock.nsecsElapsed() / 1e9;
    QTimer everyTurn;
    everyTurn.setInterval(0);
    QObject::connect(&everyTurn, &QTimer::timeout, [&] {
        const double now = clock.nsecsElapsed() / 1e9;
        longestTurn = std::max(longestTurn, now - lastTurn);
        lastTurn = now;
    });
    everyTurn.start();
    double answer = -1;
    for (;;) {
        const double now = clock.nsecsElapsed() / 1e9;
        if (answer < 0 && quotation.Answered()) {
            answer = now;
        }
        if ((answer >= 0 && now >= kKeyPauseSeconds) || now >= kAnswerGiveUpSeconds) {
            break;
        }
        QApplication::processEvents();
    }
    return {std::max(handling, longestTurn), answer < 0 ? kAnswerGiveUpSeconds : answer};
}

// Where the customers are: their number, the name the box must show for a text, and the
// program's databases on them.
struct Customers {
    int count;
    std::function<QString(const QString&)> firstNameContaining;
    std::function<Databases()> databases;
    QString folder;  // the program's current folder
};

void TypeNumberKeys(benchmark::State& state, const Customers& customers) {
    const std::vector<Key> keys = KeysTyped(LateNumber(customers.count));
    std::vector<QString> after;  // the box's text after each key
    std::vector<QString> expected;
    QString text;
    for (Key key : keys) {
        text = key.typed == kBackspace ? text.chopped(1) : text + QLatin1Char(key.typed);
        after.push_back(text);
        expected.push_back(customers.firstNameContaining(text));
    }
    QuotationAtNewHeader quotation(customers.folder, customers.databases());
    std::vector<std::vector<double>> blocked(keys.size());
    std::vector<std::vector<double>> answers(keys.size());
    QString wrong;
    for (auto _ : state) {
        double worst = 0;
        for (std::size_t k = 0; k < keys.size(); ++k) {
            const KeyTimes times = PressKey(quotation, keys[k]);
            blocked[k].push_back(times.blocked);
            answers[k].push_back(times.answer);
            worst = std::max(worst, times.blocked);
            if (quotation.number->text() != after[k] || quotation.name->text() != expected[k]) {
                wrong = QStringLiteral("after \"%1\" the boxes show \"%2\" / \"%3\", not \"%4\"")
                            .arg(after[k], quotation.number->text(), quotation.name->text(),
                                 expected[k]);
            }
        }
        state.SetIterationTime(worst);
    }
    if (!wrong.isEmpty() || !quotation.prompts.shown.isEmpty()) {
        state.SkipWithError(qPrintable(wrong + quotation.prompts.shown.join(" | ")));
        return;
    }
    std::size_t worstKey = 0;
    double worstAnswer = 0;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        if (Median(blocked[k]) > Median(blocked[worstKey])) {
            worstKey = k;
        }
        if (after[k].size() >= 3) {
            worstAnswer = std::max(worstAnswer, Median(answers[k]));
        }
    }
    const auto at = [&](const QString& text) {
        return static_cast<std::size_t>(std::find(after.begin(), after.end(), text) -
                                        after.begin());
    };
    state.counters["worst_key_no"] = static_cast<double>(worstKey + 1);
    state.counters["worst_key_ms"] = Median(blocked[worstKey]) * 1e3;
    state.counters["first_key_ms"] = Median(blocked[0]) * 1e3;
    state.counters["no_match_key_ms"] = Median(blocked[at("S12X")]) * 1e3;
    state.counters["no_match_answer_ms"] = Median(answers[at("S12X")]) * 1e3;
    state.counters["S12_answer_ms"] = Median(answers[at("S12")]) * 1e3;
    state.counters["late_answer_ms"] = Median(answers[at(LateNumber(customers.count))]) * 1e3;
    state.counters["worst_3_char_answer_ms"] = worstAnswer * 1e3;
    state.counters["baseline_ms"] = kFrameSeconds * 1e3;
    SetFigure(state, "", Median(blocked[worstKey]) / kFrameSeconds, 1.0);
    SetFigure(state, "answer_", worstAnswer / kAnswerSeconds, 1.0);
}

Customers OnFile(int count) {
    const QString folder = CustomerFolder(count);
    auto plain = std::make_shared<SqliteDb>(OpenPlain(folder + "/data.mdb"));
    return {count, [plain](const QString& text) { return FirstNameContaining(plain->get(), text); },
            [] { return Databases::File(); }, folder};
}

void B7_CustomerNumberKeys_100k(benchmark::State& state) {
    TypeNumberKeys(state, OnFile(100000));
}
void B7_CustomerNumberKeys_1M(benchmark::State& state) {
    TypeNumberKeys(state, OnFile(kMillionCustomers));
}

// The same on the server the run names, over the customers it holds.
void B7_CustomerNumberKeys_server(benchmark::State& state) {
    const std::optional<QString> server = ServerOrSkip(state);
    if (!server) {
        return;
    }
    auto plain = std::make_shared<PlainConn>(ConnectPlain(*server));
    const int count = ServerCustomers(state, *server);
    const QTemporaryDir folder;  // the program's current folder: no data.mdb in it
    TypeNumberKeys(
        state,
        {count,
         [plain](const QString& text) {
             return FirstValue(plain->get(),
                               "SELECT cust_name FROM quote_rows.customer WHERE cust_no "
                               "ILIKE $1 ORDER BY row_no LIMIT 1",
                               {("%" + text + "%").toUtf8()});
         },
         [server] { return Databases::Server(*server, std::chrono::seconds(30)); }, folder.path()});
}

}  // namespace

BENCHMARK(B7_CustomerNumberKeys_100k)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(B7_CustomerNumberKeys_1M)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(B7_CustomerNumberKeys_server)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace bench
