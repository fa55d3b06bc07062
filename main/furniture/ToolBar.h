#pragma once
// A classic flat toolbar: a strip 29 pixels high along the top of its parent, holding glyph-only
// buttons of 23 x 22 and 8-pixel separators laid out left to right from left 0, each item
// starting where the previous one ends. Buttons show their border only while the mouse is over
// them, carry no caption and no tooltip, and are named by their objectName; assistive technology
// calls each by the command it runs.

#include <QPixmap>
#include <QString>
#include <QToolButton>
#include <QWidget>

class TToolBar : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kHeight = 29;
    static constexpr int kButtonWidth = 23;
    static constexpr int kButtonHeight = 22;
    static constexpr int kSeparatorWidth = 8;
    static constexpr int kButtonTop = 2;

    explicit TToolBar(QWidget* parent);

    QToolButton* AddButton(const QString& name, const QPixmap& glyph, const QString& spokenName);
    QWidget* AddSeparator(const QString& name);

    QToolButton* Button(const QString& name) const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void Place(QWidget* item, int width, int height);

    int nextLeft_ = 0;
};
