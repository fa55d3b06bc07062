/*
 * Pairs a new table's columns with an old table's by name and lists the unmatched ones of both.
 */
#include "importer/TableMapping.h"

namespace jetimport {

// Of names that differ only in case, the first wins.
std::optional<int> IndexOfName(const QStringList& names, const QString& name) {
    for (int i = 0; i < names.size(); ++i) {
        if (names[i].compare(name, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return std::nullopt;
}

TablePlan PlanTable(const TargetTable& target, const QString& sourceName,
                    const QStringList& sourceColumns) {
    // For new columns ID, Name and old columns name, Age: one link {0, 1}, ID stays empty, Age is
    // skipped.
    TablePlan plan{target.name, sourceName, {}, {}, {}};
    for (int t = 0; t < target.columns.size(); ++t) {
        if (const auto s = IndexOfName(sourceColumns, target.columns[t])) {
            plan.links.push_back({*s, t});
        } else {
            plan.emptyTargetColumns << target.columns[t];
        }
    }
    for (const QString& column : sourceColumns) {
        if (!IndexOfName(target.columns, column)) {
            plan.skippedSourceColumns << column;
        }
    }
    return plan;
}

}  // namespace jetimport
