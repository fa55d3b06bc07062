#pragma once
// Input-method switching for text controls. A control carries the name of an input method;
// while it has the keyboard focus that input method is active, and leaving it restores the
// default keyboard layout:
//
//   AttachInputMethod(DBEdit2, kChineseInputMethod);
//   InputMethodOf(DBEdit2);   // "中文 (简体) - 微软拼音"
//
// The switcher that does the work is installed on the application object like the prompts. The
// standard one does nothing: Linux desktops have no input methods chosen by such names, and an
// input method that is not installed leaves the default layout, silently.

#include <QObject>
#include <QString>
#include <QStringList>

class QWidget;

inline const QString kChineseInputMethod = QStringLiteral("中文 (简体) - 微软拼音");

class InputMethodSwitcher : public QObject {
    Q_OBJECT
  public:
    explicit InputMethodSwitcher(QObject* parent = nullptr);

    static InputMethodSwitcher& current();
    static void install(InputMethodSwitcher* switcher);

    // Activates the installed input method of that name (the default layout when none is).
    virtual void Activate(const QString& name);
    virtual void RestoreDefault();
};

// Makes the control switch to the named input method on focus-in and back on focus-out.
void AttachInputMethod(QWidget* control, const QString& name);
// The input-method name a control carries; empty when it carries none.
QString InputMethodOf(const QWidget* control);
