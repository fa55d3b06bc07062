#pragma once
// The server's tables and their columns as the catalog spells them, read once per connection.
// It names the columns of a result (the server describes them by table oid and column number)
// and lets commands written for the file name tables and columns in any case: the schema keeps
// the file's mixed-case names ("Quomaster", "Cust_no"), which the server matches exactly only
// when quoted.

#include <QString>
#include <map>
#include <optional>
#include <vector>

struct PgTable {
    QString name;
    std::map<int, QString> columns;  // by column number
};

class PgCatalog {
  public:
    void add(unsigned tableOid, const QString& table, int column, const QString& name);
    void clear() { tables_.clear(); }

    const PgTable* table(unsigned oid) const;
    // The catalog's spelling of a table or of a column of one of the tables, matched without
    // regard to case.
    std::optional<QString> tableSpelling(const QString& word) const;
    std::optional<QString> columnSpelling(const QString& table, const QString& word) const;

  private:
    const PgTable* tableNamed(const QString& word) const;
    std::map<unsigned, PgTable> tables_;
};
