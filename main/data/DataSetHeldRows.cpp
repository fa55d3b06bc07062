// Detail rows typed for a master row that is not stored yet: held unwritten while it is
// pending, written with it in one transaction, or dropped with it (see TCustomADODataSet.h).
#include "data/MasterLink.h"
#include "data/TCustomADODataSet.h"

// --- the detail side -------------------------------------------------------------------------

bool TCustomADODataSet::MasterPending() const {
    const TCustomADODataSet* master = link_ ? link_->DataSet() : nullptr;
    return master && link_->Linked() && master->connection_ == connection_ &&
           (master->state_ == dsEdit || master->state_ == dsInsert);
}

// A new row typed for the pending master row, or a held row changed again.
bool TCustomADODataSet::KeepsPendingUnwritten() const {
    return pending_->isNew ? pending_->linked && MasterPending() : records_.isHeld(recNo_);
}

void TCustomADODataSet::HoldPending() {
    if (pending_->isNew) {
        TakeMasterKey(pending_->values, pending_->given);
        records_.readAll();
        FollowAppendedRow();
        records_.hold(recNo_, pending_->values, pending_->given, pending_->key);
        return;
    }
    records_.changeHeld(recNo_, pending_->values, pending_->ChangedColumns());
}

// A row of the master row's takes its key whole, whatever was typed over it; written, the key
// must be complete, or the row could never be seen under its master again.
void TCustomADODataSet::TakeMasterKey(std::vector<Value>& values, std::vector<bool>& given) const {
    const std::vector<int> columns = link_->DetailColumns();
    const std::vector<Value> key = link_->MasterValues();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (IsNull(key[i]) && !MasterPending()) {
            Fail(QStringLiteral("Field '%1' must have a value")
                     .arg(fields_[columns[i]]->FieldName()));
        }
        values[columns[i]] = key[i];
        given[columns[i]] = true;
    }
}

// The master row's key changed while it is typed: its rows follow it.
void TCustomADODataSet::FollowMasterKey(const std::vector<int>& columns,
                                        const std::vector<Value>& key) {
    if (!MasterPending()) {
        return;
    }
    const bool heldRowChanged = state_ == dsEdit && records_.isHeld(recNo_);
    if ((state_ == dsInsert && pending_->linked) || heldRowChanged) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            pending_->values[columns[i]] = key[i];
            if (heldRowChanged) {
                pending_->original[columns[i]] = key[i];  // followed, not typed
            }
        }
    }
    records_.setHeldColumns(columns, key);
}

// Inside the master's transaction, on the same connection; nothing in memory changes yet.
TCustomADODataSet::StoredRows TCustomADODataSet::WriteHeldRows() const {
    StoredRows stored;
    const RowTarget target = Target();
    for (RecordSet::HeldRow& row : records_.heldRows()) {
        TakeMasterKey(row.values, row.given);
        stored.push_back(Engine().insertRow(target, GivenColumns(row.given), row.values, row.key));
    }
    return stored;
}

void TCustomADODataSet::KeepHeldRows(const StoredRows& stored) {
    records_.keepHeld(stored);
    Notify(TDataEvent::DataSetChange);
}

// The master row is dropped: the rows typed for it go with it; a pending change to a stored
// row is settled as a move settles it.
void TCustomADODataSet::DropRowsTypedForMaster() {
    if (!Active()) {
        return;
    }
    if (state_ == dsInsert && pending_->linked && MasterPending()) {
        Cancel();
    }
    CheckBrowseMode();
    DropHeldRows();
}

void TCustomADODataSet::DropHeldRows() {
    if (Active() && records_.holdsRows()) {
        records_.dropHeld();
        MoveToFirst();
        Notify(TDataEvent::DataSetChange);
    }
}

void TCustomADODataSet::LeaveMaster() {
    if (MasterPending()) {
        DropRowsTypedForMaster();
    }
    DropHeldRows();
}

// --- the master side -------------------------------------------------------------------------

std::vector<TCustomADODataSet*> TCustomADODataSet::Details() const {
    std::vector<TCustomADODataSet*> details;
    for (const QPointer<TDataSource>& source : sources_) {
        for (TDataLink* link : source ? source->Links() : std::vector<TDataLink*>()) {
            if (auto* master = dynamic_cast<MasterLink*>(link)) {
                details.push_back(&master->Detail());
            }
        }
    }
    return details;
}

void TCustomADODataSet::DropDetailRows() {
    for (TCustomADODataSet* detail : Details()) {
        detail->DropRowsTypedForMaster();
    }
}
