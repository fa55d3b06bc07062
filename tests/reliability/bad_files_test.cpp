// A data.mdb that cannot serve: each case must end in a clear error at the step where a clerk
// would meet it, never in a crash or a wait past the busy timeout, and must leave the file
// byte for byte as it was. The steps run in a child process, so a crash shows as a crash.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QElapsedTimer>
#include <QFile>
#include <functional>
#include <memory>

#include "support/DbFile.h"
#include "support/HelperProcess.h"
#include "support/temp_database.h"

namespace {

constexpr int kBusyTimeoutMs = 5000;
const QStringList kSteps = {"connect", "open", "read", "post"};

struct BadFileCase {
    const char* name;
    // Makes data.mdb in the folder; may start a process that stays beside the clerk.
    std::function<void(testsupport::TempWorkDir&, std::unique_ptr<reliability::HelperProcess>&)>
        prepare;
    QString failingStep;
    QString message;  // the error names this
    bool unprivileged = false;
};

// A real database whose customer table spans many pages, cut in half.
void TruncatedDatabase(testsupport::TempWorkDir& work) {
    const QString path = work.createDataMdb();
    testsupport::RunSqlScript(path,
                              "with recursive n(i) as (select 1 union all select i + 1 from n "
                              "where i < 3000) insert into customer (cust_no, all_name) "
                              "select 'T' || i, '樣品報價系統測試客戶名稱' from n");
    QFile file(path);
    ASSERT_TRUE(file.resize(file.size() / 2));
}

void ReadOnlyDatabase(testsupport::TempWorkDir& work) {
    const QString path = work.createDataMdb();
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), 0444), 0);
    // The clerk may run as an unprivileged user: let it into the folder.
    ASSERT_EQ(chmod(QFile::encodeName(work.path()).constData(), 0755), 0);
}

const BadFileCase kCases[] = {
    {"missing file", [](auto&, auto&) {}, "connect", "unable to open database file"},
    {"zero-byte file", [](auto& w, auto&) { testsupport::WriteFile(w.filePath("data.mdb"), {}); },
     "open", "no such table: customer"},
    {"text file",
     [](auto& w, auto&) {
         testsupport::WriteFile(w.filePath("data.mdb"), "cust_no,cust_name\nS001,大成\n");
     },
     "connect", "file is not a database"},
    {"Jet file",
     [](auto& w, auto&) {
         ASSERT_TRUE(QFile::copy(QUOTE_TESTDATA "/jet/users-cp936.mdb", w.filePath("data.mdb")));
     },
     "connect", "in the old format"},
    {"truncated database", [](auto& w, auto&) { TruncatedDatabase(w); }, "connect",
     "database disk image is malformed"},
    {"read-only file", [](auto& w, auto&) { ReadOnlyDatabase(w); }, "post",
     "ADOQuery1: Cannot modify a read-only dataset", true},
    {"write lock held by another process",
     [](auto& w, auto& holder) {
         w.createDataMdb();
         holder = std::make_unique<reliability::HelperProcess>(
             w.path(), QStringList{"hold-lock", QString::number(4 * kBusyTimeoutMs)});
         ASSERT_EQ(holder->WaitForLine(), "locked");
     },
     "post", "database is locked"},
    {"missing table",
     [](auto& w, auto&) {
         testsupport::RunSqlScript(w.filePath("data.mdb"), "create table Quomaster (Cust_no text)");
     },
     "open", "no such table: customer"},
    {"missing column",
     [](auto& w, auto&) {
         testsupport::RunSqlScript(w.filePath("data.mdb"),
                                   "create table customer (cust_name text, all_name text)");
     },
     "read", "ADOQuery1: Field 'cust_no' not found"},
};

}  // namespace

TEST(BadFilesTest, EachGivesAClearErrorInTimeAndLeavesTheFileAsItWas) {
    for (const BadFileCase& c : kCases) {
        SCOPED_TRACE(c.name);
        testsupport::TempWorkDir work;
        std::unique_ptr<reliability::HelperProcess> neighbour;
        c.prepare(work, neighbour);
        const QString path = work.filePath("data.mdb");
        const bool existed = QFile::exists(path);
        const QByteArray before = testsupport::FileBytes(path);

        QElapsedTimer clock;
        clock.start();
        QStringList args{"clerk"};
        if (c.unprivileged) {
            args << "--unprivileged";
        }
        reliability::HelperProcess clerk(work.path(), args);
        ASSERT_TRUE(clerk.WaitForExit(kBusyTimeoutMs + 5000)) << "hung";
        EXPECT_LT(clock.elapsed(), kBusyTimeoutMs + 3000) << "waited past the busy timeout";
        ASSERT_TRUE(clerk.ExitedNormally()) << "crashed: " << clerk.ErrorOutput().toStdString();

        QStringList expected;
        for (const QString& step : kSteps.mid(0, kSteps.indexOf(c.failingStep))) {
            expected << step + " ok";
        }
        const QStringList lines = clerk.Lines();
        ASSERT_EQ(lines.size(), expected.size() + 1) << lines.join('\n').toStdString();
        ASSERT_EQ(lines.mid(0, expected.size()).join('\n').toStdString(),
                  expected.join('\n').toStdString());
        EXPECT_TRUE(lines.last().startsWith(c.failingStep + " error "));
        EXPECT_TRUE(lines.last().contains(c.message)) << lines.last().toStdString();

        neighbour.reset();  // the lock holder goes before the file is compared
        EXPECT_EQ(QFile::exists(path), existed);
        EXPECT_TRUE(testsupport::FileBytes(path) == before) << "the file changed";
    }
}
