#pragma once
// What the model-based test compares after each step: each data set's state, current row and
// the rows it shows, the outcome of the step, and the rows both tables hold in the database.

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "model/ModelOps.h"

namespace model {

struct SetView {
    bool active = false;
    int state = 0;
    int recNo = -1;
    bool modified = false;
    std::vector<QStringList> rows;  // the rows shown, in order, as text
    bool operator==(const SetView&) const = default;
};

struct Observation {
    QString outcome;  // the error raised, "found" / "not found" for Locate, else ""
    std::array<SetView, kTargets> sets;
    // The stored rows of the headers and the lines in natural order: row id, then the columns.
    std::array<std::vector<QStringList>, 2> stored;
    bool operator==(const Observation&) const = default;
};

// What differs, in words; empty when nothing does.
QString Difference(const Observation& expected, const Observation& actual);

}  // namespace model
