/*
 * Turns data set rows or quotation lines into an ExportTable and writes that as CSV or as a
 * workbook. TableOf and LinesOf fill titles, kinds and rows side by side, so one position means
 * the same column in all three, and the writers index by it without checking. WriteTable picks the
 * writer by extension. Both writers build the new file under a temporary name and move it into
 * place at the end, so a failure before that leaves an existing file as it was.
 */
#include "output/TableExport.h"

#include <sys/stat.h>
#include <xlsxwriter.h>

#include <QDateTime>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "data/ShortDate.h"
#include "data/TCustomADODataSet.h"

namespace {

// A quote inside the field is doubled and the whole is wrapped in quotes: 5" pipe becomes "5""
// pipe". The text is copied first because replace changes the string it is called on.
QString CsvField(const QString& text) {
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))) {
        return text;
    }
    return QLatin1Char('"') + QString(text).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

// Closes the workbook, which also frees it, when an exception leaves WriteXlsx early; on the
// normal path release() has already emptied the pointer.
struct WorkbookCloser {
    void operator()(lxw_workbook* workbook) const { workbook_close(workbook); }
};

// A stored date or time as the spreadsheet's own date; nothing for any other text.
std::optional<lxw_datetime> DateOf(const Value& value) {
    // The first ten characters are read as the date and the eight from index 11 as the time,
    // skipping the separator. A missing or unreadable time counts as midnight; an unreadable date
    // gives nothing, and WriteCell then writes the text.
    const QString text = ValueToText(value).trimmed();
    const QDate date = FromShortDate(text.left(10));
    if (!date.isValid()) {
        return std::nullopt;
    }
    const QTime time = text.size() > 10
                           ? QTime::fromString(text.mid(11, 8), QStringLiteral("HH:mm:ss"))
                           : QTime(0, 0);
    return lxw_datetime{date.year(),
                        date.month(),
                        date.day(),
                        time.isValid() ? time.hour() : 0,
                        time.isValid() ? time.minute() : 0,
                        time.isValid() ? double(time.second()) : 0.0};
}

void WriteCell(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, const Value& value,
               FieldKind kind, lxw_format* dateFormat) {
    if (IsNull(value)) {
        return;
    }
    // Numbers are recognised by what the value holds, not by the column's kind. The kind matters
    // only for what is left over: in a date column DateOf is tried, and a value it cannot read
    // falls through to be written as text.
    if (const auto* whole = std::get_if<std::int64_t>(&value)) {
        worksheet_write_number(sheet, row, column, static_cast<double>(*whole), nullptr);
        return;
    }
    if (const auto* real = std::get_if<double>(&value)) {
        worksheet_write_number(sheet, row, column, *real, nullptr);
        return;
    }
    if (kind == FieldKind::Date || kind == FieldKind::DateTime) {
        if (const std::optional<lxw_datetime> date = DateOf(value)) {
            lxw_datetime when = *date;
            worksheet_write_datetime(sheet, row, column, &when, dateFormat);
            return;
        }
    }
    worksheet_write_string(sheet, row, column, ValueToText(value).toUtf8().constData(), nullptr);
}

}  // namespace

void CannotWrite(const QString& path, const QString& why) {
    throw std::runtime_error(
        QStringLiteral("The file %1 cannot be written: %2").arg(path, why).toStdString());
}

int DisplayWidth(const QString& text) {
    // For example, 電話1 measures 2 + 2 + 1 = 5.
    int width = 0;
    for (const QChar c : text) {
        width += c.unicode() >= 0x1100 ? 2 : 1;
    }
    return width;
}

ExportTable TableOf(const TCustomADODataSet& dataSet, const std::vector<ExportColumn>& columns) {
    ExportTable table;
    std::vector<int> fields;
    for (const ExportColumn& column : columns) {
        const TField* field = dataSet.FindField(column.field);
        // A column the data set lacks is left out of fields, titles and kinds alike, which keeps
        // the three in step.
        if (!field) {
            continue;
        }
        fields.push_back(field->Index());
        table.titles << column.title;
        table.kinds.push_back(field->DataType());
    }
    for (int position = 0; dataSet.HasRecord(position); ++position) {
        std::vector<Value> row;
        for (int field : fields) {
            row.push_back(dataSet.ValueAt(position, field));
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}

void WriteCsv(const QString& path, const ExportTable& table) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        CannotWrite(path, file.errorString());
    }
    QByteArray text = QByteArrayLiteral("\xEF\xBB\xBF");
    const auto line = [&text](const QStringList& fields) {
        QStringList quoted;
        for (const QString& field : fields) {
            quoted << CsvField(field);
        }
        text += quoted.join(QLatin1Char(',')).toUtf8() + "\r\n";
    };
    line(table.titles);
    for (const std::vector<Value>& row : table.rows) {
        QStringList fields;
        for (const Value& value : row) {
            fields << ValueToText(value);
        }
        line(fields);
    }
    // The target is replaced only in commit(), which a short write never reaches; the throw then
    // discards the temporary file.
    if (file.write(text) != text.size() || !file.commit()) {
        CannotWrite(path, file.errorString());
    }
}

