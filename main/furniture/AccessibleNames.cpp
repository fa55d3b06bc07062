/*
 * Gives controls the names that assistive technology reads. A factory registered with Qt wraps
 * each QComboBox in an interface that separates its name from the text it shows, while labels pass
 * their captions on to the controls beside them. The two meet in the box's accessible name: where
 * one is set, the wrapper reports it instead of the current text.
 */
#include "furniture/AccessibleNames.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// A drop-down box as assistive technology sees it: its name, its text as its value, its list
// and (when it can be typed into) its text box as children, and an action that opens the list.
class NamedDropDown : public QAccessibleWidget {
  public:
    explicit NamedDropDown(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override {
        const QString own = QAccessibleWidget::text(kind);
        const bool unnamed = kind == QAccessible::Name && own.isEmpty();
        // The shown text still serves as the name of a box that has none, so such a box is not
        // announced as nameless.
        return kind == QAccessible::Value || unnamed ? Box()->currentText() : own;
    }

    int childCount() const override { return Box()->isEditable() ? 2 : 1; }

    QAccessibleInterface* child(int index) const override {
        if (index == 0) {
            return QAccessible::queryAccessibleInterface(Box()->view());
        }
        if (index == 1 && Box()->isEditable()) {
            return QAccessible::queryAccessibleInterface(Box()->lineEdit());
        }
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        // Children are matched by the widget behind them, not by interface pointer; a null or
        // foreign child gives -1.
        for (int i = 0; i < childCount(); ++i) {
            if (const QAccessibleInterface* mine = this->child(i);
                mine && child && mine->object() == child->object()) {
                return i;
            }
        }
        return -1;
    }

    QStringList actionNames() const override {
        return QAccessibleWidget::actionNames() << showMenuAction();
    }

    void doAction(const QString& action) override {
        if (action != showMenuAction()) {
            QAccessibleWidget::doAction(action);
        } else if (Box()->view()->isVisible()) {
            Box()->hidePopup();
        } else {
            Box()->showPopup();
        }
    }

  private:
    QComboBox* Box() const { return static_cast<QComboBox*>(object()); }
};

// Null for any other object lets Qt go on to its other factories.
QAccessibleInterface* DropDownInterface(const QString& /*className*/, QObject* object) {
    auto* box = qobject_cast<QComboBox*>(object);
    return box != nullptr ? new NamedDropDown(box) : nullptr;
}

}  // namespace

void NameByLabel(QLabel* label, QWidget* control) {
    const QString name = label->text().trimmed();
    label->setAccessibleName(name);
    label->setBuddy(control);
    control->setAccessibleName(name);
    if (auto* list = qobject_cast<QComboBox*>(control)) {
        // The list and the text box are widgets of their own and do not inherit the box's name.
        list->view()->setAccessibleName(name);
        if (list->lineEdit()) {
            list->lineEdit()->setAccessibleName(name);
        }
    }
}

void InstallDropDownNames() {
    QAccessible::installFactory(DropDownInterface);
}
