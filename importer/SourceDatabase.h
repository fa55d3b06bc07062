#pragma once
// What the converter needs from an old database file: its tables, their columns and rows.
// The libmdb reader implements it for Jet files; tests implement it with rows in memory.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <variant>
#include <vector>

#include "engine/DatabaseError.h"

namespace jetimport {

// One stored value, already in the form SQLite keeps: no value, a whole number, a floating
// number, text (dates become ISO text "YYYY-MM-DD[ HH:MM:SS]") or bytes. An empty text is a
// QString of length 0 and stays distinct from no value.
using SourceValue = std::variant<std::monostate, qint64, double, QString, QByteArray>;
using SourceRow = std::vector<SourceValue>;

// Every reason not to convert: an unreadable or damaged old file, a row the new schema
// refuses, a file that cannot be written. The message is meant for the clerk. The same type
// as the data layer's, so that an engine refusal needs no translating.
using ImportError = EDatabaseError;

class SourceTable {
  public:
    virtual ~SourceTable() = default;
    virtual QStringList columnNames() const = 0;
    // The number of rows the file says the table holds; drives the progress display.
    virtual qint64 declaredRowCount() const = 0;
    // Fills row with the next row's values, one per column; false after the last row.
    // Throws ImportError when the file turns out to be damaged.
    virtual bool nextRow(SourceRow& row) = 0;
};

class SourceDatabase {
  public:
    virtual ~SourceDatabase() = default;
    // A short description for the clerk, e.g. "Jet 4, code page 936".
    virtual QString description() const = 0;
    virtual QStringList tableNames() const = 0;
    virtual std::unique_ptr<SourceTable> openTable(const QString& name) = 0;
};

}  // namespace jetimport
