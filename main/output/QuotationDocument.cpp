/*
 * Paginates a quotation first and paints it afterwards. Layout measures the device and assigns
 * each page its range of lines, the top of its table and whether it carries the totals;
 * PaintQuotation then walks those pages and calls the Paint functions. The heights Layout reserves
 * have to agree with what those functions draw. WriteQuotationPdf runs the same painting into a
 * PDF file that replaces the target only on commit.
 */
#include "output/QuotationDocument.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include "data/ShortDate.h"
#include "output/PaperParts.h"
#include "output/TableExport.h"

namespace {

// Each line column's share of the table's width, in the columns' order (LineColumns()).
constexpr double kLineShares[] = {0.06, 0.20, 0.18, 0.08, 0.08, 0.08, 0.09, 0.10, 0.13};

// A stored date as the clerks write it; any other text as it is.
QString DateText(const RowValues& row, const char* field) {
    // The first ten characters are tried as a date, so a time stored after it is dropped. If they
    // are no date, the whole text is returned, not the cut one.
    const QString text = row.text(QString::fromLatin1(field));
    const QDate date = FromShortDate(text.left(10));
    return date.isValid() ? ToShortDate(date) : text;
}

// Where everything goes, in device pixels, and which lines each page holds.
class Layout {
  public:
    // Pixels per millimetre come from the device's resolution: at 300 dpi one millimetre is about
    // 11.8 pixels and the 15 mm margin about 177. The row height is measured for the same device,
    // so it scales along.
    Layout(const QPagedPaintDevice& device, const QuotationSheet& sheet)
        : mm_(device.logicalDpiY() / 25.4),
          content_(15 * mm_, 15 * mm_, device.width() - 30 * mm_, device.height() - 30 * mm_),
          row_(QFontMetricsF(PaperFont(9), &device).height() * 1.6) {
        const double firstTop = content_.top() + LetterheadHeight() + TermsHeight();
        const double laterTop = content_.top();
        const double bottom = content_.bottom() - row_;  // the page number's line
        std::size_t next = 0;
        double top = firstTop;
        // The body runs at least once, so a quotation without lines still gets a first page for
        // its letterhead and terms.
        do {
            // One row is taken off for the table header: a space of 20.7 rows holds 19 lines. The
            // minimum of one line makes each pass advance, so the loop ends even on very small
            // paper.
            const auto fit = static_cast<std::size_t>(std::max(1.0, (bottom - top) / row_ - 1));
            const std::size_t end = std::min(sheet.lines.size(), next + fit);
            pages_.push_back({next, end, top, false});
            next = end;
            top = laterTop;
        } while (next < sheet.lines.size());
        Page& last = pages_.back();
        // Height of the header row plus the lines on the last page, to see whether the totals fit
        // below them.
        const double used = last.tableTop + row_ * (1 + (last.end - last.begin));
        if (used + TotalsHeight() <= bottom) {
            last.totals = true;
        } else {
            // The totals move to a page of their own with an empty line range. The push may
            // reallocate the vector, so the reference last must not be used after it.
            pages_.push_back({sheet.lines.size(), sheet.lines.size(), laterTop, true});
        }
    }

    struct Page {
        std::size_t begin;
        std::size_t end;
        double tableTop;
        bool totals;
    };
    const std::vector<Page>& pages() const { return pages_; }
    double mm() const { return mm_; }
    const QRectF& content() const { return content_; }
    double row() const { return row_; }
    // The title drawn by PaintLetterhead ends at 20 + 12 = 32 mm, which leaves 2 mm before the
    // terms.
    double LetterheadHeight() const { return 34 * mm_; }
    // Five rows for the longest columns in PaintTerms, then a 6 mm gap; a sixth term there needs
    // another row here.
    double TermsHeight() const { return row_ * 5 + 6 * mm_; }
    // Half a row of gap and three figures, as PaintTotals draws them.
    double TotalsHeight() const { return row_ * 3.5; }

