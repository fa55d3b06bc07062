#pragma once
// The server's tables and their columns as the catalog spells them, read once per connection.
// It names the columns of a result (the server describes them by table oid and column number)
// and lets commands written for the file name tables and columns in any case: the schema keeps
// the file's mixed-case names ("Quomaster", "Cust_no"), which the server matches exactly only
// when quoted.
//
// Each of the file's tables is here twice under the same name: the view readers see and the
// table in quote_rows that stores its rows (without its row_no), which the engine reads and
// writes.

#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <set>
#include <vector>

// The schema that holds the stored rows, each table's led by its row number.
inline constexpr const char* kRowsSchema = "quote_rows";

// The hidden column of a stored table that keeps the key of the write that added each row.
inline constexpr const char* kWriteKeyColumn = "write_key";

struct PgTable {
    QString name;
    bool storesRows = false;         // the table in quote_rows, not the view of the same name
    std::map<int, QString> columns;  // by column number
};

class PgCatalog {
  public:
    void add(unsigned tableOid, const QString& schema, const QString& table, int column,
             const QString& name);
    // The stored table keeps the key of the write that added each row (write_key, which is
    // none of its columns).
    void addWriteKeys(const QString& table);
    void clear();

    const PgTable* table(unsigned oid) const;
    // The catalog's spelling of a table or of a column of one of the tables, matched without
    // regard to case.
    std::optional<QString> tableSpelling(const QString& word) const;
    std::optional<QString> columnSpelling(const QString& table, const QString& word) const;
    // The columns of a table, in their order (its row_no left out).
    QStringList columnsOf(const QString& table) const;
    // Whether quote_rows holds the rows of the table so named.
    bool storesRowsOf(const QString& table) const;
    // The schema of the table or view a command names with that word (the one the search path
    // finds, never quote_rows), so that the command can name it whole.
    std::optional<QString> schemaOf(const QString& word) const;
    // Whether the stored table of that name keeps write keys: not so in an older schema.
    bool keepsWriteKeys(const QString& table) const;
    // Whether quote_rows holds any table: not so in a database made from an older schema.
    bool storesAnyRows() const;

  private:
    const PgTable* tableNamed(const QString& word) const;
    std::map<unsigned, PgTable> tables_;
    // Every name case-folded, so a command's names are found without a walk over the
    // catalog's hundreds of system tables.
    std::map<QString, unsigned> byFoldedName_;
    std::set<QString> storingRows_;             // case-folded names of the tables in quote_rows
    std::set<QString> keepingWriteKeys_;        // the same, of those with write_key
    std::map<QString, QString> visibleSchema_;  // schema by case-folded name, outside quote_rows
};
