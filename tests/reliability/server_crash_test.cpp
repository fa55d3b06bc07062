// A workstation posting and deleting rows on the server is killed with SIGKILL at random
// moments. After each kill the database must hold every write the workstation had been told
// was done, and no row that was written only in part.
#include <gtest/gtest.h>

#include "support/CrashRows.h"
#include "support/KillRounds.h"
#include "support/ServerChildren.h"
#include "support/temp_database.h"

namespace {

constexpr int kKills = QUOTE_LONG_TESTS ? 2000 : 30;

}  // namespace

TEST(ServerCrashTest, KilledWorkstationLosesNoAcknowledgedWriteAndLeavesNoHalfRow) {
    const testsupport::TempWorkDir work;
    const testsupport::ServerDatabase database(testsupport::RequiredTestServer(), false);
    const QString readBack =
        "select " + reliability::WrittenColumns().join(", ") + " from customer";
    const int writes = reliability::RunKillRounds(
        {.folder = work.path(),
         .environment = reliability::ChildEnvironment(database.socketConnection()),
         .seed = 20261215,
         .kills = kKills,
         .settle =
             [&](int) {
                 // The server may still be running the statement the workstation sent last.
                 ASSERT_TRUE(reliability::WaitUntilChildSessionsEnd(database, 10000))
                     << "the killed workstation's session stayed on the server";
             },
         .readRows = [&] { return database.rows(readBack); }});
    RecordProperty("acknowledged_writes", writes);
    // Kills that land before the first write prove nothing; most must land later.
    EXPECT_GE(writes, kKills / 2) << "the workstation was mostly killed before it wrote anything";
}
