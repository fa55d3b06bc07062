#pragma once
// QuoteReport's work, apart from its main() so that tests run it:
//
//   QuoteReport quotation <cust_no> <quotation_number> <file.pdf|file.xlsx|file.csv>
//   QuoteReport customers <file.xlsx|file.csv>
//
// It reads the database Main uses (the data.mdb of the current folder, or the server the
// setting or QUOTE_DATABASE names), read-only, and writes the file whole or not at all.
// Exit status 0: written; 1: not written, with one sentence why; 2: wrong usage.

#include <QString>
#include <QStringList>

class Databases;

struct ReportOutcome {
    int exitStatus;
    QString message;  // the sentence for the clerk; the usage for wrong usage
};

ReportOutcome RunReport(const QStringList& arguments, Databases& databases);
