#pragma once
// Runs a sequence of operations on the data layer and on the reference model side by side,
// and shrinks a failing sequence to a short one that still fails.

#include <QString>
#include <chrono>
#include <optional>
#include <vector>

#include "model/ModelOps.h"

namespace model {

struct Divergence {
    int step;  // index of the operation after which the two differ
    QString difference;
};

// A fresh database (see ModelDatabase.h), data sets and model for each call.
std::optional<Divergence> RunSideBySide(const std::vector<Op>& ops);

// A shorter sequence that still diverges, found by dropping ever smaller runs of operations
// while time is left.
std::vector<Op> Shrink(std::vector<Op> failing, std::chrono::seconds budget);

}  // namespace model
