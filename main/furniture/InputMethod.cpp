/*
 * Ties input-method switching to keyboard focus. The method's name is kept as a dynamic property
 * on the control, and an event filter passes it to the current switcher on focus-in and asks for
 * the default on focus-out. The base switcher's methods do nothing, so a subclass must be
 * installed for any effect.
 */
#include "furniture/InputMethod.h"

#include <QEvent>
#include <QVariant>
#include <QWidget>

#include "furniture/InstalledService.h"

namespace {

constexpr char kNameProperty[] = "imeName";

// Watches one control's focus and asks the installed switcher to follow it.
class InputMethodFocusFilter : public QObject {
  public:
    // Being the control's child, the filter is deleted with it.
    explicit InputMethodFocusFilter(QWidget* control) : QObject(control) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            // The name is read at each focus-in, so a changed one applies from the next.
            InputMethodSwitcher::current().Activate(watched->property(kNameProperty).toString());
        } else if (event->type() == QEvent::FocusOut) {
            InputMethodSwitcher::current().RestoreDefault();
        }
        // False lets the control handle its focus event as usual.
        return false;
    }
};

}  // namespace

InputMethodSwitcher::InputMethodSwitcher(QObject* parent) : QObject(parent) {}

InputMethodSwitcher& InputMethodSwitcher::current() {
    return CurrentService<InputMethodSwitcher>();
}

void InputMethodSwitcher::install(InputMethodSwitcher* switcher) {
    InstallService(switcher);
}

void InputMethodSwitcher::Activate(const QString& /*name*/) {}

void InputMethodSwitcher::RestoreDefault() {}

void AttachInputMethod(QWidget* control, const QString& name) {
    // Tested before the property is set: a second attach only replaces the name and adds no second
    // filter.
    const bool alreadyAttached = control->property(kNameProperty).isValid();
    control->setProperty(kNameProperty, name);
    if (!alreadyAttached) {
        control->installEventFilter(new InputMethodFocusFilter(control));
    }
}

QString InputMethodOf(const QWidget* control) {
    return control->property(kNameProperty).toString();
}
