// A writer posting and deleting rows through the data layer is killed with SIGKILL at random
// moments. After each kill the file must be sound, must hold every write the writer had been
// told was done, and must hold no row that was written only in part.
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QThread>

#include "support/AcknowledgedRows.h"
#include "support/CrashRows.h"
#include "support/DbFile.h"
#include "support/HelperProcess.h"
#include "support/temp_database.h"

namespace {

constexpr int kKills = QUOTE_LONG_TESTS ? 10000 : 100;

}  // namespace

TEST(CrashSafetyTest, KilledWriterLosesNoAcknowledgedWriteAndLeavesNoHalfRow) {
    using reliability::Acknowledged;
    const QString readBack =
        "select " + reliability::WrittenColumns().join(", ") + " from customer order by _rowid_";
    testsupport::TempWorkDir work;
    const QString dbPath = work.createDataMdb(false);
    QRandomGenerator random(20260707);
    Acknowledged acknowledged;
    int writes = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        {
            reliability::HelperProcess writer(work.path(),
                                              {"writer", QString::number(random.generate())});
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
        ASSERT_EQ(reliability::IntegrityCheck(dbPath), "ok") << "after kill " << kill;
        QString failure;
        const Acknowledged found =
            reliability::ReadBack(reliability::ReadRows(dbPath, readBack), failure);
        ASSERT_TRUE(failure.isEmpty()) << "after kill " << kill << ": " << failure.toStdString();
        ASSERT_TRUE(reliability::IsInFlightWrite(acknowledged, found))
            << "after kill " << kill << ": "
            << reliability::Differences(acknowledged, found).toStdString();
        acknowledged = found;  // the write in flight, if it landed, is the next writer's start
    }
    RecordProperty("acknowledged_writes", writes);
    // Kills that land before the first write prove nothing; most must land later.
    EXPECT_GE(writes, kKills / 2) << "the writer was mostly killed before it wrote anything";
}
