// The load benchmark's verdict (bench/load/LoadCheck.h): a history of acknowledged writes that
// the server's rows bear out passes, and each way the rows can betray it is counted as what it
// is, so a benchmark run that says "0 lost, 0 overwritten" has checked something.
#include <gtest/gtest.h>

#include <functional>

#include "load/LoadCheck.h"

namespace {

using load::Change;
using load::Journal;
using load::StoredCustomer;
using load::Verdict;

struct History {
    Journal journal;
    std::vector<StoredCustomer> stored;
};

// SHR01 changed three times by two workstations (one refusal on the way), SHR02 never; a
// customer added and deleted, another added and kept.
History Clean() {
    History history;
    Journal& journal = history.journal;
    // Each change names the token it was made over, which must be the one the version before
    // stored: version 1 reads "initial", version 2 reads a:1, version 3 reads b:1.
    journal.changes = {{"SHR01", 1, "a:1", "initial", true},
                       {"SHR01", 2, "b:1", "a:1", true},
                       {"SHR01", 3, "a:2", "b:1", true}};
    // This refusal is founded: b:2 tried for version 3, which a:2 had already taken.
    journal.refusals = {{"SHR01", 3, "b:2", {}, true}};
    journal.added = {{"N01000001", "a:1"}, {"N01000002", "a:2"}};
    journal.deleted = {"N01000001"};
    // SHR01 ends with the token and number of its last change, a:2 and 3, and with b:1, the token
    // that change replaced. N01000001 has no row because its delete was acknowledged.
    history.stored = {{"SHR01", "shared", "a:2", "3", "b:1"},
                      {"SHR02", "shared", "initial", "0", ""},
                      {"N01000002", "a:2", "", "", ""}};
    return history;
}

Verdict CheckOf(const History& history) {
    return load::Check(history.journal, history.stored, 2);
}

struct Fault {
    const char* what;
    std::function<void(History&)> make;
    // A pointer to member lets one loop read a different counter of the verdict for each fault.
    int Verdict::*counted;
};

}  // namespace

TEST(LoadCheckTest, AHistoryTheRowsBearOutPasses) {
    const Verdict verdict = CheckOf(Clean());
    EXPECT_TRUE(verdict.passed()) << verdict.details.join('\n').toStdString();
}

TEST(LoadCheckTest, EachBetrayalOfTheHistoryIsCountedAsWhatItIs) {
    const std::vector<Fault> faults{
        {"a second change acknowledged as version 2 (made over a:1 as well)",
         [](History& h) {
             // Now b:1 and c:1 both claim version 2 over a:1, so one of them wrote over the other
             // unnoticed.
             h.journal.changes.push_back({"SHR01", 2, "c:1", "a:1", true});
         },
         &Verdict::silentOverwrites},
        {"version 3 made over a token that version 2 never held",
         [](History& h) { h.journal.changes[2].read = "c:9"; }, &Verdict::silentOverwrites},
        {"version 2's change refused, yet stored (version 3 made over it)",
         [](History& h) {
             // Index 1 is the b:1 change. The same write comes back as a refusal, while version 3
             // and the stored row still name b:1 as the token they replaced.
             h.journal.changes.erase(h.journal.changes.begin() + 1);
             h.journal.refusals.push_back({"SHR01", 2, "b:1", {}, true});
         },
         &Verdict::unacknowledgedStored},
        {"the row back at version 2",
         [](History& h) {
             // Token and number go back together, so the row is a consistent version 2 and what is
             // missing is the acknowledged version 3.
             h.stored[0].tel1 = "b:1";
             h.stored[0].tel2 = "2";
         },
         &Verdict::lostWrites},
        {"the row at version 3 with another token", [](History& h) { h.stored[0].tel1 = "c:1"; },
         &Verdict::lostWrites},
        {"the shared row gone", [](History& h) { h.stored.erase(h.stored.begin()); },
         &Verdict::lostWrites},
        {"a refusal of version 4, which nobody stored",
         [](History& h) {
             // A refusal of version 4 needs a rival that stored version 4, but the row stops at 3.
             h.journal.refusals.push_back({"SHR01", 4, "b:3", {}, true});
         },
         &Verdict::unfoundedRefusals},
        {"a refusal on a row nobody changed",
         [](History& h) {
             // SHR02 is still at version 0, so nothing could have overtaken a write of version 1.
             h.journal.refusals.push_back({"SHR02", 1, "b:3", {}, true});
         },
         &Verdict::unfoundedRefusals},
        {"a refused row not kept as typed",
         [](History& h) { h.journal.refusals[0].intact = false; }, &Verdict::brokenRefusals},
        {"an added customer missing", [](History& h) { h.stored.pop_back(); },
         &Verdict::lostWrites},
        {"an added customer holding another token",
         [](History& h) { h.stored.back().name = "b:7"; }, &Verdict::lostWrites},
        {"a deleted customer still there",
         [](History& h) {
             // The row carries the token it was added with, so only its presence contradicts the
             // journal.
             h.stored.push_back({"N01000001", "a:1", "", "", ""});
         },
         &Verdict::lostWrites},
        {"a customer nobody's add was acknowledged for",
         [](History& h) {
             h.stored.push_back({"N02000001", "b:1", "", "", ""});
         },
         &Verdict::unacknowledgedStored},
        {"an error a workstation met",
         [](History& h) { h.journal.errors << "w02: change SHR01: timeout"; }, &Verdict::errors},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.what);
        // A fresh history for each fault, as make alters it in place and faults must not add up.
        History history = Clean();
        fault.make(history);
        const Verdict verdict = CheckOf(history);
        EXPECT_FALSE(verdict.passed());
        // Exactly one: a fault counted twice in its own counter fails as well as one that is
        // missed. The other counters are not compared here.
        EXPECT_EQ(verdict.*fault.counted, 1) << verdict.details.join('\n').toStdString();
        EXPECT_FALSE(verdict.details.isEmpty());
    }
}

TEST(LoadCheckTest, TheSpreadTakesTheNearestRank) {
    std::vector<std::int64_t> times;
    // The times go in from highest to lowest, so reading ranks off the input order would give
    // wrong figures.
    for (std::int64_t t = 200; t >= 1; --t) {
        times.push_back(t);
    }
    const load::Spread spread = load::SpreadOf(times);
    EXPECT_EQ(spread.count, 200u);
    // With the values 1 to 200 each value equals its rank: half of 200 is rank 100, and 99 percent
    // of 200 is rank 198.
    EXPECT_EQ(spread.median, 100);
    EXPECT_EQ(spread.p99, 198);
    EXPECT_EQ(spread.max, 200);
    // With one value, 0.99 of a rank rounds up to rank 1, the value itself.
    EXPECT_EQ(load::SpreadOf({7}).p99, 7);
    // An empty list has no rank to read and must still give a count of zero.
    EXPECT_EQ(load::SpreadOf({}).count, 0u);
}
