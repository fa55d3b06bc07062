#pragma once
// A row editor without a widget: a text bound to one field the way an edit box is. It shows
// the field of the current row and tells of every real change of its text (as an edit box's
// change event does, also when the row moves or the data set opens or closes). A text set into
// it counts as typed and is written into the field when it is left or the data set gathers
// pending texts.

#include <functional>

#include "data/TCustomADODataSet.h"
#include "data/TFieldDataLink.h"
#include "logic/CommandControls.h"

class BoundTextControl : public TextControl {
  public:
    BoundTextControl(TDataSource& source, const QString& field, std::function<void()> changed = {})
        : changed_(std::move(changed)) {
        link_.onDataChange = [this] { Show(link_.Field() ? link_.Field()->AsString() : ""); };
        link_.onUpdateData = [this] { link_.Field()->SetAsString(text_); };
        link_.SetDataSource(&source);
        link_.SetFieldName(field);
    }

    QString Text() const override { return text_; }
    // Text put in by the program: pending until the row is written, as with a real edit box.
    void SetText(const QString& text) override {
        Show(text);
        link_.Modified();
    }
    // Typing: starts editing the row as a real editor does, then changes the text.
    void Type(const QString& text) {
        link_.Edit();
        SetText(text);
    }
    // Typing, then leaving the box: the text reaches the field at once.
    void TypeAndLeave(const QString& text) {
        Type(text);
        link_.UpdateRecord();
    }
    bool Enabled() const override { return enabled_; }
    void SetEnabled(bool on) override { enabled_ = on; }
    void SetFocus() override { ++focusCount; }

    int focusCount = 0;

  private:
    void Show(const QString& text) {
        if (text == text_) {
            return;
        }
        text_ = text;
        if (changed_) {
            changed_();
        }
    }

    TFieldDataLink link_;
    QString text_;
    bool enabled_ = true;
    std::function<void()> changed_;
};
