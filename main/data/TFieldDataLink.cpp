/*
 * Keeps a control's text and one field in step, with the modified flag telling whether the control
 * holds text not yet written. Events that bring other values clear the flag and have the control
 * show the field again; UpdateRecord carries the text the other way. The field is looked up by
 * name on each use, because opening the data set makes its fields anew.
 */
#include "data/TFieldDataLink.h"

#include "data/TCustomADODataSet.h"

void TFieldDataLink::SetFieldName(const QString& name) {
    fieldName_ = name;
    Reset();
}

TField* TFieldDataLink::Field() const {
    return Active() && !fieldName_.isEmpty() ? DataSet()->FindField(fieldName_) : nullptr;
}

bool TFieldDataLink::Edit() {
    if (DataSource() && Active()) {
        DataSource()->Edit();
    }
    return Editing();
}

bool TFieldDataLink::Editing() const {
    const TDataSetState state = DataSource() ? DataSource()->State() : dsInactive;
    return state == dsEdit || state == dsInsert;
}

void TFieldDataLink::Reset() {
    modified_ = false;
    if (onDataChange) {
        onDataChange();
    }
}

void TFieldDataLink::UpdateRecord() {
    if (!modified_ || !Field() || !Editing() || !onUpdateData) {
        return;  // a text typed while the row cannot change stays pending in the control
    }
    onUpdateData();  // a refused text stays modified, so the control can keep the focus
    modified_ = false;
}

void TFieldDataLink::DataEvent(TDataEvent event, TField* field) {
    switch (event) {
        case TDataEvent::ActiveChange:
        case TDataEvent::DataSetChange:
        case TDataEvent::DataSetScroll:
            Reset();
            break;
        case TDataEvent::RecordChange:
            // The null test matters: without it, an event naming no field would match a link that
            // has none.
            if (field && field == Field()) {
                Reset();
            }
            break;
        case TDataEvent::UpdateRecord:
            UpdateRecord();
            break;
        default:
            break;
    }
}
