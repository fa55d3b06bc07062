/*
 * Fills new SQLite files with made-up customers, quotation headers and lines, and keeps one large
 * file in a cache for later runs. Generation opens a file with its tables and a transaction,
 * prepares the inserts, loops over customer numbers with one TextMaker passed through the insert
 * functions, and ends with COMMIT. That random stream is shared state: adding, dropping or moving
 * a draw changes the texts after it. A failure thrown on the way keeps LargeDatabase from renaming
 * the file into the cache.
 */
#include "BenchDatabase.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QTextStream>
#include <cstdio>
#include <memory>
#include <random>
#include <stdexcept>

namespace bench {

namespace {

using Db = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;
using Stmt = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

// Bump when the generated content changes, so an old cache is not reused.
constexpr int kGeneratorVersion = 1;

void Exec(sqlite3* db, const QString& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        // The message must be copied before sqlite3_free releases it, and it can be null, hence
        // the fallback.
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error(message);
    }
}

// The returned owner finalizes the statement. On failure SQLite leaves raw null, so the throw has
// nothing to release.
Stmt Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
        throw std::runtime_error(sqlite3_errmsg(db));
    }
    return Stmt(raw, &sqlite3_finalize);
}

QString ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("cannot read " + path.toStdString());
    }
    return QString::fromUtf8(file.readAll());
}

// Made-up texts in the shape of a firm's records: names of a few Chinese characters,
// addresses of twenty or so, telephone numbers, e-mail addresses.
class TextMaker {
  public:
    explicit TextMaker(std::uint32_t seed) : random_(seed) {}

    QString Chinese(int minLength, int maxLength) {
        static const QString kCharacters = QStringLiteral(
            "大成五金永昌包裝華興塑膠昆山精密電子聯合印刷事業工業股份有限公司台北市中山區南京"
            "東路新北三重桃園龜山文化江蘇前進台中西屯灣道彩盒外箱吊卡說明書標籤銅版紙瓦楞白雙面"
            "王李陳張林黃吳劉蔡楊明美玲志豪曉華淑芬");
        QString text;
        const int length = Between(minLength, maxLength);
        for (int i = 0; i < length; ++i) {
            text += kCharacters[Between(0, kCharacters.size() - 1)];
        }
        return text;
    }
    QString Digits(int count) {
        QString text;
        for (int i = 0; i < count; ++i) {
            text += QChar('0' + Between(0, 9));
        }
        return text;
    }
    QString Pick(const QStringList& choices) { return choices[Between(0, choices.size() - 1)]; }
    // Draws whole hundredths: a max of 20 draws 1 to 2000, so the result runs from 0.01 to 20.00
    // and is never zero.
    double Amount(int max) { return Between(1, max * 100) / 100.0; }
    // Both ends are included and low must not exceed high, so Pick needs at least one choice.
    int Between(int low, int high) { return std::uniform_int_distribution(low, high)(random_); }

  private:
    std::mt19937 random_;
};

