// Changing a data set's rows: new rows, edits, posting, cancelling, deleting, re-reading.
#include "data/MasterLink.h"
#include "data/TADOConnection.h"
#include "data/TCustomADODataSet.h"

bool TCustomADODataSet::Modified() const {
    return pending_ && pending_->modified;
}

RowTarget TCustomADODataSet::Target() const {
    RowTarget target{records_.table(), {}};
    for (const ColumnInfo& column : records_.columns()) {
        target.columns.push_back(column.origin);
    }
    return target;
}

void TCustomADODataSet::BeginNewRow(int position, bool appended) {
    const std::size_t columns = fields_.size();
    pending_ = std::make_unique<PendingRow>(PendingRow{std::vector<Value>(columns),
                                                       std::vector<Value>(columns),
                                                       std::vector<bool>(columns),
                                                       false,
                                                       true,
                                                       appended,
                                                       {}});
    recNo_ = position;
    if (appended) {
        bof_ = false;
        eof_ = true;
    }
    FillLinkColumns();
    SetState(dsInsert);
    Notify(TDataEvent::DataSetChange);
}

// A new detail row carries its master's link values from the start; they count as given (so
// they are written) but not as a change (so an untouched row is still dropped).
void TCustomADODataSet::FillLinkColumns() {
    if (!link_ || !link_->Linked()) {
        return;
    }
    const std::vector<int> columns = link_->DetailColumns();
    const std::vector<Value> values = link_->MasterValues();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        pending_->values[columns[i]] = values[i];
        pending_->given[columns[i]] = true;
    }
    pending_->linkFilled = values;
}

// A new row not yet written follows its master's key while the master row is still being
// typed: the line typed for a header is stored under the number the header is saved with.
// Link columns the clerk typed over are left as they are.
void TCustomADODataSet::FollowMasterKey(const std::vector<int>& columns,
                                        const std::vector<Value>& key) {
    if (state_ != dsInsert || !pending_ || pending_->linkFilled.size() != columns.size()) {
        return;
    }
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (pending_->values[columns[i]] != pending_->linkFilled[i]) {
            return;
        }
    }
    for (std::size_t i = 0; i < columns.size(); ++i) {
        pending_->values[columns[i]] = key[i];
    }
    pending_->linkFilled = key;
}

void TCustomADODataSet::Append() {
    CheckBrowseMode();
    CheckCanModify();
    BeginNewRow(records_.count(), true);
}

void TCustomADODataSet::Insert() {
    CheckBrowseMode();
    CheckCanModify();
    BeginNewRow(std::max(recNo_, 0), false);
}

void TCustomADODataSet::Edit() {
    CheckActive();
    if (state_ == dsEdit || state_ == dsInsert) {
        return;
    }
    if (!HasRecord(0)) {
        Insert();
        return;
    }
    CheckBrowseMode();
    CheckCanModify();
    const std::vector<Value> values = records_.values(recNo_);
    pending_ = std::make_unique<PendingRow>(
        PendingRow{values, values, std::vector<bool>(values.size()), false, false, false, {}});
    SetState(dsEdit);
}

void TCustomADODataSet::SetFieldValue(TField& field, const Value& value) {
    if (state_ != dsEdit && state_ != dsInsert) {
        Fail("Dataset not in edit or insert mode");
    }
    Value& held = pending_->values[field.Index()];
    if (held == value) {
        return;  // writing what the field holds already is no change
    }
    held = value;
    pending_->given[field.Index()] = true;
    pending_->modified = true;
    Notify(TDataEvent::RecordChange, &field);
}

void TCustomADODataSet::Post() {
    if (state_ != dsEdit && state_ != dsInsert) {
        Fail("Dataset not in edit or insert mode");
    }
    Notify(TDataEvent::UpdateRecord);
    Notify(TDataEvent::CheckBrowseMode);  // detail rows are written before their master row
    if (link_) {
        link_->CheckNotUnderAnotherMaster();
    }
    if (pending_->isNew) {
        PostNewRow();
    } else {
        PostChangedRow();
    }
    pending_.reset();
    Resync();
    SetState(dsBrowse);
    Notify(TDataEvent::DataSetChange);
}

void TCustomADODataSet::PostNewRow() {
    std::vector<int> given;
    for (std::size_t c = 0; c < pending_->given.size(); ++c) {
        if (pending_->given[c]) {
            given.push_back(static_cast<int>(c));
        }
    }
    const auto [rowId, stored] = Engine().insertRow(Target(), given, pending_->values);
    records_.insert(recNo_, rowId, stored);
}

void TCustomADODataSet::PostChangedRow() {
    std::vector<int> changed;
    for (std::size_t c = 0; c < pending_->values.size(); ++c) {
        if (pending_->values[c] != pending_->original[c]) {
            changed.push_back(static_cast<int>(c));
        }
    }
    if (changed.empty()) {
        return;  // an edit that changes nothing is not written
    }
    const std::int64_t rowId = records_.store().rowId(records_.refAt(recNo_));
    // A server may give the changed row a new id: later writes find it by that one.
    const auto [newRowId, stored] =
        Engine().updateRow(Target(), rowId, pending_->original, changed, pending_->values);
    records_.replace(recNo_, newRowId, stored);
}

void TCustomADODataSet::Cancel() {
    if (state_ != dsEdit && state_ != dsInsert) {
        return;
    }
    const bool wasNew = pending_->isNew;
    const bool appended = pending_->appended;
    pending_.reset();
    if (wasNew) {
        // After an append the last row is current; after an insert, the row it stood before.
        recNo_ = appended ? records_.count() - 1 : std::min(recNo_, records_.count() - 1);
    }
    Resync();
    SetState(dsBrowse);
    Notify(TDataEvent::DataSetChange);
}

void TCustomADODataSet::Delete() {
    CheckActive();
    if (state_ == dsInsert) {
        Cancel();
        return;
    }
    if (RecordCount() == 0) {
        Fail("Cannot perform this operation on an empty dataset");
    }
    Notify(TDataEvent::CheckBrowseMode);
    CheckCanModify();
    const RowRef row = records_.refAt(recNo_);
    Engine().deleteRow(Target(), records_.store().rowId(row), records_.store().values(row));
    records_.remove(recNo_);
    pending_.reset();  // edits of the deleted row go with it
    recNo_ = std::min(recNo_, records_.count() - 1);
    Resync();
    SetState(dsBrowse);
    Notify(TDataEvent::DataSetChange);
}

void TCustomADODataSet::Refresh() {
    CheckBrowseMode();
    const DatabaseEngine& engine = Engine();
    const RowTarget target = Target();
    if (!target.table.isEmpty()) {
        records_.reread([&](std::int64_t rowId) { return engine.readRow(target, rowId); });
    }
    Resync();
    MoveToRow(recNo_);
    Notify(TDataEvent::DataSetChange);
}
