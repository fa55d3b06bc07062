#pragma once
// A row editor without a widget: a text bound to one field the way an edit box is. It shows
// the field of the current row, and a text set into it counts as typed and is written into
// the field when the data set gathers pending texts.

#include "data/TCustomADODataSet.h"
#include "data/TFieldDataLink.h"
#include "furniture/CommandControls.h"

class BoundTextControl : public TextControl {
  public:
    BoundTextControl(TDataSource& source, const QString& field) {
        link_.onDataChange = [this] { text_ = link_.Field() ? link_.Field()->AsString() : ""; };
        link_.onUpdateData = [this] { link_.Field()->SetAsString(text_); };
        link_.SetDataSource(&source);
        link_.SetFieldName(field);
    }

    QString Text() const override { return text_; }
    void SetText(const QString& text) override {
        text_ = text;
        link_.Modified();
    }
    // Typing: starts editing as a real editor does, then changes the text.
    void Type(const QString& text) {
        link_.Edit();
        SetText(text);
    }
    bool Enabled() const override { return enabled_; }
    void SetEnabled(bool on) override { enabled_ = on; }
    void SetFocus() override { ++focusCount; }

    int focusCount = 0;

  private:
    TFieldDataLink link_;
    QString text_;
    bool enabled_ = true;
};