void BindText(sqlite3_stmt* stmt, int index, const QString& text) {
    if (text.isEmpty()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT has SQLite copy the bytes; utf8 is gone on return, before the statement is
    // stepped.
    sqlite3_bind_text(stmt, index, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
}

// An insert yields no rows, so it must end in SQLITE_DONE. The reset readies the statement for the
// next row but keeps the old bindings, so each insert function binds every parameter anew.
void StepAndReset(sqlite3* db, sqlite3_stmt* stmt) {
    if (sqlite3_step(stmt) != SQLITE_DONE) {
        throw std::runtime_error(sqlite3_errmsg(db));
    }
    sqlite3_reset(stmt);
}

// Pads to at least three digits and grows beyond that: 7 gives S007, 1000 gives S1000.
QString CustomerNumber(int i) {
    return QStringLiteral("S%1").arg(i, 3, 10, QChar('0'));
}

// InsertCustomer binds its texts by position in this column order; change both together.
constexpr const char* kInsertCustomer =
    "insert into customer (cust_no, cust_name, all_name, incaddr, linkman, tel1, tel2, fax, "
    "PostalCode, email, sales, ap_user, ed_user, create_date) values "
    "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

// The short name is drawn beforehand because the full name begins with it. The second telephone is
// a null string for two of the three outcomes of Between(0, 2), and BindText stores that as NULL.
void InsertCustomer(sqlite3* db, sqlite3_stmt* stmt, TextMaker& make, int i) {
    const QString custName = make.Chinese(2, 4);
    const QStringList texts = {
        CustomerNumber(i),
        custName,
        custName + make.Chinese(2, 6) + QStringLiteral("股份有限公司"),
        make.Pick({"台北市", "新北市", "桃園市", "台中市", "江蘇省昆山市"}) + make.Chinese(8, 14) +
            make.Digits(2) + QStringLiteral("號"),
        make.Chinese(2, 3),
        "0" + make.Digits(1) + "-" + make.Digits(8),
        make.Between(0, 2) == 0 ? "09" + make.Digits(2) + "-" + make.Digits(6) : QString(),
        "0" + make.Digits(1) + "-" + make.Digits(8),
        make.Digits(3),
        QStringLiteral("sales%1@firm%2.com.tw").arg(make.Digits(3), make.Digits(4)),
        make.Pick({QStringLiteral("業務甲"), QStringLiteral("業務乙"), QStringLiteral("業務丙")}),
        "admin",
        "admin",
        QStringLiteral("2026/%1/%2").arg(make.Between(1, 12)).arg(make.Between(1, 28)),
    };
    for (int c = 0; c < texts.size(); ++c) {
        BindText(stmt, c + 1, texts[c]);
    }
    StepAndReset(db, stmt);
}

// Header i belongs to customer i; for 12 the quotation number is Q0000012. InsertLine formats both
// keys the same way, and a change on one side alone would part the lines from their header.
void InsertHeader(sqlite3* db, sqlite3_stmt* stmt, TextMaker& make, int i) {
    const QStringList texts = {
        CustomerNumber(i),
        QStringLiteral("Q%1").arg(i, 7, 10, QChar('0')),
        make.Pick({"支票", "現金", "月結30天", "國外T/T"}),
        make.Pick({"FOS", "CIF", "C&F", "其他(昆山)"}),
        make.Pick({"貨運", "快遞", "自己送貨", "空運"}),
        make.Pick({"NTD", "RMB", "USD"}),
        make.Pick({"應稅", "免稅"}),
    };
    for (int c = 0; c < texts.size(); ++c) {
        BindText(stmt, c + 1, texts[c]);
    }
    sqlite3_bind_double(stmt, 8, make.Pick({"0", "0.05", "0.13"}).toDouble());
    BindText(stmt, 9,
             QStringLiteral("2026-%1-%2")
                 .arg(make.Between(1, 6), 2, 10, QChar('0'))
                 .arg(make.Between(1, 28), 2, 10, QChar('0')));
    // Months 7 to 12 keep this date after the quotation date, whose month is at most 6.
    BindText(stmt, 10,
             QStringLiteral("2026-%1-%2")
                 .arg(make.Between(7, 12), 2, 10, QChar('0'))
                 .arg(make.Between(1, 28), 2, 10, QChar('0')));
    BindText(stmt, 11, make.Pick({QStringLiteral("業務甲"), QStringLiteral("業務乙")}));
    StepAndReset(db, stmt);
}

void InsertLine(sqlite3* db, sqlite3_stmt* stmt, TextMaker& make, int header, int serial) {
    BindText(stmt, 1, CustomerNumber(header));
    BindText(stmt, 2, QStringLiteral("Q%1").arg(header, 7, 10, QChar('0')));
    sqlite3_bind_int(stmt, 3, serial);
    BindText(stmt, 4,
             make.Chinese(2, 4) + " " + make.Pick({"A", "B", "C", "D"}) + "-" + make.Digits(3));
    BindText(stmt, 5, make.Pick({"300g ", "350g ", "PE 0.05mm ", "A5 "}) + make.Chinese(2, 5));
    // Whole hundreds from 100 to 10000. An amount of 300 at a price of 1.25 is stored with a total
    // of 375.
    const double amount = make.Between(1, 100) * 100;
    const double price = make.Amount(20);
    const double values[] = {make.Amount(50), make.Amount(50), make.Amount(50),
                             amount,          price,           amount * price};
    for (int c = 0; c < 6; ++c) {
        sqlite3_bind_double(stmt, 6 + c, values[c]);
    }
    BindText(stmt, 12, "admin");
    BindText(stmt, 13, "admin");
    BindText(stmt, 14,
             QStringLiteral("2026-%1-%2 10:%3:00")
                 .arg(make.Between(1, 12), 2, 10, QChar('0'))
                 .arg(make.Between(1, 28), 2, 10, QChar('0'))
                 .arg(make.Between(0, 59), 2, 10, QChar('0')));
    StepAndReset(db, stmt);
}

// A new file with the tables and a transaction begun. Generation only: no journal, no
// flushes; the finished file is renamed into place.
Db StartGenerating(const QString& path) {
    sqlite3* raw = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &raw);
    Db db(raw, &sqlite3_close);
    Exec(db.get(), ReadFile(QUOTE_SCHEMA_SQL));
    // SQLite does not change these settings inside a transaction, so they precede BEGIN. The
    // caller must send the COMMIT.
    Exec(db.get(), "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN");
    return db;
}

}  // namespace

