#pragma once
// Copies the rows of the old database's tables into the tables of the new one.

#include <functional>

#include "importer/ImportTarget.h"
#include "importer/SourceDatabase.h"

namespace jetimport {

struct TableReport {
    QString target;
    QString source;  // empty when the old file lacks the table
    qint64 rows = 0;
    QStringList skippedColumns;
    QStringList emptyColumns;
};

struct IgnoredTable {
    QString name;
    qint64 rows = 0;
};

struct ConversionReport {
    std::vector<TableReport> tables;  // the new file's tables, in the schema's order
    std::vector<IgnoredTable> ignoredTables;
    QStringList problems;
    qint64 rowsCopied() const;
};

// Called as each table starts and every few hundred rows of it.
using ProgressFunction = std::function<void(const QString& table, qint64 done, qint64 total)>;

struct ConversionOptions {
    // A trial run notes every refused row and goes on; a real one stops at the first.
    bool collectProblems = false;
    ProgressFunction progress;
};

// Throws ImportError on a damaged old file and, unless problems are collected, on the first
// refused row or an old file that holds none of the new file's tables. Nothing is committed.
ConversionReport ConvertTables(SourceDatabase& source, ImportTarget& target,
                               const ConversionOptions& options);

// The report as lines for the clerk.
QStringList DescribeReport(const ConversionReport& report, bool dryRun);

}  // namespace jetimport
