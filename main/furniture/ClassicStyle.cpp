#include "furniture/ClassicStyle.h"

#include <QStyleFactory>

ClassicStyle::ClassicStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Windows"))) {}

int ClassicStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                              const QWidget* widget) const {
    switch (metric) {
        case PM_MdiSubWindowFrameWidth:
            return kClassicBorder;
        case PM_TitleBarHeight:  // the caption alone: Qt adds the top border above it
            return kClassicCaption;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

// The bar's items fill its line but for the one-pixel gap the style keeps under a main window's
// menu bar, whatever font the menu is drawn in.
QSize ClassicStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                     const QSize& size, const QWidget* widget) const {
    QSize contents = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type == CT_MenuBarItem && !contents.isEmpty()) {
        const int gapBelow = styleHint(SH_MainWindow_SpaceBelowMenuBar, option, widget);
        contents.setHeight(kClassicMenuLine - gapBelow);
    }
    return contents;
}
