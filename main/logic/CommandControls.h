#pragma once
// What the maintenance logic needs of a window's controls, so that it can run without one:
// a text box is a text, an enabled switch and the focus; a command button or menu item is an
// enabled switch. The windows hand in adapters over their real controls
// (windowkit/ControlAdapters.h); tests hand in plain ones (tests/support/plain_controls.h).
//
//   LineEditControl nameEditor(DBEdit2);       // the window
//   PlainTextControl nameEditor;               // a test
//   logic.Editors().cust_name = &nameEditor;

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