void WriteXlsx(const QString& path, const ExportTable& table) {
    const QFileInfo target(path);
    // Made in the target's own folder so that the rename below stays within one file system.
    QTemporaryFile temporary(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                             QStringLiteral(".XXXXXX"));
    if (!temporary.open()) {
        CannotWrite(path, temporary.errorString());
    }
    // Only the name is needed from here on, as the library opens the file itself. The object still
    // deletes it if a later step throws.
    temporary.close();
    {
        std::unique_ptr<lxw_workbook, WorkbookCloser> workbook(
            workbook_new(QFile::encodeName(temporary.fileName()).constData()));
        if (!workbook) {
            CannotWrite(path, QStringLiteral("the workbook cannot be made"));
        }
        lxw_worksheet* sheet = workbook_add_worksheet(workbook.get(), nullptr);
        lxw_format* bold = workbook_add_format(workbook.get());
        format_set_bold(bold);
        lxw_format* dateFormat = workbook_add_format(workbook.get());
        format_set_num_format(dateFormat, "yyyy/m/d");
        std::vector<int> widths;
        for (int c = 0; c < table.titles.size(); ++c) {
            worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c),
                                   table.titles[c].toUtf8().constData(), bold);
            widths.push_back(DisplayWidth(table.titles[c]));
        }
        for (std::size_t r = 0; r < table.rows.size(); ++r) {
            for (std::size_t c = 0; c < table.rows[r].size(); ++c) {
                WriteCell(sheet, static_cast<lxw_row_t>(r + 1), static_cast<lxw_col_t>(c),
                          table.rows[r][c], table.kinds[c], dateFormat);
                widths[c] = std::max(widths[c], DisplayWidth(ValueToText(table.rows[r][c])));
            }
        }
        // Widths are capped at 60 before 2 is added for padding: a widest text of 10 gives 12, one
        // of 200 gives 62.
        for (std::size_t c = 0; c < widths.size(); ++c) {
            worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                 std::min(widths[c], 60) + 2, nullptr);
        }
        worksheet_freeze_panes(sheet, 1, 0);
        // The library writes the file while closing, so closing by hand is what lets an error be
        // seen. release() keeps the deleter from closing the workbook a second time.
        const lxw_error closed = workbook_close(workbook.release());
        if (closed != LXW_NO_ERROR) {
            CannotWrite(path, QString::fromUtf8(lxw_strerror(closed)));
        }
    }
    if (std::rename(QFile::encodeName(temporary.fileName()).constData(),
                    QFile::encodeName(path).constData()) != 0) {
        CannotWrite(path, QString::fromLocal8Bit(std::strerror(errno)));
    }
    temporary.setAutoRemove(false);
    // As any new file of this process: the temporary name was made for its owner alone.
    const mode_t mask = umask(0);
    // The mask can only be read by setting one, so the old one is put back at once. With a mask of
    // 022 the file gets 0644.
    umask(mask);
    chmod(QFile::encodeName(path).constData(), 0666 & ~mask);
}

void WriteTable(const QString& path, const ExportTable& table) {
    // Lower-cased so that Q.XLSX is accepted too; only the part after the last dot counts.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("xlsx")) {
        WriteXlsx(path, table);
    } else if (suffix == QLatin1String("csv")) {
        WriteCsv(path, table);
    } else {
        CannotWrite(path, QStringLiteral("only .xlsx and .csv files are written"));
    }
}

ExportTable LinesOf(const QuotationSheet& sheet) {
    ExportTable table;
    for (const ExportColumn& column : LineColumns()) {
        table.titles << column.title;
        // Neither kind is a date, so a line's text that looks like a date stays text in the
        // workbook.
        table.kinds.push_back(column.number ? FieldKind::Float : FieldKind::String);
    }
    for (const RowValues& line : sheet.lines) {
        std::vector<Value> row;
        for (const ExportColumn& column : LineColumns()) {
            row.push_back(line.value(column.field));
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}

const std::vector<ExportColumn>& CustomerColumns() {
    static const std::vector<ExportColumn> columns = {
        {"cust_no", "客戶編號"}, {"cust_name", "公司簡稱"}, {"all_name", "公司名稱"},
        {"incaddr", "公司地址"}, {"linkman", "聯繫人"},     {"tel1", "電話1"},
        {"tel2", "電話2"},       {"fax", "傳真"},           {"PostalCode", "郵編"},
        {"email", "E-mail"},     {"sales", "業務員"},
    };
    return columns;
}

// The order matters beyond the exports: LineGridColumns needs high to come right after width. The
// field names are lookup keys, so they keep the spelling used here, totle included.
const std::vector<ExportColumn>& LineColumns() {
    static const std::vector<ExportColumn> columns = {
        {"serial_number", "序號", true}, {"name_number", "品名/品號"}, {"standard", "規格"},
        {"width", "寬", true},           {"high", "高", true},         {"length", "長", true},
        {"amount", "數量", true},        {"price", "單價", true},      {"totle", "總金額", true},
    };
    return columns;
}
