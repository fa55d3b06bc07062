#include "furniture/MenuLook.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QWidget>

#include "furniture/BarMenuStyle.h"

QFont TXPBarMenuSettings::DefaultBarFont() {
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QSize MeasureMenuItem(const TXPBarMenuSettings& settings, const MenuItemContent& item) {
    const int barExtra = settings.ShowsBar() ? kBarExtraWidth : 0;
    if (item.separator) {
        return {barExtra + settings.IconWidth, kSeparatorHeight};
    }
    const int textHeight = item.text.height() + (3 * item.text.height() + 3) / 4;
    const int glyphHeight = item.glyph.isEmpty() ? 0 : item.glyph.height() + 4;
    const int shortcut = item.shortcutWidth > 0 ? item.shortcutWidth + 2 * kCaptionGap : 0;
    return {barExtra + settings.IconWidth + kCaptionGap + item.text.width() + shortcut +
                kItemRightMargin,
            qMax(textHeight, glyphHeight)};
}

namespace {

// A menu belongs to the window when it hangs from the window through menus and menu bars only;
// menus of controls (a text box's editing menu) and of other windows do not.
bool BelongsTo(const QObject* menu, const QWidget* window) {
    for (const QObject* owner = menu->parent(); owner != nullptr; owner = owner->parent()) {
        if (owner == window) {
            return true;
        }
        if (qobject_cast<const QMenu*>(owner) == nullptr &&
            qobject_cast<const QMenuBar*>(owner) == nullptr) {
            return false;
        }
    }
    return false;
}

}  // namespace

TXPBarMenu::TXPBarMenu(QWidget* window, const TXPBarMenuSettings& settings)
    : QObject(window), window_(window), settings_(settings), style_(new BarMenuStyle(settings)) {
    style_->setParent(this);
    setObjectName(QStringLiteral("XPBarMenu1"));
    window->installEventFilter(this);
    TakeOver();
}

TXPBarMenu::~TXPBarMenu() {
    Release();
}

void TXPBarMenu::SetSettings(const TXPBarMenuSettings& settings) {
    settings_ = settings;
    style_->SetSettings(settings);
    Relayout();
}

void TXPBarMenu::SetActive(bool active) {
    active_ = active;
    if (active) {
        TakeOver();
    } else {
        Release();
    }
}

void TXPBarMenu::TakeOver() {
    if (!active_) {
        return;
    }
    QList<QWidget*> menus;
    for (QMenu* menu : window_->findChildren<QMenu*>()) {
        menus << menu;
    }
    for (QMenuBar* bar : window_->findChildren<QMenuBar*>()) {
        menus << bar;
    }
    for (QWidget* menu : menus) {
        if (menu->style() == style_ || !BelongsTo(menu, window_)) {
            continue;
        }
        menu->setStyle(style_);
        menu->installEventFilter(this);
        drawn_.append(menu);
    }
}

void TXPBarMenu::Release() {
    for (const QPointer<QWidget>& menu : drawn_) {
        if (menu) {
            menu->removeEventFilter(this);
            menu->setStyle(nullptr);
        }
    }
    drawn_.clear();
}

// Changed settings change the items' sizes: the menus measure them again.
void TXPBarMenu::Relayout() {
    for (const QPointer<QWidget>& menu : drawn_) {
        if (menu) {
            QEvent styleChange(QEvent::StyleChange);
            QCoreApplication::sendEvent(menu, &styleChange);
            menu->update();
        }
    }
}

// Menus and menu items added to the window later are taken over as well: at once when the
// window shows, otherwise as soon as the event loop runs.
bool TXPBarMenu::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::ChildAdded:
        case QEvent::ActionAdded:
            QTimer::singleShot(0, this, &TXPBarMenu::TakeOver);
            break;
        case QEvent::Show:
        case QEvent::Polish:
            if (watched == window_) {
                TakeOver();
            }
            break;
        default:
            break;
    }
    return false;
}
