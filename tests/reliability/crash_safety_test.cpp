// A writer posting and deleting rows through the data layer is killed with SIGKILL at random
// moments. After each kill the file must be sound, must hold every write the writer had been
// told was done, and must hold no row that was written only in part.
#include <gtest/gtest.h>

#include "support/CrashRows.h"
#include "support/DbFile.h"
#include "support/KillRounds.h"
#include "support/temp_database.h"

namespace {

constexpr int kKills = QUOTE_LONG_TESTS ? 10000 : 100;

}  // namespace

TEST(CrashSafetyTest, KilledWriterLosesNoAcknowledgedWriteAndLeavesNoHalfRow) {
    testsupport::TempWorkDir work;
    const QString dbPath = work.createDataMdb(false);
    const QString readBack =
        "select " + reliability::WrittenColumns().join(", ") + " from customer order by _rowid_";
    const int writes = reliability::RunKillRounds(
        {.folder = work.path(),
         .seed = 20260707,
         .kills = kKills,
         .settle =
             [&](int kill) {
                 ASSERT_EQ(reliability::IntegrityCheck(dbPath), "ok") << "after kill " << kill;
             },
         .readRows = [&] { return reliability::ReadRows(dbPath, readBack); }});
    RecordProperty("acknowledged_writes", writes);
    // Kills that land before the first write prove nothing; most must land later.
    EXPECT_GE(writes, kKills / 2) << "the writer was mostly killed before it wrote anything";
}