  private:
    // Must stay declared before content_ and row_: members are initialised in declaration order,
    // and content_ is computed from mm_.
    double mm_;
    QRectF content_;
    double row_;
    std::vector<Page> pages_;
};

void PaintLetterhead(QPainter& painter, const Layout& layout, const Letterhead& letterhead) {
    const QRectF& content = layout.content();
    const double mm = layout.mm();
    QImage logo;
    // A logo that is not set or cannot be loaded is left out and the rest is drawn as usual.
    if (!letterhead.logoFile.isEmpty() && logo.load(letterhead.logoFile)) {
        // Fits the logo into 40 x 18 mm without distorting it: an image of 400 x 100 pixels
        // becomes 40 x 10 mm. Smaller images are enlarged the same way.
        const QSizeF size = QSizeF(logo.size()).scaled(40 * mm, 18 * mm, Qt::KeepAspectRatio);
        painter.drawImage(
            QRectF(content.right() - size.width(), content.top(), size.width(), size.height()),
            logo);
    }
    painter.setFont(PaperFont(14, true));
    painter.drawText(QRectF(content.left(), content.top(), content.width(), 8 * mm),
                     Qt::AlignLeft | Qt::AlignVCenter, letterhead.firmName);
    painter.setFont(PaperFont(9));
    painter.drawText(QRectF(content.left(), content.top() + 8 * mm, content.width(), 5 * mm),
                     Qt::AlignLeft | Qt::AlignVCenter, letterhead.firmAddress);
    painter.drawText(QRectF(content.left(), content.top() + 13 * mm, content.width(), 5 * mm),
                     Qt::AlignLeft | Qt::AlignVCenter, letterhead.firmPhone);
    painter.setFont(PaperFont(18, true));
    painter.drawText(QRectF(content.left(), content.top() + 20 * mm, content.width(), 12 * mm),
                     Qt::AlignCenter, QStringLiteral("報價單"));
}

void PaintTerms(QPainter& painter, const Layout& layout, const QuotationSheet& sheet) {
    const RowValues& c = sheet.customer;
    const RowValues& h = sheet.header;
    // The full name falls back to cust_name when all_name is empty. The customer row itself can be
    // empty, because ReadQuotation accepts a quotation whose customer is not found.
    const QString fullName = c.text(QStringLiteral("all_name")).isEmpty()
                                 ? c.text(QStringLiteral("cust_name"))
                                 : c.text(QStringLiteral("all_name"));
    const std::pair<QString, QString> left[] = {
        {"客戶", h.text(QStringLiteral("Cust_no")) + QStringLiteral("  ") + fullName},
        {"地址", c.text(QStringLiteral("incaddr"))},
        {"聯絡人", c.text(QStringLiteral("linkman"))},
        {"電話", c.text(QStringLiteral("tel1"))},
        {"傳真", c.text(QStringLiteral("fax"))},
    };
    const std::pair<QString, QString> right[] = {
        {"報價單號", h.text(QStringLiteral("quotation_number"))},
        {"報價日期", DateText(h, "quotation_date")},
        {"有效日期", DateText(h, "availability_date")},
        {"付款方式", h.text(QStringLiteral("pay_mode")) + QStringLiteral("  ") +
                         h.text(QStringLiteral("pay_condition"))},
        {"交貨方式", h.text(QStringLiteral("consign_mode"))},
    };
    const std::pair<QString, QString> far[] = {
        {"幣別", h.text(QStringLiteral("money_type"))},
        {"稅別", h.text(QStringLiteral("tax_type"))},
        {"稅率", h.text(QStringLiteral("tax_rate"))},
    };
    const QRectF& content = layout.content();
    const double top = content.top() + layout.LetterheadHeight();
    const double label = 16 * layout.mm();
    // Draws one block of label and value pairs downwards from the shared top; each label takes 16
    // mm and the value the rest of the block's width.
    const auto column = [&](const auto& pairs, double x, double width) {
        double y = top;
        for (const auto& [name, value] : pairs) {
            painter.drawText(QRectF(x, y, label, layout.row()), Qt::AlignLeft | Qt::AlignVCenter,
                             name);
            painter.drawText(QRectF(x + label, y, width - label, layout.row()),
                             Qt::AlignLeft | Qt::AlignVCenter, value);
            y += layout.row();
        }
    };
    painter.setFont(PaperFont(9));
    // The three widths, 0.48, 0.30 and 0.22, add up to the full content width, and each block
    // starts where the one before it ends.
    column(left, content.left(), content.width() * 0.48);
    column(right, content.left() + content.width() * 0.48, content.width() * 0.30);
    column(far, content.left() + content.width() * 0.78, content.width() * 0.22);
}

// Without a line it draws the column titles, so header and data rows share the same cell geometry.
// Titles are aligned left even above number columns.
void PaintRow(QPainter& painter, const Layout& layout, double y, const RowValues* line) {
    const QRectF& content = layout.content();
    double x = content.left();
    const std::vector<ExportColumn>& columns = LineColumns();
    for (std::size_t c = 0; c < columns.size(); ++c) {
        // The shares are matched to the columns by position and add up to 1. LineColumns() may
        // hold no more than nine columns; adding one needs a new share as well.
        const double width = content.width() * kLineShares[c];
        const QRectF cell(x, y, width, layout.row());
        painter.drawRect(cell);
        PaintCell(painter, cell, line ? line->text(columns[c].field) : columns[c].title,
                  line && columns[c].number);
        x += width;
    }
}

void PaintTotals(QPainter& painter, const Layout& layout, double y, const QuotationSheet& sheet) {
    const QuotationTotals totals = sheet.Totals();
    const QRectF& content = layout.content();
    // The same 0.13 as the last entry of kLineShares, so the figures stand under the last table
    // column.
    const double value = content.width() * 0.13;
    const double label = content.width() * 0.20;
    const std::pair<const char*, QString> rows[] = {
        {"合計", totals.sum}, {"稅額", totals.tax}, {"總計", totals.total}};
    y += layout.row() * 0.5;
    for (const auto& [name, figure] : rows) {
        painter.drawText(QRectF(content.right() - value - label, y, label, layout.row()),
                         Qt::AlignRight | Qt::AlignVCenter, QString::fromUtf8(name));
        PaintCell(painter, QRectF(content.right() - value, y, value, layout.row()), figure, true);
        y += layout.row();
    }
}

}  // namespace

