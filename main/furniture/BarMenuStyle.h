/*
 * Layers menu measuring and painting over the classic style, driven by one settings object. Qt
 * calls the public overrides as widgets are measured, painted and polished. The measuring and
 * drawing methods are const, so painting leaves the settings unchanged.
 */
#pragma once
// The style that draws menus with a side bar (see MenuLook.h), on top of the classic style.

#include <QStyleOptionMenuItem>

#include "furniture/ClassicStyle.h"
#include "furniture/MenuLook.h"

class BarMenuStyle : public ClassicStyle {
    Q_OBJECT
  public:
    explicit BarMenuStyle(const TXPBarMenuSettings& settings);

    // Stores a copy and nothing more: menus already on screen are not repainted or measured again
    // from here.
    void SetSettings(const TXPBarMenuSettings& settings) { settings_ = settings; }

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    // Declaring this overload hides the base's palette and application ones, so the using lines
    // below bring them back.
    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;

  private:
    void DrawMenuPanel(QPainter* painter, const QRect& menuRect, const QPalette& palette) const;
    void DrawSideBar(QPainter* painter, const QRect& bar) const;
    void DrawMenuItem(const QStyleOptionMenuItem& item, QPainter* painter) const;
    void DrawMenuBarItem(const QStyleOptionMenuItem& item, QPainter* painter) const;

    TXPBarMenuSettings settings_;
};
