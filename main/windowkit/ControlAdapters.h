#pragma once
// The logic's control interfaces over real widgets: a guarded pointer each, so a control that
// is gone reads as empty and disabled.
//
//   LineEditControl nameEditor(DBEdit2);
//   ActionSwitch saveItem(Nsave);

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "logic/CommandControls.h"

// A command button, a menu item or any widget: its enabled flag.
template <class Object>
class EnabledSwitch : public Switch {
  public:
    explicit EnabledSwitch(Object* object) : object_(object) {}
    bool Enabled() const override { return object_ && object_->isEnabled(); }
    void SetEnabled(bool on) override {
        if (object_) {
            object_->setEnabled(on);
        }
    }

  private:
    QPointer<Object> object_;
};

using WidgetSwitch = EnabledSwitch<QWidget>;
using ActionSwitch = EnabledSwitch<QAction>;

// An edit box or an editable drop-down box: its text through the widget's own calls.
template <class Widget, QString (Widget::*Read)() const, void (Widget::*Write)(const QString&)>
class WidgetTextControl : public TextControl {
  public:
    explicit WidgetTextControl(Widget* widget) : widget_(widget) {}
    QString Text() const override { return widget_ ? (widget_->*Read)() : QString(); }
    void SetText(const QString& text) override {
        if (widget_) {
            (widget_->*Write)(text);
        }
    }
    bool Enabled() const override { return widget_ && widget_->isEnabled(); }
    void SetEnabled(bool on) override {
        if (widget_) {
            widget_->setEnabled(on);
        }
    }
    void SetFocus() override {
        if (widget_) {
            widget_->setFocus();
        }
    }

  private:
    QPointer<Widget> widget_;
};

using LineEditControl = WidgetTextControl<QLineEdit, &QLineEdit::text, &QLineEdit::setText>;
using ComboBoxControl =
    WidgetTextControl<QComboBox, &QComboBox::currentText, &QComboBox::setEditText>;
