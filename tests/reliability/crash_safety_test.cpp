// A writer posting and deleting rows through the data layer is killed with SIGKILL at random
// moments. After each kill the file must be sound, must hold every write the writer had been
// told was done, and must hold no row that was written only in part.
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QThread>
#include <map>

#include "support/CrashRows.h"
#include "support/DbFile.h"
#include "support/HelperProcess.h"
#include "support/temp_database.h"

namespace {

using reliability::RowVersion;

constexpr int kKills = QUOTE_LONG_TESTS ? 10000 : 100;

// The rows the file must hold: number -> version, as acknowledged.
using Acknowledged = std::map<int, int>;

void Apply(Acknowledged& rows, const QString& line) {
    const QStringList parts = line.split(' ');
    if (parts[0] == "I" || parts[0] == "U") {
        rows[parts[1].toInt()] = parts[2].toInt();
    } else if (parts[0] == "D") {
        rows.erase(parts[1].toInt());
    }
}

// What the file holds, or a failure naming a torn or foreign row.
Acknowledged ReadBack(const QString& dbPath, QString& failure) {
    Acknowledged found;
    const QString sql =
        "select " + reliability::WrittenColumns().join(", ") + " from customer order by _rowid_";
    for (const QStringList& row : reliability::ReadRows(dbPath, sql)) {
        const std::optional<RowVersion> whole = reliability::ParseWholeRow(row);
        if (!whole) {
            failure += "half-written row: " + row.join(" | ") + "\n";
        } else if (!found.emplace(whole->number, whole->version).second) {
            failure += "row written twice: " + row.first() + "\n";
        }
    }
    return found;
}

// The file may differ from the acknowledged rows by the one write in flight at the kill: a
// new row, a row one version on, or a deleted row.
QString Differences(const Acknowledged& acknowledged, const Acknowledged& found) {
    QStringList differences;
    for (const auto& [number, version] : acknowledged) {
        const auto it = found.find(number);
        if (it == found.end()) {
            differences << QStringLiteral("K%1 v%2 missing").arg(number).arg(version);
        } else if (it->second != version) {
            differences
                << QStringLiteral("K%1 v%2 is v%3").arg(number).arg(version).arg(it->second);
        }
    }
    for (const auto& [number, version] : found) {
        if (!acknowledged.contains(number)) {
            differences << QStringLiteral("K%1 v%2 never acknowledged").arg(number).arg(version);
        }
    }
    return differences.join(", ");
}

bool IsInFlightWrite(const Acknowledged& acknowledged, const Acknowledged& found) {
    int differences = 0;
    for (const auto& [number, version] : acknowledged) {
        const auto it = found.find(number);
        if (it != found.end() && it->second != version && it->second != version + 1) {
            return false;  // a version that no single write explains
        }
        differences += it == found.end() || it->second != version;
    }
    for (const auto& [number, version] : found) {
        if (!acknowledged.contains(number)) {
            differences += version == 0 ? 1 : 2;  // only a new row can appear unannounced
        }
    }
    return differences <= 1;
}

}  // namespace

TEST(CrashSafetyTest, KilledWriterLosesNoAcknowledgedWriteAndLeavesNoHalfRow) {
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
                Apply(acknowledged, line);
                ++writes;
            }
        }
        ASSERT_EQ(reliability::IntegrityCheck(dbPath), "ok") << "after kill " << kill;
        QString failure;
        const Acknowledged found = ReadBack(dbPath, failure);
        ASSERT_TRUE(failure.isEmpty()) << "after kill " << kill << ": " << failure.toStdString();
        ASSERT_TRUE(IsInFlightWrite(acknowledged, found))
            << "after kill " << kill << ": " << Differences(acknowledged, found).toStdString();
        acknowledged = found;  // the write in flight, if it landed, is the next writer's start
    }
    RecordProperty("acknowledged_writes", writes);
    // Kills that land before the first write prove nothing; most must land later.
    EXPECT_GE(writes, kKills / 2) << "the writer was mostly killed before it wrote anything";
}
