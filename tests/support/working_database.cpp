/*
 * Sends each operation to the server database when there is one, otherwise to data.mdb in the
 * temporary folder. The constructor settles which, and the file is created either way.
 */
#include "support/working_database.h"

namespace testsupport {

WorkingDatabase::WorkingDatabase(bool withSamples) {
    folder_.createDataMdb(withSamples);
    server_ = UseTestServerWhenNamed(withSamples);
}

void WorkingDatabase::run(const QString& sql) const {
    if (onServer()) {
        server_.database->run(sql);
    } else {
        RunSqlScript(folder_.filePath("data.mdb"), sql);
    }
}

// On the server the rows are stored in quote_rows, behind views of the programs' names.
void WorkingDatabase::dropTable(const QString& table) const {
    // CASCADE takes the view over the table along; without it PostgreSQL refuses to drop a table a
    // view depends on.
    run(onServer() ? QStringLiteral("DROP TABLE quote_rows.\"%1\" CASCADE").arg(table)
                   : QStringLiteral("DROP TABLE \"%1\"").arg(table));
}

void WorkingDatabase::renameTable(const QString& table, const QString& newName) const {
    // A PostgreSQL view follows its table through a rename but keeps its own name, so both are
    // renamed.
    run(onServer() ? QStringLiteral("ALTER VIEW \"%1\" RENAME TO \"%2\"; "
                                    "ALTER TABLE quote_rows.\"%1\" RENAME TO \"%2\"")
                         .arg(table, newName)
                   : QStringLiteral("ALTER TABLE \"%1\" RENAME TO \"%2\"").arg(table, newName));
}

QStringList WorkingDatabase::column(const QString& table, const QString& column) const {
    const QString select = "select " + column + " from \"" + table + '"';
    if (onServer()) {
        return server_.database->column(select);  // the server's tables keep the order rows came in
    }
    // SQLite promises no order without this clause.
    return ReadColumn(folder_.filePath("data.mdb"), select + " order by _rowid_");
}

}  // namespace testsupport
