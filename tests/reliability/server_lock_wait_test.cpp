// Another workstation holds a customer row's lock for a moment, shorter than the wait: a
// window's post of a change to that row waits for it and then lands, with no error at all.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>
#include <thread>

#include "support/HelperProcess.h"
#include "support/ServerChildren.h"
#include "support/temp_database.h"
#include "support/testkit/QtPrinters.h"

namespace {

// True once a session of the database sleeps with the row lock taken.
bool WaitForHolderAsleep(const testsupport::ServerDatabase& database) {
    const QString holderAsleep =
        "SELECT count(*) FROM pg_stat_activity WHERE wait_event = 'PgSleep' "
        "AND datname = current_database()";
    for (int poll = 0; poll < 100; ++poll) {
        if (database.column(holderAsleep) == QStringList{"1"}) {
            return true;
        }
        QThread::msleep(50);
    }
    return false;
}

}  // namespace

TEST(ServerLockWaitTest, APostWaitsForARowLockReleasedWithinTheWait) {
    const testsupport::TempWorkDir work;
    const testsupport::ServerDatabase database(testsupport::RequiredTestServer(), true);
    reliability::HelperProcess window(work.path(), {"window"},
                                      reliability::ChildEnvironment(database.socketConnection()));
    ASSERT_EQ(window.WaitForLine(), "open ok 5") << window.ErrorOutput().toStdString();
    std::thread holder([&] {
        try {
            database.run(
                "BEGIN; SELECT 1 FROM quote_rows.customer WHERE cust_no = 'S001' FOR UPDATE; "
                "SELECT pg_sleep(2); COMMIT");
        } catch (const std::exception&) {
            // the assertions below tell what went wrong
        }
    });
    const bool held = WaitForHolderAsleep(database);
    QElapsedTimer clock;
    clock.start();
    window.Send("edit S001 等到了");
    const QString answer = window.WaitForLine(20000);
    const qint64 waited = clock.elapsed();
    holder.join();
    ASSERT_TRUE(held) << "the other workstation never held the row";
    EXPECT_EQ(answer, "edit ok");
    EXPECT_GE(waited, 500) << "the post did not wait for the lock";
    EXPECT_EQ(database.column("select cust_name from customer where cust_no = 'S001'"),
              QStringList{"等到了"});
}
