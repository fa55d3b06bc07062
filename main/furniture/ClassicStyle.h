#pragma once
// Qt's "Windows" style with the window metrics of the classic desktop, so that frames and menu
// bars leave the client areas the windows were designed for: a child window's frame has a
// 4-pixel sizing border on each side and a 19-pixel caption, a menu bar is one 19-pixel line.

#include <QProxyStyle>

inline constexpr int kClassicBorder = 4;
inline constexpr int kClassicCaption = 19;
inline constexpr int kClassicMenuLine = 19;

class ClassicStyle : public QProxyStyle {
    Q_OBJECT
  public:
    ClassicStyle();

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
};
