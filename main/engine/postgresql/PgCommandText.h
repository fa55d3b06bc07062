#pragma once
// A command written for the file, made into one the server runs with the same meaning:
// ":name" parameters become $1, $2, ... (each name once, its value bound in that order), table
// and column names take the catalog's spelling, and LIKE ignores case as the file's does.
// Literals, quoted names and comments pass untouched.
//
//   "select * from Quomaster where cust_no like :p"
//   -> select * from "Quomaster" where "Cust_no" ILIKE $1      (values: the one of :p)

#include <QString>
#include <optional>
#include <vector>

#include "engine/Engine.h"
#include "engine/postgresql/PgCatalog.h"

struct PgCommand {
    QString text;
    std::vector<Value> values;  // $1, $2, ... in order
};

PgCommand TranslateCommand(const QString& sql, const Parameters& parameters,
                           const PgCatalog& catalog);

// A select of the rows of one of the file's tables, made into one that reads the stored rows
// with each row's number first and in the order rows were added (after the command's own
// order); "*" names the file's columns. Nothing for any other command.
//
//   "select * from Quomaster order by cust_no"
//   -> select row_no, "Cust_no", quotation_number, ... from quote_rows."Quomaster"
//      order by "Cust_no", row_no
std::optional<PgCommand> TranslateRowSelect(const QString& sql, const Parameters& parameters,
                                            const PgCatalog& catalog);

// The stored table of one of the file's tables: quote_rows."Quomaster".
QString RowsTableName(const QString& table);

// A name quoted for the server: "Cust_no".
QString QuotedName(const QString& name);
