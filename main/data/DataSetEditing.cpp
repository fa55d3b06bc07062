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
    pending_ = std::make_unique<PendingRow>(
        PendingRow{std::vector<Value>(columns), std::vector<Value>(columns),
                   std::vector<bool>(columns), false, true, appended, false, NewWriteKey()});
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
    pending_->linked = true;
}

void TCustomADODataSet::Append() {
    CheckBrowseMode();
    CheckCanModify();
    BeginNewRow(records_.countRead(), true);  // the rows still to read come in above it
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
    ShowFirstRowArrived();  // read just now, after an open that did not wait for it
    CheckBrowseMode();
    CheckCanModify();
    const std::vector<Value> values = records_.values(recNo_);
    pending_ = std::make_unique<PendingRow>(
        PendingRow{values, values, std::vector<bool>(values.size()), false, false, false, false});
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
    Notify(TDataEvent::CheckBrowseMode);  // detail rows typed for this row are held for it now
    if (KeepsPendingUnwritten()) {
        HoldPending();
    } else {
        WritePending();
    }
    pending_.reset();
    Resync();
    SetState(dsBrowse);
    Notify(TDataEvent::DataSetChange);
}

// Writes the pending row and, before it, the detail rows held for it, all in one transaction;
// the rows in memory change only once the database has taken every one of them. What could
// still fail in memory (reading the rest of a fetch) is done before anything is written, and an
// edit that changes nothing, with no rows held for it, writes nothing and waits for no lock.
void TCustomADODataSet::WritePending() {
    if (pending_->linked && link_ && link_->Linked()) {
        TakeMasterKey(pending_->values, pending_->given);
    }
    std::vector<TCustomADODataSet*> holding = Details();
    std::erase_if(holding, [](const TCustomADODataSet* d) { return !d->HoldsRows(); });
    for (const TCustomADODataSet* detail : holding) {
        if (const std::optional<QString> missing = detail->link_->MissingMasterField()) {
            Fail(QStringLiteral("Field '%1' must have a value").arg(*missing));
        }
    }
    const std::vector<int> changed = pending_->ChangedColumns();
    if (!pending_->isNew && changed.empty() && holding.empty()) {
        return;
    }
    records_.readAll();
    FollowAppendedRow();
    const DatabaseEngine& engine = Engine();
    WriteUnit unit(engine);
    std::vector<StoredRows> held;
    for (const TCustomADODataSet* detail : holding) {
        held.push_back(detail->WriteHeldRows());
    }
    std::optional<std::pair<std::int64_t, std::vector<Value>>> stored;
    if (pending_->isNew) {
        stored = engine.insertRow(Target(), GivenColumns(pending_->given), pending_->values,
                                  pending_->key);
    } else if (!changed.empty()) {
        const std::int64_t rowId = records_.store().rowId(records_.refAt(recNo_));
        // A server may give the changed row a new id: later writes find it by that one.
        stored = engine.updateRow(Target(), rowId, pending_->original, changed, pending_->values);
    }
    unit.commit();
    for (std::size_t i = 0; i < holding.size(); ++i) {
        holding[i]->KeepHeldRows(held[i]);
    }
    if (stored && pending_->isNew) {
        records_.insert(recNo_, stored->first, stored->second);
    } else if (stored) {
        records_.replace(recNo_, stored->first, stored->second);
    }
}

std::vector<int> TCustomADODataSet::GivenColumns(const std::vector<bool>& given) {
    std::vector<int> columns;
    for (std::size_t c = 0; c < given.size(); ++c) {
        if (given[c]) {
            columns.push_back(static_cast<int>(c));
        }
    }
    return columns;
}

std::vector<int> TCustomADODataSet::PendingRow::ChangedColumns() const {
    std::vector<int> columns;
    for (std::size_t c = 0; c < values.size(); ++c) {
        if (values[c] != original[c]) {
            columns.push_back(static_cast<int>(c));
        }
    }
    return columns;
}

void TCustomADODataSet::Cancel() {
    if (state_ != dsEdit && state_ != dsInsert) {
        return;
    }
    DropDetailRows();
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
    ShowFirstRowArrived();
    Notify(TDataEvent::CheckBrowseMode);
    CheckCanModify();
    if (!records_.isHeld(recNo_)) {  // a held row was never stored
        const RowRef row = records_.refAt(recNo_);
        Engine().deleteRow(Target(), records_.store().rowId(row), records_.store().values(row));
    }
    if (state_ == dsEdit) {
        DropDetailRows();  // held for the row that is gone
    }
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
