#pragma once
// The link of a single-column control (an edit box, a drop-down box) to one field of its data
// source's current row. The control says when its text changed; the link tells it when to
// show the field again and when to write its text into the field:
//
//   link.onDataChange = [&] { setText(link.Field() ? link.Field()->AsString() : ""); };
//   link.onUpdateData = [&] { link.Field()->SetAsString(text()); };
//   on a key press:  if (!link.Edit()) refuse the key;   on any text change: link.Modified();
//
// A changed text is written when the data set gathers pending texts (Post, settling the
// pending row) or when the control calls UpdateRecord (on losing the focus). A text shown
// because the row moved, or the data set opened, closed or changed, is not a change.

#include <QString>
#include <functional>

#include "data/TDataSource.h"

class TFieldDataLink : public TDataLink {
  public:
    void SetFieldName(const QString& name);
    const QString& FieldName() const { return fieldName_; }
    TField* Field() const;  // in the open data set; nullptr when closed or missing

    // Starts editing as typing does (the data source's AutoEdit); true when the row may now
    // be changed.
    bool Edit();
    bool Editing() const;
    void Modified() { modified_ = true; }
    bool IsModified() const { return modified_; }
    // Shows the field again, dropping what was typed.
    void Reset();
    // Writes a changed text into the field now (throws the field's conversion error).
    void UpdateRecord();

    std::function<void()> onDataChange;
    std::function<void()> onUpdateData;

    void DataEvent(TDataEvent event, TField* field) override;

  private:
    QString fieldName_;
    bool modified_ = false;
};
