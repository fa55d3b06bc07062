// Several workstations change, delete and add again the same customer rows of one server
// database at once, each from its own snapshot. Every write that another workstation's change
// overtook must be refused with the optimistic-lock error and leave the row as it was; every
// acknowledged write must be in the database at the end; no write may overwrite one it had not
// seen; and waiting for another workstation's row lock must never end in an error.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "support/HelperProcess.h"
#include "support/ServerChildren.h"
#include "support/temp_database.h"
#include "support/testkit/QtPrinters.h"

namespace {

constexpr int kSharedRows = 4;
constexpr int kReplacePercent = 30;

struct Crowd {
    int workstations;
    int attempts;  // by each of them
};

// Names the case in CTest's list.
void PrintTo(const Crowd& crowd, std::ostream* out) {
    *out << crowd.workstations << " workstations";
}

struct Accepted {
    int version;
    QString stamp;
};

// What the workstations reported, by customer number where it concerns a row.
struct Reports {
    std::map<QString, std::vector<Accepted>> accepted;
    std::map<QString, std::set<int>> deletedVersions;
    std::map<QString, int> refused;  // by "post" and "delete"
    QStringList failures;
};

void Read(const QString& tag, const QStringList& lines, Reports& reports) {
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList parts = lines[i].split(' ');
        if (parts[0] == "E") {
            reports.failures << tag + ": " + lines[i];
        } else if (parts[0] == "A") {
            reports.accepted[parts[1]].push_back({parts[2].toInt(), parts[3]});
        } else if (parts[0] == "C") {
            ++reports.refused[parts.value(3)];
            if (parts[2] != "intact") {
                reports.failures << tag + ": a refused write did not leave its row: " + lines[i];
            }
        } else if (parts[0] == "D") {
            const int version = parts[2].toInt();
            if (!reports.deletedVersions[parts[1]].insert(version).second) {
                reports.failures << tag + ": deleted a second time: " + lines[i];
            }
            // The row comes back at once, one version on, from the one that deleted it.
            const QString addedAgain = QStringLiteral("A %1 %2 ").arg(parts[1]).arg(version + 1);
            if (!lines.value(i + 1).startsWith(addedAgain)) {
                reports.failures << tag + ": " + lines[i] + " then " + lines.value(i + 1);
            }
        }
    }
}

class ServerContentionTest : public ::testing::TestWithParam<Crowd> {};

}  // namespace

TEST_P(ServerContentionTest, ConflictingWritesAreRefusedAndNoAcknowledgedWriteIsLost) {
    const Crowd crowd = GetParam();
    const testsupport::TempWorkDir work;
    const testsupport::ServerDatabase database(testsupport::RequiredTestServer(), false);
    for (int row = 1; row <= kSharedRows; ++row) {
        database.run(
            QStringLiteral("insert into customer (cust_no, tel2) values ('C%1', '0')").arg(row));
    }
    const QProcessEnvironment onServer = reliability::ChildEnvironment(database.socketConnection());
    std::vector<std::unique_ptr<reliability::HelperProcess>> workstations;
    for (int w = 0; w < crowd.workstations; ++w) {
        workstations.push_back(std::make_unique<reliability::HelperProcess>(
            work.path(),
            QStringList{"contend", QString(QChar('A' + w)), QString::number(crowd.attempts),
                        QString::number(kReplacePercent)},
            onServer));
    }
    Reports reports;
    for (int w = 0; w < crowd.workstations; ++w) {
        reliability::HelperProcess& workstation = *workstations[w];
        const QString tag(QChar('A' + w));
        ASSERT_TRUE(workstation.WaitForExit(300000));
        Read(tag, workstation.Lines(), reports);
        if (!workstation.ExitedNormally() || workstation.ExitCode() != 0) {
            reports.failures << tag + " ended early: " + workstation.ErrorOutput();
        }
    }
    // Any other error fails here: a lock waited for past its time, a duplicate number, a lost
    // row.
    ASSERT_TRUE(reports.failures.isEmpty()) << reports.failures.join('\n').toStdString();
    EXPECT_GT(reports.refused["post"], 0) << "no post was ever overtaken";
    EXPECT_GT(reports.refused["delete"], 0) << "no delete was ever overtaken";
    RecordProperty("refused_posts", reports.refused["post"]);
    RecordProperty("refused_deletes", reports.refused["delete"]);

    // Each accepted write raised its row's version by one from what its workstation had read,
    // so the accepted versions of a row count 1, 2, 3, ... without a gap or a repeat: a repeat
    // is a write that overwrote another one it had not seen. Each number is stored once, at its
    // last version, so no deleted version outlived its acknowledged delete.
    const std::vector<QStringList> stored =
        database.rows("select cust_no, tel1, tel2 from customer");
    ASSERT_EQ(stored.size(), static_cast<std::size_t>(kSharedRows));
    std::set<QString> numbers;
    for (const QStringList& row : stored) {
        SCOPED_TRACE(row[0].toStdString());
        ASSERT_TRUE(numbers.insert(row[0]).second) << "the row is there twice";
        std::vector<Accepted>& writes = reports.accepted[row[0]];
        std::sort(writes.begin(), writes.end(),
                  [](const Accepted& a, const Accepted& b) { return a.version < b.version; });
        for (std::size_t i = 0; i < writes.size(); ++i) {
            ASSERT_EQ(writes[i].version, static_cast<int>(i) + 1)
                << "accepted versions repeat or skip";
        }
        const int last = writes.empty() ? 0 : writes.back().version;
        EXPECT_EQ(row[2].toInt(), last);
        EXPECT_EQ(row[1], writes.empty() ? QString() : writes.back().stamp);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Workstations, ServerContentionTest,
    ::testing::Values(Crowd{.workstations = 2, .attempts = QUOTE_LONG_TESTS ? 2000 : 150},
                      Crowd{.workstations = 4, .attempts = QUOTE_LONG_TESTS ? 1000 : 100},
                      Crowd{.workstations = 8, .attempts = QUOTE_LONG_TESTS ? 500 : 60}),
    [](const ::testing::TestParamInfo<Crowd>& info) {
        return std::to_string(info.param.workstations);
    });
