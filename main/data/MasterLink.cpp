/*
 * Keeps a detail data set filtered to its master's current row. Events from the master arrive in
 * DataEvent, which mostly leads to Refilter: it reads the master's key, settles the detail's
 * pending row and applies the key as a filter on the detail's records. SetFields must have named
 * the link fields first, since without them Linked is false and Refilter does nothing.
 */
#include "data/MasterLink.h"

#include "data/TCustomADODataSet.h"

void MasterLink::SetFields(const QString& masterFields) {
    fieldsText_ = masterFields;
    fields_.clear();
    for (const QString& name : masterFields.split(';', Qt::SkipEmptyParts)) {
        fields_ << name.trimmed();
    }
}

bool MasterLink::Linked() const {
    return Active() && !fields_.isEmpty();
}

std::vector<int> MasterLink::DetailColumns() const {
    std::vector<int> columns;
    for (const QString& name : fields_) {
        columns.push_back(detail_.FieldByName(name).Index());
    }
    return columns;
}

std::vector<Value> MasterLink::MasterValues() const {
    std::vector<Value> values;
    for (const QString& name : fields_) {
        values.push_back(DataSet()->CurrentValue(DataSet()->FieldByName(name).Index()));
    }
    return values;
}

void MasterLink::CheckFields() const {
    if (Linked()) {
        MasterValues();  // looks every name up in the master
    }
}

void MasterLink::Refilter() {
    CheckFields();
    if (!detail_.Active() || !Linked()) {
        return;
    }
    const std::vector<Value> key = MasterValues();  // the master's names are checked first
    const std::vector<int> columns = DetailColumns();
    // Held rows and a new row being typed take the changed key before the filter is applied; with
    // the old key they would no longer match their own master row.
    detail_.FollowMasterKey(columns, key);
    detail_.CheckBrowseMode();
    // An unchanged filter leaves the detail's current row alone, so a master event that keeps the
    // same key does not throw the detail back to its first row.
    if (detail_.records_.filter(columns, key)) {
        detail_.MoveToFirst();
        detail_.Notify(TDataEvent::DataSetChange);
    }
}

// With Cust_no S001 and Quotation_number null, this returns Quotation_number. The master's
// WritePending asks before it starts writing, so held rows never go out with an incomplete key.
std::optional<QString> MasterLink::MissingMasterField() const {
    const std::vector<Value> key = MasterValues();
    for (std::size_t i = 0; i < key.size(); ++i) {
        if (IsNull(key[i])) {
            return DataSet()->FieldByName(fields_[i]).FieldName();
        }
    }
    return std::nullopt;
}

bool MasterLink::IsLinkField(const TField* field) const {
    return field && fields_.contains(field->FieldName(), Qt::CaseInsensitive);
}

void MasterLink::DataEvent(TDataEvent event, TField* field) {
    switch (event) {
        case TDataEvent::ActiveChange:
            if (Active()) {
                detail_.DropHeldRows();  // typed for a row of a master that has gone since
                Refilter();
            } else if (detail_.Active()) {
                // The master closed: the detail settles and shows all its rows until the
                // master opens again.
                detail_.CheckBrowseMode();
                detail_.records_.clearFilter();
                detail_.MoveToFirst();
                detail_.Notify(TDataEvent::DataSetChange);
            }
            break;
        case TDataEvent::DataSetChange:
        case TDataEvent::DataSetScroll:
            Refilter();
            break;
        case TDataEvent::RecordChange:
            if (IsLinkField(field)) {
                Refilter();
            }
            break;
        case TDataEvent::CheckBrowseMode:
            if (detail_.Active()) {
                detail_.CheckBrowseMode();
            }
            break;
        default:
            break;
    }
}
