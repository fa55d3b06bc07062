#pragma once
// Shared pieces of the converter tests: an old database held in memory, copies of the real
// Jet files, reading a converted file back.

#include <QString>
#include <QVariant>
#include <functional>
#include <ostream>
#include <vector>

#include "importer/SourceDatabase.h"

// Readable failure messages for texts.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace importertest {

struct FakeTable {
    QString name;
    QStringList columns;
    std::vector<jetimport::SourceRow> rows;
    // The row after which reading fails as it does on a damaged file; -1: never.
    int damagedAfterRow = -1;
    // The row after which reading never returns, as libmdb looping on a damaged file; -1: never.
    int stuckAfterRow = -1;
};

// An old database in memory, for the mapping and the all-or-nothing rules: no Jet file holds
// our tables.
class FakeSource : public jetimport::SourceDatabase {
  public:
    explicit FakeSource(std::vector<FakeTable> tables) : tables_(std::move(tables)) {}
    QString description() const override { return QStringLiteral("test rows"); }
    QStringList tableNames() const override;
    std::unique_ptr<jetimport::SourceTable> openTable(const QString& name) override;

  private:
    std::vector<FakeTable> tables_;
};

// The message of the ImportError that action throws; "(not refused)" when it throws none.
QString RefusalOf(const std::function<void()>& action);

// A writable copy of one of the Jet fixtures (tests/testdata/jet/) in folder; returns its path.
QString CopyJetFile(const QString& fileName, const QString& folder);

QString SchemaText();

// Every row of a query on a database file, each value as SQLite holds it: null as an invalid
// QVariant, integers as qlonglong, reals as double, text as QString, blobs as QByteArray.
using Rows = std::vector<std::vector<QVariant>>;
Rows QueryRows(const QString& dbPath, const QString& sql);

// Each row as one line, its values joined by '|', a missing value as NULL.
QStringList ToStrings(const Rows& rows);

// The file names in a folder, sorted.
QStringList FolderListing(const QString& folder);

}  // namespace importertest
