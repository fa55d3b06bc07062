// Two processes edit and post the same rows at once, each from its own snapshot. Every post
// that another process's change overtook must be refused with the optimistic-lock error, with
// the row left pending as typed; every accepted post must survive; and waiting for the other
// process's write lock must never end in an error while the lock is released in time.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <map>

#include "support/DbFile.h"
#include "support/HelperProcess.h"
#include "support/temp_database.h"

namespace {

constexpr int kAttempts = QUOTE_LONG_TESTS ? 2000 : 120;
constexpr int kSharedRows = 3;

struct Accepted {
    int version;
    QString stamp;
};

}  // namespace

TEST(TwoProcessTest, ConflictingPostsAreRefusedAndNoAcceptedPostIsLost) {
    testsupport::TempWorkDir work;
    const QString dbPath = work.createDataMdb(false);
    for (int row = 1; row <= kSharedRows; ++row) {
        testsupport::RunSqlScript(
            dbPath,
            QStringLiteral("insert into customer (cust_no, tel2) values ('C%1', '0')").arg(row));
    }
    reliability::HelperProcess first(work.path(), {"contend", "A", QString::number(kAttempts)});
    reliability::HelperProcess second(work.path(), {"contend", "B", QString::number(kAttempts)});
    ASSERT_TRUE(first.WaitForExit(300000) && second.WaitForExit(300000));
    ASSERT_TRUE(first.ExitedNormally() && second.ExitedNormally())
        << first.ErrorOutput().toStdString() << second.ErrorOutput().toStdString();

    std::map<QString, std::vector<Accepted>> accepted;  // by customer number
    int conflicts = 0;
    for (const QString& line : first.Lines() + second.Lines()) {
        const QStringList parts = line.split(' ');
        ASSERT_NE(parts[0], "E") << "a post failed for another reason: " << line.toStdString();
        if (parts[0] == "A") {
            accepted[parts[1]].push_back({parts[2].toInt(), parts[3]});
        } else if (parts[0] == "C") {
            ++conflicts;
            EXPECT_EQ(parts[2], "intact") << "a refused post lost the pending row";
        }
    }
    EXPECT_GT(conflicts, 0) << "the two processes never overtook each other";

    // Each accepted post raised its row's version by one from what its process had read, so
    // the accepted versions of a row count 1, 2, 3, ... without a gap or a repeat: a repeat is
    // a post that overwrote another one it had not seen.
    const auto file = reliability::ReadRows(dbPath, "select cust_no, tel1, tel2 from customer");
    ASSERT_EQ(file.size(), static_cast<std::size_t>(kSharedRows));
    for (const QStringList& row : file) {
        std::vector<Accepted>& posts = accepted[row[0]];
        std::sort(posts.begin(), posts.end(),
                  [](const Accepted& a, const Accepted& b) { return a.version < b.version; });
        for (std::size_t i = 0; i < posts.size(); ++i) {
            ASSERT_EQ(posts[i].version, static_cast<int>(i) + 1)
                << row[0].toStdString() << ": accepted versions repeat or skip";
        }
        const int last = posts.empty() ? 0 : posts.back().version;
        EXPECT_EQ(row[2].toInt(), last) << row[0].toStdString();
        EXPECT_EQ(row[1], posts.empty() ? QString() : posts.back().stamp) << row[0].toStdString();
    }
}

TEST(TwoProcessTest, PostWaitsForALockReleasedWithinTheBusyTimeout) {
    testsupport::TempWorkDir work;
    const QString dbPath = work.createDataMdb();
    reliability::HelperProcess holder(work.path(), {"hold-lock", "1500"});
    ASSERT_EQ(holder.WaitForLine(), "locked");
    QElapsedTimer clock;
    clock.start();
    reliability::HelperProcess clerk(work.path(), {"clerk"});
    ASSERT_TRUE(clerk.WaitForExit(20000));
    EXPECT_EQ(clerk.Lines(), (QStringList{"connect ok", "open ok", "read ok", "post ok"}));
    EXPECT_GE(clock.elapsed(), 1000) << "the post did not wait for the lock";
    EXPECT_EQ(holder.WaitForLine(), "released");
    EXPECT_EQ(reliability::ReadRows(dbPath, "select count(*) from customer where cust_no = 'S999'")
                  .at(0)
                  .at(0),
              "1");
}
