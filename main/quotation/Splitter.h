#pragma once
// A classic splitter lying between two controls stacked from the top: a bar of the given
// thickness that the clerk drags up or down to resize the control just above it. Neither that
// control nor the one filling the rest below becomes lower than 30 pixels.
//
//   auto* Splitter1 = new TSplitter(page, Panel1, GroupBox2, 16);   // Panel1 has a fixed height

#include <QPointer>
#include <QWidget>

class TSplitter : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kMinSize = 30;

    TSplitter(QWidget* parent, QWidget* resized, QWidget* client, int thickness);

    // Gives the control above the height a drag asks for, within the limits.
    void ResizeTo(int height);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QPointer<QWidget> resized_;  // above the bar; its fixed height is what the drag changes
    QPointer<QWidget> client_;   // below, taking the rest
    int pressY_ = -1;            // where the drag began, on the screen
    int heightAtPress_ = 0;
};
