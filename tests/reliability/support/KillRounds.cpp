#include "support/KillRounds.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QThread>

#include "support/AcknowledgedRows.h"
#include "support/HelperProcess.h"

namespace reliability {

namespace {

// One writer started, killed anywhere from before its first write to a few writes in (commits
// included), and what it reported applied.
void KillOneWriter(const KillRounds& rounds, QRandomGenerator& random, Acknowledged& acknowledged,
                   int& writes) {
    HelperProcess writer(rounds.folder, {"writer", QString::number(random.generate())},
                         rounds.environment);
    ASSERT_EQ(writer.WaitForLine(), "ready") << writer.ErrorOutput().toStdString();
    QThread::usleep(random.bounded(100000));
    writer.Kill();
    for (const QString& line : writer.Lines()) {
        ASSERT_FALSE(line.startsWith('E')) << line.toStdString();
        Apply(acknowledged, line);
        ++writes;
    }
}

}  // namespace

int RunKillRounds(const KillRounds& rounds) {
    QRandomGenerator random(rounds.seed);
    Acknowledged acknowledged;
    int writes = 0;
    for (int kill = 0; kill < rounds.kills; ++kill) {
        KillOneWriter(rounds, random, acknowledged, writes);
        if (::testing::Test::HasFatalFailure()) {
            return writes;
        }
        rounds.settle(kill);
        if (::testing::Test::HasFatalFailure()) {
            return writes;
        }
        QString failure;
        const Acknowledged found = ReadBack(rounds.readRows(), failure);
        EXPECT_TRUE(failure.isEmpty()) << "after kill " << kill << ": " << failure.toStdString();
        EXPECT_TRUE(IsInFlightWrite(acknowledged, found))
            << "after kill " << kill << ": " << Differences(acknowledged, found).toStdString();
        if (::testing::Test::HasFailure()) {
            return writes;
        }
        acknowledged = found;  // the write in flight, if it landed, is the next writer's start
    }
    return writes;
}

}  // namespace reliability
