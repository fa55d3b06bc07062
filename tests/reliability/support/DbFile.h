#pragma once
// Reading a database file back with SQLite itself, the way a clerk's next start would find it:
// opened read-write, so a transaction that a killed process left half done is rolled back
// first.

#include <QString>
#include <QStringList>
#include <vector>

namespace reliability {

// "ok", or SQLite's list of what is damaged.
QString IntegrityCheck(const QString& dbPath);
// Every row of a query, each column as SQLite gives it as text ("" for no value).
std::vector<QStringList> ReadRows(const QString& dbPath, const QString& sql);

}  // namespace reliability
