#pragma once
// Which old column fills which new one. Tables and columns are matched by name without regard
// to case, as the programs themselves match them.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "engine/SqlNames.h"

namespace jetimport {

struct TargetTable {
    QString name;
    QStringList columns;
};

struct ColumnLink {
    int source = 0;  // index into the old table's columns
    int target = 0;  // index into the new table's columns
};

struct TablePlan {
    QString target;
    QString source;
    std::vector<ColumnLink> links;     // in the new table's column order
    QStringList skippedSourceColumns;  // old columns the new table lacks: reported, not copied
    QStringList emptyTargetColumns;    // new columns the old table lacks: they stay empty
};

std::optional<int> IndexOfName(const QStringList& names, const QString& name);

TablePlan PlanTable(const TargetTable& target, const QString& sourceName,
                    const QStringList& sourceColumns);

}  // namespace jetimport
