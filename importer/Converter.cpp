/*
 * Copies rows from a source database into a target and gathers a report, which can then be turned
 * into lines of text. For each target table the matching source table is opened, a plan pairs
 * their columns, and the rows go one by one into an inserter that may refuse them. A refused row
 * either ends the run with an exception or is noted as a problem, depending on one option. Source
 * tables without a match are read to the end and only counted. Committing the target is left to
 * the caller.
 */
#include "importer/Converter.h"

namespace jetimport {

namespace {

constexpr qint64 kProgressStep = 500;
constexpr int kColumnsNamingARow = 2;

// Text for a message, not for storage: bytes show only their size, and 15 significant digits keep
// a double such as 0.1 from printing as 0.10000000000000001.
QString ValueText(const SourceValue& value) {
    struct Text {
        QString operator()(std::monostate) const { return QStringLiteral("(no value)"); }
        QString operator()(qint64 number) const { return QString::number(number); }
        QString operator()(double number) const { return QString::number(number, 'g', 15); }
        QString operator()(const QString& text) const { return text; }
        QString operator()(const QByteArray& bytes) const {
            return QStringLiteral("(%1 bytes)").arg(bytes.size());
        }
    };
    return std::visit(Text{}, value);
}

// "row 7 (cust_no S005, cust_name 大成)": the row's place in the old table and its first
// copied values, so that the clerk can find it.
QString RowLabel(qint64 rowNumber, const TargetTable& table, const TablePlan& plan,
                 const SourceRow& row) {
    QStringList values;
    for (size_t i = 0; i < plan.links.size() && i < kColumnsNamingARow; ++i) {
        // A link pairs two different indexes: target counts in the new table's columns, source in
        // the row as read. They differ as soon as the two tables order their columns differently.
        const ColumnLink& link = plan.links[i];
        values << table.columns.at(link.target) + QLatin1Char(' ') + ValueText(row.at(link.source));
    }
    QString label = QStringLiteral("row %1").arg(rowNumber);
    if (!values.isEmpty()) {
        label += QStringLiteral(" (%1)").arg(values.join(QStringLiteral(", ")));
    }
    return label;
}

// Serves a single run(), which fills report_ as it goes. It keeps references, so source, target
// and options must outlive it.
class Conversion {
  public:
    Conversion(SourceDatabase& source, ImportTarget& target, const ConversionOptions& options)
        : source_(source), target_(target), options_(options) {}

    ConversionReport run() {
        const QStringList sourceNames = source_.tableNames();
        QStringList matched;
        for (const TargetTable& table : target_.tables()) {
            TableReport tableReport{table.name, {}, 0, {}, {}};
            if (const auto index = IndexOfName(sourceNames, table.name)) {
                tableReport.source = sourceNames[*index];
                matched << tableReport.source;
                copy(table, tableReport);
            }
            // Added whether or not a match was found, so after the loop report_.tables has one
            // entry for each target table. targetNames() relies on that below.
            report_.tables.push_back(tableReport);
        }
        // Tables that are not ours are read through as well: damage anywhere in the file is
        // reported rather than found later.
        for (const QString& name : sourceNames) {
            if (!matched.contains(name)) {
                report_.ignoredTables.push_back({name, countRows(name)});
            }
        }
        if (matched.isEmpty()) {
            refuse(QStringLiteral("the old file holds none of the tables %1")
                       .arg(targetNames().join(QStringLiteral(", "))));
        }
        return report_;
    }

