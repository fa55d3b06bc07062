#pragma once
// A classic panel: a plain area in the button-face colour framed by a lowered outer bevel and
// a raised inner one, each one pixel wide, with no caption.
//
//   auto* Panel1 = new TPanel(this);   // children are placed at pixel positions inside it

#include <QFrame>

class TPanel : public QFrame {
    Q_OBJECT
  public:
    static constexpr int kBevelWidth = 1;

    explicit TPanel(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
};
