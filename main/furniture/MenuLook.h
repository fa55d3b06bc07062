#pragma once
// The menu look of the main and customer windows: every drop-down and context menu of the
// window carries a 22-pixel blue side bar with its caption ("QZ") reading upwards at the lower
// end, a glyph column, measured item heights, a tinted selection with a frame and a flat border
// with a shadow; the open item of the menu bar is drawn as a tab. Menus of other windows, and of
// controls such as the text boxes' own editing menu, keep the standard look.
//
//   auto* XPBarMenu1 = new TXPBarMenu(this);   // after or before the menus are built
//
// While the component lives and is active it draws the window's menus, also those added later;
// when it is destroyed they fall back to the standard look.

#include <QColor>
#include <QFont>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

class BarMenuStyle;
class QWidget;

struct TXPBarMenuSettings {
    enum class BarStyleKind { Text, Bitmap, None };

    QString BarCaption = QStringLiteral("QZ");
    BarStyleKind BarStyle = BarStyleKind::Text;
    int BarWidth = 22;
    QColor BarColorStart = QColor(0, 0, 255);
    QColor BarColorEnd = QColor(0, 0, 0);
    int BarColorStep = 100;
    QFont BarFont = DefaultBarFont();
    int IconWidth = 24;
    bool DrawSelect = true;
    bool Gradient = true;
    bool FlatMenu = true;

    // The side bar shows while its style is text and it has a caption.
    bool ShowsBar() const { return BarStyle == BarStyleKind::Text && !BarCaption.isEmpty(); }
    static QFont DefaultBarFont();
};

// What the side bar adds to every item's width, and the fixed parts of an item.
inline constexpr int kBarExtraWidth = 24;
inline constexpr int kSeparatorHeight = 4;
inline constexpr int kCaptionGap = 5;
inline constexpr int kItemRightMargin = 16;

struct MenuItemContent {
    bool separator = false;
    QSize text;   // caption in the menu font
    QSize glyph;  // the item's bitmap, empty when it has none
    int shortcutWidth = 0;
};

// An item's size: a separator is 4 pixels high; any other item is as high as its text plus
// three quarters of the text height, and at least its glyph plus 4. The width holds the side
// bar's share, the glyph column, the gap before the caption, the caption and room for an arrow.
QSize MeasureMenuItem(const TXPBarMenuSettings& settings, const MenuItemContent& item);

class TXPBarMenu : public QObject {
    Q_OBJECT
  public:
    explicit TXPBarMenu(QWidget* window, const TXPBarMenuSettings& settings = {});
    ~TXPBarMenu() override;

    const TXPBarMenuSettings& Settings() const { return settings_; }
    void SetSettings(const TXPBarMenuSettings& settings);

    bool Active() const { return active_; }
    void SetActive(bool active);

    // Draws every menu of the window that it does not draw yet.
    void TakeOver();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Release();
    void Relayout();

    QWidget* window_;
    TXPBarMenuSettings settings_;
    BarMenuStyle* style_;
    bool active_ = true;
    QList<QPointer<QWidget>> drawn_;
};
