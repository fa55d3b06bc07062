#pragma once
// The program's queries (ProgramQueries.h) in the server's words. A description is rendered,
// never a text parsed: its table and columns take the catalog's spelling, its search ignores
// case as the file's LIKE does and takes a backslash as a character, missing values sort first
// as on the file, and the stored rows come in the order they were added after the query's own
// order.
//
//   {table "Quomaster", matching {"cust_no"}}, :pattern = "%S1%"
//   -> SELECT row_no, "Cust_no", "quotation_number", ... FROM quote_rows."Quomaster"
//      WHERE "Cust_no" ILIKE $1 ESCAPE '' ORDER BY row_no              ($1 = "%S1%")

#include <QString>
#include <vector>

#include "engine/Engine.h"
#include "engine/ProgramQueries.h"
#include "engine/SqlNames.h"
#include "engine/postgresql/PgCatalog.h"

struct PgCommand {
    QString text;
    std::vector<Value> values;  // $1, $2, ... in order
};

// The stored rows of the query's table, each led by its row number, which writes find it by.
PgCommand StoredRowsQuery(const QueryDescription& query, const Parameters& parameters,
                          const PgCatalog& catalog);
// The same rows through the view readers see, without row numbers: for a login that may read
// the rows but not write them.
PgCommand ViewQuery(const QueryDescription& query, const Parameters& parameters,
                    const PgCatalog& catalog);

// The stored table of one of the file's tables: quote_rows."Quomaster".
QString RowsTableName(const QString& table);
