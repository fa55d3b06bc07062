/*
 * Each method creates a control, passes it through Place with its name and rectangle, then binds
 * it to the form's one data source and the named column.
 */
#include "controls/BoundForm.h"

#include "controls/TDBComboBox.h"
#include "controls/TDBEdit.h"
#include "furniture/InputMethod.h"

TDBEdit* BoundForm::Edit(const char* name, const char* field, const QRect& where) const {
    auto* edit = Place(new TDBEdit, name, where);
    edit->SetDataSource(&source_);
    edit->SetDataField(QString::fromLatin1(field));
    edit->SetImeName(kChineseInputMethod);
    return edit;
}

TDBComboBox* BoundForm::List(const char* name, const char* field, const QRect& where,
                             const QStringList& entries) const {
    auto* box = Place(new TDBComboBox, name, where);
    // SetItems puts back the text it found, so filling the list leaves no entry standing as the
    // box's text.
    box->SetItems(entries);
    box->SetDataSource(&source_);
    box->SetDataField(QString::fromLatin1(field));
    box->SetImeName(kChineseInputMethod);
    return box;
}
