#pragma once
// A header editor without a widget: a text bound to one field the way an edit box is. It shows
// the field of the current row, tells of every real change of its text (as an edit box's change
// event does, also when the row moves or the data set opens or closes), and writes what was
// typed into the field when it is left or the data set gathers pending texts.

#include <functional>

#include "data/TCustomADODataSet.h"
#include "data/TFieldDataLink.h"
#include "furniture/CommandControls.h"

class BoundEditor : public TextControl {
  public:
    BoundEditor(TDataSource& source, const QString& field, std::function<void()> changed = {})
        : changed_(std::move(changed)) {
        link_.onDataChange = [this] { Show(link_.Field() ? link_.Field()->AsString() : ""); };
        link_.onUpdateData = [this] { link_.Field()->SetAsString(text_); };
        link_.SetDataSource(&source);
        link_.SetFieldName(field);
    }

    QString Text() const override { return text_; }
    void SetText(const QString& text) override {
        link_.Edit();
        Show(text);
        link_.Modified();
    }
    // Typing, then leaving the box: the text reaches the field at once.
    void TypeAndLeave(const QString& text) {
        SetText(text);
        link_.UpdateRecord();
    }
    bool Enabled() const override { return enabled_; }
    void SetEnabled(bool on) override { enabled_ = on; }
    void SetFocus() override {}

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
