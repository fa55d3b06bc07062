#pragma once
// The narrow column at the left of a grid that marks the current row: an arrow while browsing,
// an I-beam while the row is being edited, an asterisk for a new row. Only the rows on screen
// are painted, so it costs nothing for a long data set.

#include <QHeaderView>

class GridIndicator : public QHeaderView {
    Q_OBJECT
  public:
    static constexpr int kWidth = 12;

    explicit GridIndicator(QWidget* parent = nullptr);
    QSize sizeHint() const override;

  protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};
