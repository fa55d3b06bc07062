/*
 * Draws an ExportTable as a ruled grid on paper, cut into pages that fit the device. PaintTable
 * works out how many rows fit a page, takes the column widths from Shares once for the whole
 * table, and then paints each page from title to page number. A row must hold as many values as
 * there are titles, since cells and shares are matched by position.
 */
#include "output/TableDocument.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>

#include "output/PaperParts.h"

namespace {

QFont TableFont(bool bold = false) {
    return PaperFont(7, bold);
}

// Each column's share of the width, after its widest value (a wide character counts twice).
std::vector<double> Shares(const ExportTable& table) {
    std::vector<double> widths;
    for (int c = 0; c < table.titles.size(); ++c) {
        double widest = DisplayWidth(table.titles[c]);
        for (const std::vector<Value>& row : table.rows) {
            const double width = DisplayWidth(ValueToText(row[static_cast<std::size_t>(c)]));
            // A value counts for at most 40, so one long text cannot squeeze the other columns; a
            // title is not capped.
            widest = std::max(widest, std::min(width, 40.0));
        }
        // Columns measuring 8 and 18 become 10 and 20 here, and so get shares of 1/3 and 2/3.
        widths.push_back(widest + 2);
    }
    double total = 0;
    for (double width : widths) {
        total += width;
    }
    for (double& width : widths) {
        width /= total;
    }
    return widths;
}

}  // namespace

int PaintTable(QPagedPaintDevice& device, const QString& title, const ExportTable& table) {
    const double mm = device.logicalDpiY() / 25.4;
    const QRectF content(12 * mm, 12 * mm, device.width() - 24 * mm, device.height() - 24 * mm);
    const double row = QFontMetricsF(TableFont(), &device).height() * 1.5;
    const double titleHeight = 12 * mm;
    // The heading row comes off first and the final -1 keeps the bottom row for the page number: a
    // height of 300, a title of 40 and rows of 10 give 250 / 10 - 1 = 24. The floor of 1 keeps the
    // page count from dividing by zero.
    const auto perPage =
        static_cast<std::size_t>(std::max(1.0, (content.height() - titleHeight - row) / row - 1));
    // Rounded up, so 25 rows at 24 a page make 2 pages; an empty table still gets one page with
    // its headings.
    const int pages =
        static_cast<int>(std::max<std::size_t>(1, (table.rows.size() + perPage - 1) / perPage));
    const std::vector<double> shares = Shares(table);
    QPainter painter(&device);
    const auto paintRow = [&](double y, const QStringList& cells) {
        double x = content.left();
        for (int c = 0; c < cells.size(); ++c) {
            const double width = content.width() * shares[static_cast<std::size_t>(c)];
            const QRectF cell(x, y, width, row);
            painter.drawRect(cell);
            PaintCell(painter, cell, cells[c], false);
            x += width;
        }
    };
    for (int page = 0; page < pages; ++page) {
        // The device starts on its first page, so a break is needed only before the later ones.
        if (page > 0) {
            device.newPage();
        }
        painter.setFont(TableFont(true));
        painter.drawText(QRectF(content.left(), content.top(), content.width(), titleHeight),
                         Qt::AlignCenter, title);
        double y = content.top() + titleHeight;
        paintRow(y, table.titles);
        painter.setFont(TableFont());
        const std::size_t first = static_cast<std::size_t>(page) * perPage;
        for (std::size_t r = first; r < std::min(table.rows.size(), first + perPage); ++r) {
            y += row;
            QStringList cells;
            for (const Value& value : table.rows[r]) {
                cells << ValueToText(value);
            }
            paintRow(y, cells);
        }
        PaintPageNumber(painter,
                        QRectF(content.left(), content.bottom() - row, content.width(), row),
                        page + 1, pages);
    }
    return pages;
}
