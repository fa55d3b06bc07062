#pragma once
// What a killed writer had been told was done, against what the database holds afterwards.
// The writer reports "I n v", "U n v" and "D n" once a write is acknowledged; the database may
// differ from those rows by the one write in flight at the kill, and by nothing else.
//
//   Acknowledged rows;
//   for (const QString& line : writer.Lines()) Apply(rows, line);
//   const Acknowledged found = ReadBack(rowsOfTheTable, failure);
//   IsInFlightWrite(rows, found);   // true when at most the write in flight is new

#include <QString>
#include <QStringList>
#include <map>
#include <vector>

namespace reliability {

// The rows the database must hold: number -> version, as acknowledged.
using Acknowledged = std::map<int, int>;

void Apply(Acknowledged& rows, const QString& line);
// The customer rows read back, each the columns of WrittenColumns() as text; a torn or foreign
// row, or a number seen twice, is added to failure.
Acknowledged ReadBack(const std::vector<QStringList>& rows, QString& failure);
// The rows told apart, for a failure message.
QString Differences(const Acknowledged& acknowledged, const Acknowledged& found);
// Whether the database differs from the acknowledged rows by one write at most: a new row, a
// row one version on, or a deleted row.
bool IsInFlightWrite(const Acknowledged& acknowledged, const Acknowledged& found);

}  // namespace reliability
