#include "furniture/CommandKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>

CommandKeys::CommandKeys(QWidget* area) : QObject(area), area_(area) {
    // A control asks first whether it wants a key for itself; every control that takes the
    // focus inside the area is asked through this object, which says no for the area's keys.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && area_->isAncestorOf(now)) {
            now->installEventFilter(this);
        }
    });
}

void CommandKeys::Bind(const QKeySequence& key, QAbstractButton* button) {
    Bind(key, [button] { button->click(); });
}

void CommandKeys::Bind(const QKeySequence& key, std::function<void()> action) {
    keys_.append(key);
    auto* shortcut = new QShortcut(key, area_);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this, std::move(action));
}

bool CommandKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (keys_.contains(QKeySequence(key->keyCombination()))) {
            event->ignore();  // not the control's: the area's command takes it
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
