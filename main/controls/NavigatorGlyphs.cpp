/*
 * Draws each picture in black on a transparent pixmap. NavigatorGlyph sets pen, brush and
 * smoothing by button, and DrawGlyph relies on that painter state.
 */
#include "controls/NavigatorGlyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

namespace {

constexpr int kSize = 16;

// The order of the two x values sets the direction: tip 5 with base 10 points left, tip 10 with
// base 5 points right.
void Triangle(QPainter& p, int tipX, int baseX) {
    p.drawPolygon(QPolygon({QPoint(tipX, 8), QPoint(baseX, 3), QPoint(baseX, 13)}));
}

// With the one-pixel pen this covers columns x and x + 1 and rows 3 to 13, the triangle's full
// height.
void Bar(QPainter& p, int x) {
    p.drawRect(x, 3, 1, 10);
}

void DrawGlyph(QPainter& p, TNavigateBtn button) {
    switch (button) {
        case nbFirst:
            Bar(p, 4);
            Triangle(p, 6, 11);
            break;
        case nbPrior:
            Triangle(p, 5, 10);
            break;
        case nbNext:
            Triangle(p, 10, 5);
            break;
        case nbLast:
            Triangle(p, 9, 4);
            Bar(p, 10);
            break;
        case nbInsert:
            p.drawRect(7, 3, 1, 9);
            p.drawRect(3, 7, 9, 1);
            break;
        case nbDelete:
            p.drawRect(3, 7, 9, 1);
            break;
        case nbEdit:
            p.drawPolygon(QPolygon({QPoint(8, 3), QPoint(3, 12), QPoint(13, 12)}));
            break;
        case nbPost:
            p.drawPolyline(QPolygon({QPoint(3, 8), QPoint(6, 11), QPoint(12, 4)}));
            break;
        case nbCancel:
            p.drawLine(4, 4, 11, 11);
            p.drawLine(11, 4, 4, 11);
            break;
        case nbRefresh: {
            // The arc runs counter-clockwise from 60 degrees through 270 to 330, leaving a quarter
            // open at the right; the arrowhead sits at its start.
            QPainterPath arc;
            arc.arcMoveTo(3, 3, 10, 10, 60);
            arc.arcTo(3, 3, 10, 10, 60, 270);
            // The brush is black, so drawPath would fill the arc; strokePath draws the line alone.
            p.strokePath(arc, p.pen());
            p.drawPolygon(QPolygon({QPoint(10, 1), QPoint(13, 5), QPoint(8, 6)}));
            break;
        }
    }
}

}  // namespace

QPixmap NavigatorGlyph(TNavigateBtn button) {
    QPixmap glyph(kSize, kSize);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    const bool strokes = button == nbPost || button == nbCancel || button == nbRefresh;
    painter.setRenderHint(QPainter::Antialiasing, button == nbRefresh);
    painter.setPen(QPen(Qt::black, strokes ? 2 : 1));
    painter.setBrush(Qt::black);
    DrawGlyph(painter, button);
    return glyph;
}
