/*
 * Supplies the font and text drawing shared by printed pages. PaintCell and PaintPageNumber draw
 * with the painter's current font, so the caller sets it first.
 */
#include "output/PaperParts.h"

#include <QPainter>

QFont PaperFont(double points, bool bold) {
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

void PaintCell(QPainter& painter, const QRectF& cell, const QString& text, bool number) {
    const double pad = cell.height() * 0.15;
    const QRectF inner = cell.adjusted(pad, 0, -pad, 0);
    // The ellipsis is measured in that font, against the width left after padding of 15% of the
    // cell's height on each side.
    painter.drawText(
        inner, (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
        painter.fontMetrics().elidedText(text, Qt::ElideRight, static_cast<int>(inner.width())));
}

void PaintPageNumber(QPainter& painter, const QRectF& line, int page, int pages) {
    painter.drawText(line, Qt::AlignCenter,
                     QStringLiteral("第 %1 頁 / 共 %2 頁").arg(page).arg(pages));
}
