#include "output/QuotationDocument.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <stdexcept>

#include "data/ShortDate.h"

namespace {

// The CJK font the package depends on (fonts-wqy-microhei); Qt falls back where it is missing.
const QString kFontFamily = QStringLiteral("WenQuanYi Micro Hei");

struct LineColumn {
    const char* field;
    const char* title;
    double share;  // of the table's width
    bool number;   // right-aligned
};

// The line grid's columns, in its order and with its titles.
const LineColumn kLineColumns[] = {
    {"serial_number", "序號", 0.06, true},
    {"name_number", "品名/品號", 0.20, false},
    {"standard", "規格", 0.18, false},
    {"width", "寬", 0.08, true},
    {"high", "高", 0.08, true},
    {"length", "長", 0.08, true},
    {"amount", "數量", 0.09, true},
    {"price", "單價", 0.10, true},
    {"totle", "總金額", 0.13, true},
};

QFont Font(double points, bool bold = false) {
    QFont font(kFontFamily);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// A stored date as the clerks write it; any other text as it is.
QString DateText(const RowValues& row, const char* field) {
    const QString text = row.text(QString::fromLatin1(field));
    const QDate date = FromShortDate(text.left(10));
    return date.isValid() ? ToShortDate(date) : text;
}

// Where everything goes, in device pixels, and which lines each page holds.
class Layout {
  public:
    Layout(const QPagedPaintDevice& device, const QuotationSheet& sheet)
        : mm_(device.logicalDpiY() / 25.4),
          content_(15 * mm_, 15 * mm_, device.width() - 30 * mm_, device.height() - 30 * mm_),
          row_(QFontMetricsF(Font(9), &device).height() * 1.6) {
        const double firstTop = content_.top() + LetterheadHeight() + TermsHeight();
        const double laterTop = content_.top();
        const double bottom = content_.bottom() - row_;  // the page number's line
        std::size_t next = 0;
        double top = firstTop;
        do {
            const auto fit = static_cast<std::size_t>(std::max(1.0, (bottom - top) / row_ - 1));
            const std::size_t end = std::min(sheet.lines.size(), next + fit);
            pages_.push_back({next, end, top, false});
            next = end;
            top = laterTop;
        } while (next < sheet.lines.size());
        Page& last = pages_.back();
        const double used = last.tableTop + row_ * (1 + (last.end - last.begin));
        if (used + TotalsHeight() <= bottom) {
            last.totals = true;
        } else {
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
    double LetterheadHeight() const { return 34 * mm_; }
    double TermsHeight() const { return row_ * 5 + 6 * mm_; }
    double TotalsHeight() const { return row_ * 3.5; }

  private:
    double mm_;
    QRectF content_;
    double row_;
    std::vector<Page> pages_;
};

void PaintLetterhead(QPainter& painter, const Layout& layout, const Letterhead& letterhead) {
    const QRectF& content = layout.content();
    const double mm = layout.mm();
    QImage logo;
    if (!letterhead.logoFile.isEmpty() && logo.load(letterhead.logoFile)) {
        const QSizeF size = QSizeF(logo.size()).scaled(40 * mm, 18 * mm, Qt::KeepAspectRatio);
        painter.drawImage(
            QRectF(content.right() - size.width(), content.top(), size.width(), size.height()),
            logo);
    }
    painter.setFont(Font(14, true));
    painter.drawText(QRectF(content.left(), content.top(), content.width(), 8 * mm),
                     Qt::AlignLeft | Qt::AlignVCenter, letterhead.firmName);
    painter.setFont(Font(9));
    painter.drawText(QRectF(content.left(), content.top() + 8 * mm, content.width(), 5 * mm),
                     Qt::AlignLeft | Qt::AlignVCenter, letterhead.firmAddress);
    painter.drawText(QRectF(content.left(), content.top() + 13 * mm, content.width(), 5 * mm),
                     Qt::AlignLeft | Qt::AlignVCenter, letterhead.firmPhone);
    painter.setFont(Font(18, true));
    painter.drawText(QRectF(content.left(), content.top() + 20 * mm, content.width(), 12 * mm),
                     Qt::AlignCenter, QStringLiteral("報價單"));
}

void PaintTerms(QPainter& painter, const Layout& layout, const QuotationSheet& sheet) {
    const RowValues& c = sheet.customer;
    const RowValues& h = sheet.header;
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
    painter.setFont(Font(9));
    column(left, content.left(), content.width() * 0.48);
    column(right, content.left() + content.width() * 0.48, content.width() * 0.30);
    column(far, content.left() + content.width() * 0.78, content.width() * 0.22);
}

void PaintCell(QPainter& painter, const QRectF& cell, const QString& text, bool number) {
    const double pad = cell.height() * 0.15;
    const QRectF inner = cell.adjusted(pad, 0, -pad, 0);
    painter.drawText(
        inner, (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
        painter.fontMetrics().elidedText(text, Qt::ElideRight, static_cast<int>(inner.width())));
}

void PaintRow(QPainter& painter, const Layout& layout, double y, const RowValues* line) {
    const QRectF& content = layout.content();
    double x = content.left();
    for (const LineColumn& column : kLineColumns) {
        const double width = content.width() * column.share;
        const QRectF cell(x, y, width, layout.row());
        painter.drawRect(cell);
        PaintCell(
            painter, cell,
            line ? line->text(QString::fromLatin1(column.field)) : QString::fromUtf8(column.title),
            line && column.number);
        x += width;
    }
}

void PaintTotals(QPainter& painter, const Layout& layout, double y, const QuotationSheet& sheet) {
    const QuotationTotals totals = sheet.Totals();
    const QRectF& content = layout.content();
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

void PaintPageNumber(QPainter& painter, const Layout& layout, int page, int pages) {
    const QRectF& content = layout.content();
    painter.setFont(Font(9));
    painter.drawText(
        QRectF(content.left(), content.bottom() - layout.row(), content.width(), layout.row()),
        Qt::AlignCenter, QStringLiteral("第 %1 頁 / 共 %2 頁").arg(page).arg(pages));
}

}  // namespace

int PaintQuotation(QPagedPaintDevice& device, const QuotationSheet& sheet,
                   const Letterhead& letterhead) {
    const Layout layout(device, sheet);
    QPainter painter(&device);
    const int pages = static_cast<int>(layout.pages().size());
    for (int p = 0; p < pages; ++p) {
        const Layout::Page& page = layout.pages()[static_cast<std::size_t>(p)];
        if (p > 0) {
            device.newPage();
        }
        if (p == 0) {
            PaintLetterhead(painter, layout, letterhead);
            PaintTerms(painter, layout, sheet);
        }
        double y = page.tableTop;
        if (page.begin < page.end || p == 0) {  // a page of the totals alone has no table
            painter.setFont(Font(9, true));
            PaintRow(painter, layout, y, nullptr);
            y += layout.row();
        }
        painter.setFont(Font(9));
        for (std::size_t line = page.begin; line < page.end; ++line) {
            PaintRow(painter, layout, y, &sheet.lines[line]);
            y += layout.row();
        }
        if (page.totals) {
            PaintTotals(painter, layout, y, sheet);
        }
        PaintPageNumber(painter, layout, p + 1, pages);
    }
    return pages;
}

void WriteQuotationPdf(const QString& path, const QuotationSheet& sheet,
                       const OutputSettings& settings) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        throw std::runtime_error(QStringLiteral("The file %1 cannot be written: %2")
                                     .arg(path, file.errorString())
                                     .toStdString());
    }
    {
        QPdfWriter writer(&file);
        writer.setResolution(300);
        writer.setPageSize(settings.paper);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setTitle(QStringLiteral("報價單 ") +
                        sheet.header.text(QStringLiteral("quotation_number")));
        writer.setCreator(QStringLiteral("QuoteReport"));
        PaintQuotation(writer, sheet, settings.letterhead);
    }
    if (!file.commit()) {
        throw std::runtime_error(QStringLiteral("The file %1 cannot be written: %2")
                                     .arg(path, file.errorString())
                                     .toStdString());
    }
}
