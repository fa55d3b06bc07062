/*
 * Puts the difference between an expected and an actual observation into words, part by part. What
 * was seen comes first and what the model expects after it, so "current row 2, not 1" means that
 * the data set stood on 2. Each field that the equality of the observations covers needs its own
 * comparison here; otherwise a divergence would be reported with nothing said about it.
 */
#include "model/Observation.h"

namespace model {

namespace {

QString Rows(const std::vector<QStringList>& rows) {
    QStringList shown;
    for (const QStringList& row : rows) {
        shown << "[" + row.join(",") + "]";
    }
    return shown.join(" ");
}

QString ViewDifference(const QString& name, const SetView& e, const SetView& a) {
    QStringList parts;
    if (e.active != a.active || e.state != a.state) {
        parts << QStringLiteral("state %1/%2, not %3/%4")
                     .arg(a.active)
                     .arg(a.state)
                     .arg(e.active)
                     .arg(e.state);
    }
    if (e.recNo != a.recNo) {
        parts << QStringLiteral("current row %1, not %2").arg(a.recNo).arg(e.recNo);
    }
    if (e.modified != a.modified) {
        parts << QStringLiteral("Modified %1, not %2").arg(a.modified).arg(e.modified);
    }
    if (e.rows != a.rows) {
        parts << "shows " + Rows(a.rows) + ", not " + Rows(e.rows);
    }
    // Empty when the views agree, which lets Difference leave the set out.
    return parts.isEmpty() ? QString() : name + ": " + parts.join("; ");
}

}  // namespace

QString Difference(const Observation& e, const Observation& a) {
    QStringList parts;
    if (e.outcome != a.outcome) {
        parts << QStringLiteral("outcome \"%1\", not \"%2\"").arg(a.outcome, e.outcome);
    }
    for (int t = 0; t < kTargets; ++t) {
        const QString view =
            ViewDifference(DataSetName(static_cast<Target>(t)), e.sets[t], a.sets[t]);
        if (!view.isEmpty()) {
            parts << view;
        }
    }
    // In the order of the stored array: headers at 0, lines at 1.
    const char* const tables[] = {"stored Quomaster", "stored QuoDilate"};
    for (int table = 0; table < 2; ++table) {
        if (e.stored[table] != a.stored[table]) {
            parts << QString(tables[table]) + ": " + Rows(a.stored[table]) + ", not " +
                         Rows(e.stored[table]);
        }
    }
    return parts.join("\n    ");
}

}  // namespace model
