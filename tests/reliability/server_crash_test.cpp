// A workstation posting and deleting rows on the server is killed with SIGKILL at random
// moments. After each kill the database must hold every write the workstation had been told
// was done, and no row that was written only in part.
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QThread>

#include "support/AcknowledgedRows.h"
#include "support/CrashRows.h"
#include "support/HelperProcess.h"
#include "support/ServerChildren.h"
#include "support/temp_database.h"

namespace {

constexpr int kKills = QUOTE_LONG_TESTS ? 2000 : 30;

}  // namespace

TEST(ServerCrashTest, KilledWorkstationLosesNoAcknowledgedWriteAndLeavesNoHalfRow) {
    using reliability::Acknowledged;
    const QString readBack =
        "select " + reliability::WrittenColumns().join(", ") + " from customer";
    const testsupport::TempWorkDir work;
    const testsupport::ServerDatabase database(reliability::RequiredTestServer(), false);
    const QProcessEnvironment onServer = reliability::ChildEnvironment(database.socketConnection());
    QRandomGenerator random(20261215);
    Acknowledged acknowledged;
    int writes = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        {
            reliability::HelperProcess writer(
                work.path(), {"writer", QString::number(random.generate())}, onServer);
            ASSERT_EQ(writer.WaitForLine(), "ready") << writer.ErrorOutput().toStdString();
            // Anywhere from before the first write to a few writes in, commits included.
            QThread::usleep(random.bounded(100000));
            writer.Kill();
            for (const QString& line : writer.Lines()) {
                ASSERT_FALSE(line.startsWith('E')) << line.toStdString();
                reliability::Apply(acknowledged, line);
                ++writes;
            }
        }
        // The server may still be running the statement the workstation sent last.
        ASSERT_TRUE(reliability::WaitUntilChildSessionsEnd(database, 10000))
            << "the killed workstation's session stayed on the server";
        QString failure;
        const Acknowledged found = reliability::ReadBack(database.rows(readBack), failure);
        ASSERT_TRUE(failure.isEmpty()) << "after kill " << kill << ": " << failure.toStdString();
        ASSERT_TRUE(reliability::IsInFlightWrite(acknowledged, found))
            << "after kill " << kill << ": "
            << reliability::Differences(acknowledged, found).toStdString();
        acknowledged = found;  // the write in flight, if it landed, is the next writer's start
    }
    RecordProperty("acknowledged_writes", writes);
    // Kills that land before the first write prove nothing; most must land later.
    EXPECT_GE(writes, kKills / 2) << "the workstation was mostly killed before it wrote anything";
}
