#include "furniture/CommandKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>

CommandKeys::CommandKeys(QWidget* window) : QObject(window), area_(window) {
    // A control asks first whether it wants a key for itself; every control that takes the
    // focus inside the window is asked through this object, which says no for the window's keys.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && area_->isAncestorOf(now)) {
            now->installEventFilter(this);
        }
    });
}

void CommandKeys::Bind(const QKeySequence& key, QAbstractButton* button) {
    keys_.append(key);
    connect(Shortcut(key), &QShortcut::activated, button, [this, button] {
        if (button->isEnabled() && button->isVisibleTo(area_)) {
            button->click();
        }
    });
}

void CommandKeys::Bind(const QKeySequence& key, std::function<void()> action) {
    keys_.append(key);
    connect(Shortcut(key), &QShortcut::activated, this, std::move(action));
}

QShortcut* CommandKeys::Shortcut(const QKeySequence& key) {
    auto* shortcut = new QShortcut(key, area_);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    return shortcut;
}

bool CommandKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad's keys (Ctrl+Home with Num Lock off) are the same keys.
        const QKeySequence pressed(
            QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key())));
        if (keys_.contains(pressed)) {
            event->ignore();  // not the control's: the area's command takes it
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
