#pragma once
// Holds what the workstations acknowledged against the rows the server holds at the end.
//
// Own customers: every acknowledged add is there with its token unless its workstation later
// deleted it; every acknowledged delete is gone; no other row is there.
//
// Shared rows: a change writes version = (version read) + 1, its own token into tel1 and the
// token it read into fax, and the server takes it only while the row still holds every value
// that was read. Each version is therefore written over exactly the one before it, so the
// acknowledged changes of a row must carry the versions 1, 2, ..., N, each once, each made over
// the token of the one before (version 1 over the initial token), and the row must hold
// version N and its token:
//   - a version acknowledged twice is a change that overwrote another it had not seen;
//   - a change made over another token than that of the acknowledged version before it
//     overwrote something else;
//   - a version nobody acknowledged (a gap) is a refused or failed write that was stored;
//   - a row not at the last acknowledged version lost an acknowledged change.
// A refusal of version v is founded only when someone else stored v (N >= v), and its pending
// row must still hold what was typed.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "load/LoadJournal.h"

namespace load {

struct StoredCustomer {
    QString custNo;
    QString name;
    QString tel1;
    QString tel2;
    QString fax;
};

struct Verdict {
    int lostWrites = 0;        // acknowledged adds, changes or deletes the server no longer shows
    int silentOverwrites = 0;  // acknowledged changes made over what they had not read
    int unacknowledgedStored = 0;  // rows or versions on the server nobody acknowledged
    int unfoundedRefusals = 0;     // refused though no other change had overtaken the row
    int brokenRefusals = 0;        // refused Posts that did not keep the row pending as typed
    int errors = 0;                // anything else a workstation met
    QStringList details;           // the first few of every kind, in words
    bool passed() const {
        return lostWrites == 0 && silentOverwrites == 0 && unacknowledgedStored == 0 &&
               unfoundedRefusals == 0 && brokenRefusals == 0 && errors == 0;
    }
};

Verdict Check(const Journal& journal, const std::vector<StoredCustomer>& stored, int sharedRows);

// The middle and the tail of a set of times.
struct Spread {
    std::size_t count = 0;
    std::int64_t median = 0;  // microseconds
    std::int64_t p99 = 0;
    std::int64_t max = 0;
};
Spread SpreadOf(std::vector<std::int64_t> microseconds);

}  // namespace load
