#pragma once
// What the maintenance logic needs of a window's controls, so that it can run without one:
// a text box is a text, an enabled switch and the focus; a command button or menu item is an
// enabled switch. The windows hand in adapters over their real controls; tests hand in the
// plain versions below.
//
//   LineEditControl nameEditor(DBEdit2);       // the window
//   PlainTextControl nameEditor;               // a test
//   logic.Editors().cust_name = &nameEditor;

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QString>

class TextControl {
  public:
    virtual ~TextControl() = default;
    virtual QString Text() const = 0;
    virtual void SetText(const QString& text) = 0;  // counts as typed by the user
    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool on) = 0;
    virtual void SetFocus() = 0;
};

class Switch {
  public:
    virtual ~Switch() = default;
    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool on) = 0;
};

// --- for tests -------------------------------------------------------------------------------

class PlainTextControl : public TextControl {
  public:
    QString Text() const override { return text; }
    void SetText(const QString& t) override { text = t; }
    bool Enabled() const override { return enabled; }
    void SetEnabled(bool on) override { enabled = on; }
    void SetFocus() override { ++focusCount; }

    QString text;
    bool enabled = true;
    int focusCount = 0;
};

class PlainSwitch : public Switch {
  public:
    explicit PlainSwitch(bool on = false) : enabled(on) {}
    bool Enabled() const override { return enabled; }
    void SetEnabled(bool on) override { enabled = on; }

    bool enabled;
};

// --- over real controls ----------------------------------------------------------------------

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
