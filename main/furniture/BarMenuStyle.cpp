/*
 * Draws drop-down menus and menu bar items in a flat look with an optional side bar, leaving
 * everything else to ClassicStyle. Polishing a menu reserves margins for its frame and shadow,
 * sizeFromContents measures the items, the panel is painted as a whole, and the items are then
 * painted over it. Measuring and painting share the same settings and the same split of an item's
 * text, so a change to the layout of one must be matched in the other.
 */
#include "furniture/BarMenuStyle.h"

#include <QLinearGradient>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyleOptionMenuItem>

namespace {

constexpr int kFrameWidth = 1;
constexpr int kShadowWidth = 2;
const QColor kGrey(128, 128, 128);

// Moves each channel the given share of the way, with 0 giving `from` and 1 giving `to`, and drops
// the fraction: 128 towards 255 by 0.3 is 166.1, so 166. Shares outside 0 to 1 could leave the
// valid channel range.
QColor Mix(const QColor& from, const QColor& to, double towards) {
    auto channel = [towards](int a, int b) { return static_cast<int>(a + (b - a) * towards); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                  channel(from.blue(), to.blue()));
}

// The colours derived from the system colours.
struct MenuColours {
    // Must stay declared ahead of glyphColumn, which is mixed from it: members are initialised in
    // the order of declaration.
    QColor menu;
    QColor glyphColumn;
    QColor selection;
    QColor selectionFrame;
    QColor text;

    explicit MenuColours(const QPalette& palette)
        : menu(palette.color(QPalette::Button)),
          glyphColumn(Mix(menu, Qt::white, 0.3)),
          selection(Mix(palette.color(QPalette::Highlight), Qt::white, 0.7)),
          selectionFrame(palette.color(QPalette::Highlight)),
          text(palette.color(QPalette::ButtonText)) {}
};

}  // namespace

BarMenuStyle::BarMenuStyle(const TXPBarMenuSettings& settings) : settings_(settings) {}

int BarMenuStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                              const QWidget* widget) const {
    switch (metric) {
        // The frame and its shadow are drawn in the menu's contents margins (polish).
        case PM_MenuPanelWidth:
        case PM_MenuHMargin:
        case PM_MenuVMargin:
            return 0;
        case PM_MenuBarItemSpacing:
            return 0;
        default:
            return ClassicStyle::pixelMetric(metric, option, widget);
    }
}

QSize BarMenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                     const QSize& size, const QWidget* widget) const {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (type != CT_MenuItem || item == nullptr) {
        return ClassicStyle::sizeFromContents(type, option, size, widget);
    }
    const QFontMetrics metrics(item->font);
    // Qt puts a tab between caption and shortcut: "Open\tCtrl+O" gives "Open" here and "Ctrl+O"
    // below. Without a tab the shortcut is empty and takes no width.
    const QString caption = item->text.section(QLatin1Char('\t'), 0, 0);
    const QString shortcut = item->text.section(QLatin1Char('\t'), 1);
    MenuItemContent content;
    content.separator = item->menuItemType == QStyleOptionMenuItem::Separator;
    content.text = QSize(metrics.horizontalAdvance(caption), metrics.height());
    // actualSize gives the icon's own size up to this bound and does not enlarge a small icon.
    content.glyph = item->icon.isNull() ? QSize() : item->icon.actualSize(QSize(64, 64));
    content.shortcutWidth = shortcut.isEmpty() ? 0 : metrics.horizontalAdvance(shortcut);
    return MeasureMenuItem(settings_, content);
}

void BarMenuStyle::polish(QWidget* widget) {
    ClassicStyle::polish(widget);
    if (qobject_cast<QMenu*>(widget) != nullptr) {
        // One pixel at the left and top, three at the right and bottom. These margins must match
        // the inner rectangle of DrawMenuPanel, or items would cover the frame or the shadow.
        widget->setContentsMargins(kFrameWidth, kFrameWidth, kFrameWidth + kShadowWidth,
                                   kFrameWidth + kShadowWidth);
    }
}

