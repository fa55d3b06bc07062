/*
 * Paints the row marker over the ordinary vertical header. For each section the style draws its
 * part first, then the model is asked for the row's state, and the shape for that state is drawn
 * around the section's centre in the button text colour.
 */
#include "controls/GridIndicator.h"

#include <QPainter>
#include <QPolygon>

#include "controls/GridModel.h"

namespace {

// The brush takes the pen's colour so that the triangle is filled. Around a centre of (5, 8) its
// corners are (3, 4), (7, 8) and (3, 12), so it points right.
void DrawArrow(QPainter& painter, QPoint c) {
    painter.setBrush(painter.pen().color());
    painter.drawPolygon(QPolygon({c + QPoint(-2, -4), c + QPoint(2, 0), c + QPoint(-2, 4)}));
}

void DrawIBeam(QPainter& painter, QPoint c) {
    painter.drawLine(c + QPoint(0, -4), c + QPoint(0, 4));
    painter.drawLine(c + QPoint(-2, -4), c + QPoint(2, -4));
    painter.drawLine(c + QPoint(-2, 4), c + QPoint(2, 4));
}

void DrawAsterisk(QPainter& painter, QPoint c) {
    painter.drawLine(c + QPoint(0, -3), c + QPoint(0, 3));
    painter.drawLine(c + QPoint(-3, -2), c + QPoint(3, 2));
    painter.drawLine(c + QPoint(-3, 2), c + QPoint(3, -2));
}

}  // namespace

GridIndicator::GridIndicator(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {
    setSectionsClickable(false);
    setSectionResizeMode(QHeaderView::Fixed);
    setFixedWidth(kWidth);
}

QSize GridIndicator::sizeHint() const {
    return {kWidth, length()};
}

void GridIndicator::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    painter->save();  // the style's header drawing may leave an empty clip region behind
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    // Rows other than the current one yield an empty variant, which toInt turns into 0, the value
    // of IndicatorNone.
    const int indicator =
        model()->headerData(logicalIndex, Qt::Vertical, GridModel::IndicatorRole).toInt();
    if (indicator == GridModel::IndicatorNone) {
        return;
    }
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(palette().color(QPalette::ButtonText));
    const QPoint centre = rect.center();
    switch (indicator) {
        case GridModel::IndicatorBrowsing:
            DrawArrow(*painter, centre);
            break;
        case GridModel::IndicatorEditing:
            DrawIBeam(*painter, centre);
            break;
        default:
            DrawAsterisk(*painter, centre);
            break;
    }
}
