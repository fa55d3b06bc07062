#pragma once
// The logic's control interfaces without widgets: a text, an enabled flag and a count of the
// times the focus was asked for.

#include <QString>

#include "logic/CommandControls.h"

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