  private:
    // Each step needs the one before: the column names of the opened table make the plan, and the
    // plan's links tell the inserter which value goes where.
    void copy(const TargetTable& table, TableReport& tableReport) {
        const std::unique_ptr<SourceTable> old = source_.openTable(tableReport.source);
        const TablePlan plan = PlanTable(table, tableReport.source, old->columnNames());
        tableReport.skippedColumns = plan.skippedSourceColumns;
        tableReport.emptyColumns = plan.emptyTargetColumns;
        const std::unique_ptr<RowInserter> inserter = target_.inserter(table, plan.links);
        const qint64 total = old->declaredRowCount();
        SourceRow row;
        qint64 rowNumber = 0;
        reportProgress(table.name, rowNumber, total);
        while (old->nextRow(row)) {
            // Counted before the insert, so refused rows keep their place in the count. If row 7
            // of 10 is refused while problems are collected, the label says row 7 and
            // tableReport.rows ends at 9.
            ++rowNumber;
            if (const auto reason = inserter->insert(row)) {
                // The three values go into one arg() call, which does not search the inserted text
                // again: a %1 inside a row's value stays as it is.
                refuse(QStringLiteral("table %1, %2: %3")
                           .arg(table.name, RowLabel(rowNumber, table, plan, row), *reason));
                continue;
            }
            ++tableReport.rows;
            reportProgress(table.name, rowNumber, total);
        }
    }

    qint64 countRows(const QString& name) {
        const std::unique_ptr<SourceTable> old = source_.openTable(name);
        const qint64 total = old->declaredRowCount();
        SourceRow row;
        qint64 rows = 0;
        reportProgress(name, rows, total);
        while (old->nextRow(row)) {
            reportProgress(name, ++rows, total);
        }
        return rows;
    }

    // Zero is a multiple of the step too, so the call made before the first row also reports: a
    // table of 1200 accepted rows gives reports at 0, 500 and 1000.
    void reportProgress(const QString& table, qint64 done, qint64 total) const {
        if (options_.progress && done % kProgressStep == 0) {
            options_.progress(table, done, total);
        }
    }

    // Returns only when problems are collected, so the code after a call must be able to go on, as
    // copy() does by skipping to the next row.
    void refuse(const QString& problem) {
        if (!options_.collectProblems) {
            throw ImportError(problem);
        }
        report_.problems << problem;
    }

    QStringList targetNames() const {
        QStringList names;
        for (const TableReport& table : report_.tables) {
            names << table.target;
        }
        return names;
    }

    SourceDatabase& source_;
    ImportTarget& target_;
    const ConversionOptions& options_;
    ConversionReport report_;
};

}  // namespace

qint64 ConversionReport::rowsCopied() const {
    qint64 rows = 0;
    for (const TableReport& table : tables) {
        rows += table.rows;
    }
    return rows;
}

ConversionReport ConvertTables(SourceDatabase& source, ImportTarget& target,
                               const ConversionOptions& options) {
    return Conversion(source, target, options).run();
}

QStringList DescribeReport(const ConversionReport& report, bool dryRun) {
    QStringList lines;
    for (const TableReport& table : report.tables) {
        if (table.source.isEmpty()) {
            lines << QStringLiteral("%1: not in the old file; the table stays empty")
                         .arg(table.target);
            continue;
        }
        // Both wordings count the rows the inserter took; those refused in a dry run show up as
        // problem lines at the end.
        const QString rows = dryRun ? QStringLiteral("%1: %2 rows would be copied")
                                    : QStringLiteral("%1: %2 rows copied");
        lines << rows.arg(table.target).arg(table.rows);
        if (!table.skippedColumns.isEmpty()) {
            lines << QStringLiteral(
                         "  warning: columns of the old table that the new file lacks, "
                         "skipped: %1")
                         .arg(table.skippedColumns.join(QStringLiteral(", ")));
        }
        if (!table.emptyColumns.isEmpty()) {
            lines << QStringLiteral("  note: columns the old table lacks, left empty: %1")
                         .arg(table.emptyColumns.join(QStringLiteral(", ")));
        }
    }
    for (const IgnoredTable& table : report.ignoredTables) {
        lines << QStringLiteral(
                     "warning: table %1 of the old file (%2 rows) is not one of ours "
                     "and is skipped")
                     .arg(table.name)
                     .arg(table.rows);
    }
    for (const QString& problem : report.problems) {
        lines << QStringLiteral("problem: %1").arg(problem);
    }
    return lines;
}

}  // namespace jetimport