void BarMenuStyle::unpolish(QWidget* widget) {
    if (qobject_cast<QMenu*>(widget) != nullptr) {
        widget->setContentsMargins(0, 0, 0, 0);
    }
    ClassicStyle::unpolish(widget);
}

void BarMenuStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const {
    if (element == PE_PanelMenu && qobject_cast<const QMenu*>(widget) != nullptr) {
        DrawMenuPanel(painter, widget->rect(), option->palette);
        return;
    }
    if (element == PE_FrameMenu && qobject_cast<const QMenu*>(widget) != nullptr) {
        return;  // drawn with the panel
    }
    ClassicStyle::drawPrimitive(element, option, painter, widget);
}

void BarMenuStyle::drawControl(ControlElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const {
    // Null when the option is of another type; the item cases then fall through to ClassicStyle.
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    switch (element) {
        case CE_MenuItem:
            if (item != nullptr) {
                DrawMenuItem(*item, painter);
                return;
            }
            break;
        case CE_MenuEmptyArea:
            if (widget != nullptr) {
                // Takes the whole menu's rectangle, not the option's, so that the side bar, frame
                // and shadow fall exactly where the panel drew them.
                DrawMenuPanel(painter, widget->rect(), option->palette);
                return;
            }
            break;
        case CE_MenuBarItem:
            if (item != nullptr) {
                DrawMenuBarItem(*item, painter);
                return;
            }
            break;
        default:
            break;
    }
    ClassicStyle::drawControl(element, option, painter, widget);
}

// The whole drop-down: item background, the side bar, the flat frame and its shadow. Items are
// drawn over it and leave the side bar's share of their width alone.
void BarMenuStyle::DrawMenuPanel(QPainter* painter, const QRect& menuRect,
                                 const QPalette& palette) const {
    const MenuColours colours(palette);
    // The shadow's two pixels come off the right and bottom first, then the frame's one pixel on
    // each side: a menu 100 wide has a frame 98 wide and 96 left for items.
    const QRect framed = menuRect.adjusted(0, 0, -kShadowWidth, -kShadowWidth);
    const QRect inner = framed.adjusted(kFrameWidth, kFrameWidth, -kFrameWidth, -kFrameWidth);
    painter->save();
    painter->fillRect(menuRect, colours.menu);
    painter->fillRect(inner, Qt::white);
    const int barExtra = settings_.ShowsBar() ? kBarExtraWidth : 0;
    painter->fillRect(
        QRect(inner.left(), inner.top(), barExtra + settings_.IconWidth, inner.height()),
        colours.glyphColumn);
    if (settings_.ShowsBar()) {
        DrawSideBar(painter, QRect(inner.left(), inner.top(), settings_.BarWidth, inner.height()));
    }
    painter->setPen(settings_.FlatMenu ? kGrey : colours.text);
    // A one-pixel pen draws one pixel beyond a QRect's width and height, hence the -1 to stay
    // inside the frame.
    painter->drawRect(framed.adjusted(0, 0, -1, -1));
    const QColor shadow = Mix(colours.menu, Qt::black, 0.35);
    // Both strips start two pixels in, which makes the shadow look cast to the lower right. For a
    // 100 by 50 menu, this one covers x 98 to 99 and y 2 to 49, the next x 2 to 99 and y 48 to 49.
    painter->fillRect(
        QRect(framed.right() + 1, framed.top() + kShadowWidth, kShadowWidth, framed.height()),
        shadow);
    painter->fillRect(
        QRect(framed.left() + kShadowWidth, framed.bottom() + 1, framed.width(), kShadowWidth),
        shadow);
    painter->restore();
}

// Bands of colour from dark navy at the top to the bar's start colour at the bottom, and the
// caption turned to read upwards from the lower end.
void BarMenuStyle::DrawSideBar(QPainter* painter, const QRect& bar) const {
    // At least one band, since the count is a divisor below.
    const int bands = qMax(1, settings_.BarColorStep);
    const QColor top = Mix(settings_.BarColorEnd, settings_.BarColorStart, 0.25);
    for (int band = 0; band < bands; ++band) {
        // Both edges are computed from the full height, so rounding leaves no gap or overlap: 100
        // pixels in 3 bands split at 33 and 66, and the last band takes 34.
        const int y0 = bar.top() + bar.height() * band / bands;
        const int y1 = bar.top() + bar.height() * (band + 1) / bands;
        // Dividing by bands - 1 makes the last band exactly the start colour; a single band takes
        // that colour directly, avoiding 0 / 0.
        const double towards = bands == 1 ? 1.0 : static_cast<double>(band) / (bands - 1);
        painter->fillRect(QRect(bar.left(), y0, bar.width(), y1 - y0),
                          Mix(top, settings_.BarColorStart, towards));
    }
    painter->save();
    painter->setFont(settings_.BarFont);
    painter->setPen(Qt::white);
    const QFontMetrics metrics(settings_.BarFont);
    // Once turned, the letters' ascent extends to the left of the baseline and their descent to
    // the right. With a bar 24 wide, ascent 12 and descent 4, the baseline is 16 in, leaving 4
    // pixels free on both sides.
    const int baseline = bar.left() + (bar.width() + metrics.ascent() - metrics.descent()) / 2;
    // Move first, then rotate: the origin becomes the caption's start, four pixels above the bar's
    // lower end, and text drawn along x runs upwards.
    painter->translate(baseline, bar.bottom() - 4);
    painter->rotate(-90);
    painter->drawText(0, 0, settings_.BarCaption);
    painter->restore();
}

void BarMenuStyle::DrawMenuItem(const QStyleOptionMenuItem& item, QPainter* painter) const {
    const MenuColours colours(item.palette);
    const QRect& rect = item.rect;
    const int left = rect.left() + (settings_.ShowsBar() ? kBarExtraWidth : 0);
    const QRect glyphColumn(left, rect.top(), settings_.IconWidth, rect.height());
    // QRect::right() is the last pixel inside, so the difference of the two right edges is exactly
    // the width that remains: an item ending at 199 with its column ending at 23 leaves 176
    // pixels.
    const QRect textArea(glyphColumn.right() + 1, rect.top(), rect.right() - glyphColumn.right(),
                         rect.height());
    const bool enabled = item.state & State_Enabled;
    // A disabled item is not highlighted even when it is the current one, nor is any item while
    // DrawSelect is off.
    const bool selected = enabled && settings_.DrawSelect && (item.state & State_Selected);

    painter->save();
    painter->fillRect(glyphColumn, colours.glyphColumn);
    if (settings_.Gradient) {
        QLinearGradient fade(textArea.topLeft(), textArea.topRight());
        fade.setColorAt(0, colours.glyphColumn);
        fade.setColorAt(1, Qt::white);
        painter->fillRect(textArea, fade);
    } else {
        painter->fillRect(textArea, colours.menu);
    }
    if (item.menuItemType == QStyleOptionMenuItem::Separator) {
        const int y = rect.top() + rect.height() / 2;
        painter->setPen(kGrey);
        painter->drawLine(textArea.left() + kCaptionGap, y, textArea.right(), y);
        // The early return needs its own restore to balance the save above.
        painter->restore();
        return;
    }
    // Spans glyph column and text as one bar. It is painted after both backgrounds, which would
    // hide it, and before the check frame, icon and caption, which must stay visible on it.
    const QRect selectable(left, rect.top(), rect.right() - left + 1, rect.height());
    if (selected) {
        painter->fillRect(selectable, colours.selection);
        painter->setPen(colours.selectionFrame);
        painter->drawRect(selectable.adjusted(0, 0, -1, -1));
    }
    if (item.checked) {
        painter->setPen(item.palette.color(QPalette::Highlight));
        // A check is shown as a frame rather than a tick, so it can surround the icon. The
        // adjustment leaves one pixel free on every side, as drawRect adds one to width and
        // height.
        painter->drawRect(glyphColumn.adjusted(1, 1, -2, -2));
    }
    if (!item.icon.isNull()) {
        // Limited to the column and the item's height; a smaller icon keeps its size and is
        // centred, so 16 pixels in a column of 24 start 4 in.
        const QSize size = item.icon.actualSize(QSize(settings_.IconWidth, rect.height()));
        const QPixmap glyph = item.icon.pixmap(size, enabled ? QIcon::Normal : QIcon::Disabled);
        const QRect place(QPoint(glyphColumn.left() + (glyphColumn.width() - size.width()) / 2,
                                 rect.top() + (rect.height() - size.height()) / 2),
                          size);
        painter->drawPixmap(place, glyph);
    }
    painter->setFont(item.font);
    painter->setPen(enabled ? colours.text : kGrey);
    const QRect caption = textArea.adjusted(kCaptionGap, 0, -kItemRightMargin, 0);
    const int flags = Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextSingleLine;
    painter->drawText(caption, flags | Qt::AlignLeft, item.text.section(QLatin1Char('\t'), 0, 0));
    const QString shortcut = item.text.section(QLatin1Char('\t'), 1);
    if (!shortcut.isEmpty()) {
        painter->drawText(caption, flags | Qt::AlignRight, shortcut);
    }
    if (item.menuItemType == QStyleOptionMenuItem::SubMenu) {
        // Copies only the base part of the item's option, which carries the state and palette the
        // arrow needs. Its rectangle is then narrowed to the right margin, which the caption area
        // leaves free: it starts four pixels past the caption's edge and ends three short of the
        // item's.
        QStyleOption arrow = item;
        arrow.rect = QRect(rect.right() - kItemRightMargin + 4, rect.top(), kItemRightMargin - 6,
                           rect.height());
        ClassicStyle::drawPrimitive(PE_IndicatorArrowRight, &arrow, painter, nullptr);
    }
    painter->restore();
}

// The bar itself has no side bar: its open item is a tab in the glyph-column tint, an item under
// the mouse is tinted and framed like a selected menu item.
void BarMenuStyle::DrawMenuBarItem(const QStyleOptionMenuItem& item, QPainter* painter) const {
    const MenuColours colours(item.palette);
    const QRect& rect = item.rect;
    const bool enabled = item.state & State_Enabled;
    painter->save();
    painter->fillRect(rect, colours.menu);
    // Tested before State_Selected because an open item can carry both states, and the tab must
    // win.
    if (enabled && (item.state & State_Sunken)) {
        painter->fillRect(rect.adjusted(0, 1, -1, 0), colours.glyphColumn);
        painter->setPen(kGrey);
        // Left, top and right edges only: the open bottom lets the tab run into the menu below it.
        painter->drawLine(rect.left(), rect.bottom(), rect.left(), rect.top() + 1);
        painter->drawLine(rect.left(), rect.top() + 1, rect.right() - 1, rect.top() + 1);
        painter->drawLine(rect.right() - 1, rect.top() + 1, rect.right() - 1, rect.bottom());
    } else if (enabled && (item.state & State_Selected)) {
        painter->fillRect(rect.adjusted(0, 1, -1, -1), colours.selection);
        painter->setPen(colours.selectionFrame);
        // The same rectangle serves fill and frame: the frame reaches one pixel further right and
        // down, closing the edge the fill leaves.
        painter->drawRect(rect.adjusted(0, 1, -1, -1));
    }
    painter->setFont(item.font);
    painter->setPen(enabled ? colours.text : kGrey);
    painter->drawText(rect, Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextSingleLine, item.text);
    painter->restore();
}
