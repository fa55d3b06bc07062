// Moving through a data set's rows, settling the pending row, and finding a row by value.
#include <algorithm>

#include "data/MasterLink.h"
#include "data/TCustomADODataSet.h"

void TCustomADODataSet::MoveToRow(int position) {
    const bool empty = !HasRecord(0);
    const int target = empty                 ? -1
                       : position <= 0       ? 0
                       : HasRecord(position) ? position
                                             : RecordCount() - 1;
    const bool moved = target != recNo_;
    recNo_ = target;
    if (empty) {
        bof_ = eof_ = true;
    }
    if (moved) {
        Notify(TDataEvent::DataSetScroll);
    }
}

void TCustomADODataSet::CheckBrowseMode() {
    CheckActive();
    Notify(TDataEvent::CheckBrowseMode);  // details settle first
    if (state_ == dsEdit || state_ == dsInsert) {
        Notify(TDataEvent::UpdateRecord);  // controls hand over what was typed
        // Detail rows held for the row count as a change of it: they are written with it.
        const auto holding = [](const TCustomADODataSet* d) { return d->HoldsRows(); };
        if (Modified() || std::ranges::any_of(Details(), holding)) {
            Post();
        } else {
            Cancel();
        }
    }
}

// Bof and Eof follow the classic rule: they become true when a move runs into an end, or when
// there are no rows; a row that merely lands first or last leaves them false.
void TCustomADODataSet::Resync() {
    bof_ = eof_ = !HasRecord(0);
}

void TCustomADODataSet::MoveToFirst() {
    bof_ = true;
    eof_ = !HasRecord(0);
    MoveToRow(0);
}

void TCustomADODataSet::First() {
    CheckBrowseMode();
    MoveToFirst();
}

void TCustomADODataSet::Last() {
    CheckBrowseMode();
    bof_ = RecordCount() == 0;
    eof_ = true;
    MoveToRow(RecordCount() - 1);
}

void TCustomADODataSet::Next() {
    CheckBrowseMode();
    if (eof_) {
        return;
    }
    bof_ = false;
    if (!HasRecord(recNo_ + 1)) {
        eof_ = true;
        return;
    }
    MoveToRow(recNo_ + 1);
}

void TCustomADODataSet::Prior() {
    CheckBrowseMode();
    if (bof_) {
        return;
    }
    eof_ = false;
    if (recNo_ <= 0) {
        bof_ = true;
        return;
    }
    MoveToRow(recNo_ - 1);
}

void TCustomADODataSet::MoveTo(int position) {
    if (position == recNo_ && (state_ == dsEdit || state_ == dsInsert)) {
        return;  // a click on the row being edited keeps editing it
    }
    const int newRow = state_ == dsInsert ? recNo_ : -1;
    const int shown = newRow >= 0 ? RecordCount() : 0;
    CheckBrowseMode();
    if (newRow >= 0 && position > newRow && RecordCount() < shown) {
        --position;  // the dropped new row no longer stands above the clicked row
    }
    if (position != recNo_) {
        Resync();
        MoveToRow(position);
    }
}

bool TCustomADODataSet::Locate(const QString& keyField, const QString& value, int options) {
    CheckBrowseMode();
    const TField& field = FieldByName(keyField);
    const Qt::CaseSensitivity sensitivity =
        options & loCaseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (int position = 0; HasRecord(position); ++position) {
        const QString text = field.TextOf(ValueAt(position, field.Index()));
        const bool match = options & loPartialKey ? text.startsWith(value, sensitivity)
                                                  : text.compare(value, sensitivity) == 0;
        if (match) {
            Resync();
            MoveToRow(position);
            return true;
        }
    }
    return false;
}
