/*
 * Judges a load run by holding the writes recorded in a Journal against the customer rows found in
 * storage, and sums up a set of durations. Check indexes the stored rows by number, walks each
 * shared row through its chain of versions, then settles the rows that workstations added and
 * deleted for themselves. Findings go through Note into one Verdict, and a finding does not end
 * the check. The code works only on its arguments, so the journals have to be merged into one
 * before Check is called.
 */
#include "load/LoadCheck.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

namespace load {

namespace {

// One limit for the details of all kinds together, not one for each kind.
constexpr int kDetailsKept = 20;

// `counter` has to be a field of the same verdict, so that one call both counts a finding and
// describes it. The twenty-first finding still raises its counter, and so still fails passed(),
// but adds no text.
void Note(Verdict& verdict, int& counter, const QString& what) {
    ++counter;
    if (verdict.details.size() < kDetailsKept) {
        verdict.details << what;
    }
}

// Rebuilds the row's history from the acknowledged changes, then tests the stored row and the
// refusals against it. With versions 1, 2, 2 and 4 acknowledged, `last` is 4, version 2 counts as
// one silent overwrite and version 3 as one gap.
void CheckSharedRow(const QString& custNo, const Journal& journal,
                    const std::map<QString, StoredCustomer>& stored, Verdict& verdict) {
    std::map<int, std::vector<const Change*>> byVersion;
    int last = 0;
    for (const Change& change : journal.changes) {
        if (change.custNo == custNo) {
            byVersion[change.version].push_back(&change);
            last = std::max(last, change.version);
        }
    }
    // The token the acknowledged version holds, when exactly one change acknowledged it.
    const auto tokenOf = [&](int version) -> std::optional<QString> {
        // Version 0 is the row before any change, which lets version 1 be tested like every later
        // one.
        if (version == 0) {
            return QString::fromLatin1(kInitialToken);
        }
        const auto at = byVersion.find(version);
        // A gap or a doubled version has no single token to compare with; the empty result makes
        // callers skip that comparison, as the break itself is already counted.
        if (at == byVersion.end() || at->second.size() != 1) {
            return std::nullopt;
        }
        return at->second.front()->token;
    };
    for (int version = 1; version <= last; ++version) {
        const auto at = byVersion.find(version);
        const std::size_t times = at == byVersion.end() ? 0 : at->second.size();
        if (times == 0) {
            Note(verdict, verdict.unacknowledgedStored,
                 QStringLiteral("%1: version %2 was stored but nobody's change of it was "
                                "acknowledged")
                     .arg(custNo)
                     .arg(version));
        }
        // Starts at the second acknowledgement, so three of one version count as two overwrites.
        // With none the body never runs, and `at`, then the end iterator, is not dereferenced.
        for (std::size_t extra = 1; extra < times; ++extra) {
            Note(verdict, verdict.silentOverwrites,
                 QStringLiteral("%1: version %2 acknowledged to %3 and to %4")
                     .arg(custNo)
                     .arg(version)
                     .arg(at->second.front()->token, at->second[extra]->token));
        }
        // From here on `at` must point at an entry.
        if (times == 0) {
            continue;
        }
        const std::optional<QString> before = tokenOf(version - 1);
        for (const Change* change : at->second) {
            if (before && change->read != *before) {
                Note(verdict, verdict.silentOverwrites,
                     QStringLiteral("%1: %2 (version %3) was made over %4, not over %5, the "
                                    "acknowledged version before it")
                         .arg(custNo, change->token)
                         .arg(version)
                         .arg(change->read, *before));
            }
        }
    }
    // A row nobody changed has `last` 0 and must still hold "0" in tel2 and the initial token in
    // tel1. If the last version was acknowledged twice, only the version number is compared.
    const auto row = stored.find(custNo);
    const std::optional<QString> lastToken = tokenOf(last);
    if (row == stored.end()) {
        Note(verdict, verdict.lostWrites, custNo + ": the shared row is gone");
    } else if (row->second.tel2 != QString::number(last) ||
               (lastToken && row->second.tel1 != *lastToken)) {
        Note(verdict, verdict.lostWrites,
             QStringLiteral("%1: holds version %2 (%3), the last acknowledged is %4 (%5)")
                 .arg(custNo, row->second.tel2, row->second.tel1)
                 .arg(last)
                 .arg(lastToken.value_or("?")));
    }
    for (const Change& refusal : journal.refusals) {
        if (refusal.custNo != custNo) {
            continue;
        }
        // With `last` at 4, a refused attempt at version 4 is founded and one at version 5 is not.
        // This needs the complete `last`, so it follows the grouping above.
        if (refusal.version > last) {
            Note(verdict, verdict.unfoundedRefusals,
                 QStringLiteral("%1: %2 refused as overtaken, but nobody stored version %3")
                     .arg(custNo, refusal.token)
                     .arg(refusal.version));
        }
        // Tested apart from the version, so one refusal can count under both kinds.
        if (!refusal.intact) {
            Note(verdict, verdict.brokenRefusals,
                 QStringLiteral("%1: the refused %2 did not stay pending as typed")
                     .arg(custNo, refusal.token));
        }
    }
}

// Covers the rows outside the shared set. It works on the final sets, not on the order of events:
// a number both added and deleted must be absent at the end.
void CheckOwnRows(const Journal& journal, const std::map<QString, StoredCustomer>& stored,
                  const std::set<QString>& shared, Verdict& verdict) {
    std::map<QString, QString> added;  // token by number
    for (const Added& add : journal.added) {
        if (!added.emplace(add.custNo, add.token).second) {
            Note(verdict, verdict.errors, add.custNo + ": added twice");
        }
    }
    std::set<QString> deleted;
    for (const QString& custNo : journal.deleted) {
        // The order of the two tests matters: a number never added stops at the first and does not
        // enter `deleted`, so that set stays within `added`.
        if (!added.count(custNo) || !deleted.insert(custNo).second) {
            Note(verdict, verdict.errors, custNo + ": deleted without being added, or twice");
        }
    }
    for (const auto& [custNo, token] : added) {
        const auto row = stored.find(custNo);
        if (deleted.count(custNo)) {
            if (row != stored.end()) {
                Note(verdict, verdict.lostWrites, custNo + ": deleted, yet still there");
            }
        } else if (row == stored.end()) {
            Note(verdict, verdict.lostWrites, custNo + ": added (" + token + "), yet missing");
        } else if (row->second.name != token) {
            Note(verdict, verdict.lostWrites,
                 custNo + ": added as " + token + ", holds " + row->second.name);
        }
    }
    // The reverse direction, from storage to journal. Deleted numbers are still in `added`, so one
    // left behind is counted above as a lost write and not a second time here.
    for (const auto& [custNo, row] : stored) {
        if (!shared.count(custNo) && !added.count(custNo)) {
            Note(verdict, verdict.unacknowledgedStored,
                 custNo + ": stored, but nobody's add of it was acknowledged");
        }
    }
}

}  // namespace

Verdict Check(const Journal& journal, const std::vector<StoredCustomer>& stored, int sharedRows) {
    Verdict verdict;
    for (const QString& error : journal.errors) {
        Note(verdict, verdict.errors, error);
    }
    std::map<QString, StoredCustomer> byNumber;
    for (const StoredCustomer& row : stored) {
        // emplace keeps the first row of a number, and the later checks see only that one.
        if (!byNumber.emplace(row.custNo, row).second) {
            Note(verdict, verdict.unacknowledgedStored, row.custNo + ": stored twice");
        }
    }
    std::set<QString> shared;
    for (int row = 1; row <= sharedRows; ++row) {
        shared.insert(SharedNumber(row));
        CheckSharedRow(SharedNumber(row), journal, byNumber, verdict);
    }
    CheckOwnRows(journal, byNumber, shared, verdict);
    return verdict;
}

// Takes its own copy because it sorts. An empty set gives zeros throughout, and the early return
// keeps back() and rank off an empty vector.
Spread SpreadOf(std::vector<std::int64_t> microseconds) {
    Spread spread;
    spread.count = microseconds.size();
    if (microseconds.empty()) {
        return spread;
    }
    std::sort(microseconds.begin(), microseconds.end());
    // Nearest rank: the smallest time that at least that share of the Posts did not exceed.
    const auto rank = [&](std::size_t percent) {
        // Adding 99 rounds the division up: for 10 times, percent 50 gives (500 + 99) / 100 = 5,
        // the fifth smallest, and percent 99 gives 10, the largest. The lower bound of 1 keeps
        // index - 1 from wrapping around.
        const std::size_t index =
            std::max<std::size_t>(1, (microseconds.size() * percent + 99) / 100);
        return microseconds[index - 1];
    };
    spread.median = rank(50);
    spread.p99 = rank(99);
    spread.max = microseconds.back();
    return spread;
}

}  // namespace load