void GenerateDatabase(const QString& path, int customers) {
    const Db db = StartGenerating(path);
    Stmt customer = Prepare(db.get(), kInsertCustomer);
    Stmt header = Prepare(
        db.get(),
        "insert into Quomaster (Cust_no, quotation_number, pay_mode, pay_condition, "
        "consign_mode, money_type, tax_type, tax_rate, quotation_date, availability_date, sales) "
        "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    Stmt line = Prepare(
        db.get(),
        "insert into QuoDilate (Cust_no, quotation_number, serial_number, name_number, standard, "
        "width, high, length, amount, price, totle, ap_user, ed_user, ap_date) values "
        "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // GenerateCustomerDatabase starts from the same seed, but here header and line draws fall
    // between customers, so the two kinds of file follow different draws after the first customer.
    TextMaker make(20261215);
    for (int i = 1; i <= customers; ++i) {
        InsertCustomer(db.get(), customer.get(), make, i);
        InsertHeader(db.get(), header.get(), make, i);
        for (int serial = 1; serial <= kLinesPerHeader; ++serial) {
            InsertLine(db.get(), line.get(), make, i, serial);
        }
    }
    Exec(db.get(), "COMMIT");
}

void GenerateCustomerDatabase(const QString& path, int customers) {
    const Db db = StartGenerating(path);
    Stmt customer = Prepare(db.get(), kInsertCustomer);
    TextMaker make(20261215);
    for (int i = 1; i <= customers; ++i) {
        InsertCustomer(db.get(), customer.get(), make, i);
    }
    Exec(db.get(), "COMMIT");
}

QString LargeDatabase() {
    const QDir cache(QUOTE_BENCH_CACHE);
    cache.mkpath(".");
    // Changing the customer count or the version changes the name, now data-100000-v1.mdb, and so
    // generates anew. kLinesPerHeader is not in it and needs a version bump when changed.
    const QString path =
        cache.filePath(QStringLiteral("data-%1-v%2.mdb").arg(kCustomers).arg(kGeneratorVersion));
    if (!QFile::exists(path)) {
        std::fprintf(stderr, "Generating %s (once) ...\n", qPrintable(path));
        const QString partial = path + ".partial";
        // A leftover from an interrupted run could already hold tables, and generation needs a
        // path without a file.
        QFile::remove(partial);
        GenerateDatabase(partial, kCustomers);
        // The file is closed by now. Renaming last keeps an unfinished file from taking the final
        // name.
        if (!QFile::rename(partial, path)) {
            throw std::runtime_error("cannot move the generated file into the cache");
        }
    }
    return path;
}

QString ConnectionStringFor(const QString& path) {
    return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path +
           ";Mode=ReadWrite;Persist Security Info=False";
}

}  // namespace bench
