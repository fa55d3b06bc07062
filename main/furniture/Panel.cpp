/*
 * Draws a panel's double bevel by hand in the palette's light and dark colours, over a background
 * Qt has already filled.
 */
#include "furniture/Panel.h"

#include <QPainter>

namespace {

// One bevel on the rectangle's edge: `topLeft` along the top and left, `bottomRight` along the
// bottom and right.
void DrawBevel(QPainter& painter, const QRect& r, const QColor& topLeft,
               const QColor& bottomRight) {
    // The second colour is drawn last, so it wins the two corners that both pairs of lines share.
    painter.setPen(topLeft);
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(bottomRight);
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
}

}  // namespace

TPanel::TPanel(QWidget* parent) : QFrame(parent) {
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    // Two bevels of one pixel each: a 2-pixel margin keeps layouts off the frame.
    setContentsMargins(2 * kBevelWidth, 2 * kBevelWidth, 2 * kBevelWidth, 2 * kBevelWidth);
}

void TPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor light = palette().color(QPalette::Light);
    const QColor shadow = palette().color(QPalette::Dark);
    const QRect outer = rect().adjusted(0, 0, -1, -1);
    // Swapping the two colours turns a lowered edge into a raised one.
    DrawBevel(painter, outer, shadow, light);                         // lowered
    DrawBevel(painter, outer.adjusted(1, 1, -1, -1), light, shadow);  // raised
}
