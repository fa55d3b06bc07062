#pragma once
// What every page the output floor draws shares: its font (the CJK font the package depends on,
// fonts-wqy-microhei; Qt falls back where it is missing), a table cell's text, and the page
// number at the foot.

#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

QFont PaperFont(double points, bool bold = false);

// The text inside a cell's edges, cut with an ellipsis where it is too long; a number to the
// right.
void PaintCell(QPainter& painter, const QRectF& cell, const QString& text, bool number);

// "第 1 頁 / 共 N 頁", centred on the line given.
void PaintPageNumber(QPainter& painter, const QRectF& line, int page, int pages);
