/*
 * Keeps two maps of row number to version and compares them: Apply replays a writer's reports into
 * one, ReadBack parses the table's rows into the other. Reports must be applied in the order they
 * came, since a later line replaces or erases what an earlier one left. IsInFlightWrite gives the
 * verdict, and Differences puts the same comparison into words.
 */
#include "support/AcknowledgedRows.h"

#include "support/CrashRows.h"

namespace reliability {

void Apply(Acknowledged& rows, const QString& line) {
    const QStringList parts = line.split(' ');
    if (parts[0] == "I" || parts[0] == "U") {
        // Insert and update share this branch because only the newest version counts: "I 7 0" and
        // then "U 7 1" leave 7 -> 1.
        rows[parts[1].toInt()] = parts[2].toInt();
    } else if (parts[0] == "D") {
        rows.erase(parts[1].toInt());
    }
}

Acknowledged ReadBack(const std::vector<QStringList>& rows, QString& failure) {
    Acknowledged found;
    for (const QStringList& row : rows) {
        const std::optional<RowVersion> whole = ParseWholeRow(row);
        if (!whole) {
            failure += "half-written row: " + row.join(" | ") + "\n";
        } else if (!found.emplace(whole->number, whole->version).second) {
            failure += "row written twice: " + row.first() + "\n";
        }
    }
    return found;
}

QString Differences(const Acknowledged& acknowledged, const Acknowledged& found) {
    QStringList differences;
    for (const auto& [number, version] : acknowledged) {
        const auto it = found.find(number);
        if (it == found.end()) {
            differences << QStringLiteral("K%1 v%2 missing").arg(number).arg(version);
        } else if (it->second != version) {
            differences
                << QStringLiteral("K%1 v%2 is v%3").arg(number).arg(version).arg(it->second);
        }
    }
    for (const auto& [number, version] : found) {
        if (!acknowledged.contains(number)) {
            differences << QStringLiteral("K%1 v%2 never acknowledged").arg(number).arg(version);
        }
    }
    return differences.join(", ");
}

bool IsInFlightWrite(const Acknowledged& acknowledged, const Acknowledged& found) {
    int differences = 0;
    for (const auto& [number, version] : acknowledged) {
        const auto it = found.find(number);
        if (it != found.end() && it->second != version && it->second != version + 1) {
            return false;  // a version that no single write explains
        }
        // A missing row counts as one landed delete, a version one higher as one landed update.
        // With {1:0, 2:3} acknowledged, {1:0, 2:4} counts 1 and passes, while {2:4} counts 2 and
        // fails.
        differences += it == found.end() || it->second != version;
    }
    for (const auto& [number, version] : found) {
        if (!acknowledged.contains(number)) {
            // An unknown row at another version would need an insert and an update, so it counts 2
            // and fails alone.
            differences += version == 0 ? 1 : 2;  // only a new row can appear unannounced
        }
    }
    return differences <= 1;
}

}  // namespace reliability