// The layout is complete before painting starts, since each page's foot needs the total number of
// pages.
int PaintQuotation(QPagedPaintDevice& device, const QuotationSheet& sheet,
                   const Letterhead& letterhead) {
    const Layout layout(device, sheet);
    QPainter painter(&device);
    const int pages = static_cast<int>(layout.pages().size());
    for (int p = 0; p < pages; ++p) {
        const Layout::Page& page = layout.pages()[static_cast<std::size_t>(p)];
        if (p > 0) {
            // The painter already begins on a first page, so a new one is asked for only from the
            // second on.
            device.newPage();
        }
        if (p == 0) {
            PaintLetterhead(painter, layout, letterhead);
            PaintTerms(painter, layout, sheet);
        }
        // Runs down the page through header, lines and totals, so the totals follow directly after
        // the last row drawn.
        double y = page.tableTop;
        if (page.begin < page.end || p == 0) {  // a page of the totals alone has no table
            painter.setFont(PaperFont(9, true));
            PaintRow(painter, layout, y, nullptr);
            y += layout.row();
        }
        painter.setFont(PaperFont(9));
        for (std::size_t line = page.begin; line < page.end; ++line) {
            PaintRow(painter, layout, y, &sheet.lines[line]);
            y += layout.row();
        }
        if (page.totals) {
            PaintTotals(painter, layout, y, sheet);
        }
        painter.setFont(PaperFont(9));
        const QRectF& content = layout.content();
        PaintPageNumber(
            painter,
            QRectF(content.left(), content.bottom() - layout.row(), content.width(), layout.row()),
            p + 1, pages);
    }
    return pages;
}

void WriteQuotationPdf(const QString& path, const QuotationSheet& sheet,
                       const OutputSettings& settings) {
    // Output goes to a temporary file until commit. If opening or painting fails before that, a
    // file already at the path stays as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        CannotWrite(path, file.errorString());
    }
    {
        // The inner block destroys the writer before the commit, so it is finished with the file
        // by then.
        QPdfWriter writer(&file);
        // Resolution, paper and margins have to be set before painting, because Layout takes its
        // measurements from them.
        writer.setResolution(300);
        writer.setPageSize(settings.paper);
        // Layout keeps its own 15 mm margin; margins set here would be added to it.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setTitle(QStringLiteral("報價單 ") +
                        sheet.header.text(QStringLiteral("quotation_number")));
        writer.setCreator(QStringLiteral("QuoteReport"));
        PaintQuotation(writer, sheet, settings.letterhead);
    }
    if (!file.commit()) {
        CannotWrite(path, file.errorString());
    }
}
