#pragma once
// A data set's rows as a spreadsheet or a CSV file, whole or not at all. The .xlsx is written by
// libxlsxwriter: one sheet, a bold header row that stays in view, numbers as numbers, texts as
// text ("00123" keeps its zeros), dates as dates, columns as wide as their widest value. The
// CSV is UTF-8 with a byte-order mark, quoted as RFC 4180 says (a comma, a quote or a line break
// inside a value survives).

#include <QString>
#include <QStringList>
#include <vector>

#include "engine/ColumnInfo.h"
#include "engine/Value.h"
#include "output/QuotationSheet.h"

class TCustomADODataSet;

struct ExportTable {
    QStringList titles;
    std::vector<FieldKind> kinds;
    std::vector<std::vector<Value>> rows;
};

struct ExportColumn {
    QString field;
    QString title;
    bool number = false;  // printed to the right; a quotation's line is written as a number
};

// Throws the sentence for a file that cannot be written: "The file q.pdf cannot be written: ...".
[[noreturn]] void CannotWrite(const QString& path, const QString& why);

// Characters a column needs for the text: a wide (CJK) character counts twice.
int DisplayWidth(const QString& text);

// The open data set's rows (every one, read to the end) in the given columns.
ExportTable TableOf(const TCustomADODataSet& dataSet, const std::vector<ExportColumn>& columns);

// By the file's extension: .xlsx or .csv. Throws std::runtime_error with a sentence when the file
// cannot be written or its extension is neither.
void WriteTable(const QString& path, const ExportTable& table);
void WriteCsv(const QString& path, const ExportTable& table);
void WriteXlsx(const QString& path, const ExportTable& table);

// A quotation's lines under the line grid's titles.
ExportTable LinesOf(const QuotationSheet& sheet);

// The columns the windows' grids show, with their titles.
const std::vector<ExportColumn>& CustomerColumns();
const std::vector<ExportColumn>& LineColumns();
