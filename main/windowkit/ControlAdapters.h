#pragma once
// The logic's control interfaces over real widgets: a guarded pointer each, so a control that
// is gone reads as empty and disabled.

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QString>

#include "logic/CommandControls.h"

class WidgetSwitch : public Switch {
  public:
    explicit WidgetSwitch(QWidget* widget) : widget_(widget) {}
    bool Enabled() const override { return widget_ && widget_->isEnabled(); }
    void SetEnabled(bool on) override {
        if (widget_) {
            widget_->setEnabled(on);
        }
    }

  private:
    QPointer<QWidget> widget_;
};

class ActionSwitch : public Switch {
  public:
    explicit ActionSwitch(QAction* action) : action_(action) {}
    bool Enabled() const override { return action_ && action_->isEnabled(); }
    void SetEnabled(bool on) override {
        if (action_) {
            action_->setEnabled(on);
        }
    }

  private:
    QPointer<QAction> action_;
};

class LineEditControl : public TextControl {
  public:
    explicit LineEditControl(QLineEdit* edit) : edit_(edit) {}
    QString Text() const override { return edit_ ? edit_->text() : QString(); }
    void SetText(const QString& text) override {
        if (edit_) {
            edit_->setText(text);
        }
    }
    bool Enabled() const override { return edit_ && edit_->isEnabled(); }
    void SetEnabled(bool on) override {
        if (edit_) {
            edit_->setEnabled(on);
        }
    }
    void SetFocus() override {
        if (edit_) {
            edit_->setFocus();
        }
    }

  private:
    QPointer<QLineEdit> edit_;
};

class ComboBoxControl : public TextControl {
  public:
    explicit ComboBoxControl(QComboBox* box) : box_(box) {}
    QString Text() const override { return box_ ? box_->currentText() : QString(); }
    void SetText(const QString& text) override {
        if (box_) {
            box_->setEditText(text);
        }
    }
    bool Enabled() const override { return box_ && box_->isEnabled(); }
    void SetEnabled(bool on) override {
        if (box_) {
            box_->setEnabled(on);
        }
    }
    void SetFocus() override {
        if (box_) {
            box_->setFocus();
        }
    }

  private:
    QPointer<QComboBox> box_;
};
