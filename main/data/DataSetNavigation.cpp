// Moving through a data set's rows, settling the pending row, and finding a row by value.
#include "data/MasterLink.h"
#include "data/TCustomADODataSet.h"

void TCustomADODataSet::MoveToRow(int position) {
    const int count = RecordCount();
    const int target = count == 0 ? -1 : std::clamp(position, 0, count - 1);
    const bool moved = target != recNo_;
    recNo_ = target;
    bof_ = target <= 0;
    eof_ = count == 0 || target == count - 1;
    if (moved) {
        Notify(TDataEvent::DataSetScroll);
    }
}

void TCustomADODataSet::CheckBrowseMode() {
    CheckActive();
    Notify(TDataEvent::CheckBrowseMode);  // details settle first
    if (state_ == dsEdit || state_ == dsInsert) {
        Notify(TDataEvent::UpdateRecord);  // controls hand over what was typed
        if (Modified()) {
            Post();
        } else {
            Cancel();
        }
    }
}

void TCustomADODataSet::First() {
    CheckBrowseMode();
    MoveToRow(0);
    bof_ = true;
}

void TCustomADODataSet::Last() {
    CheckBrowseMode();
    MoveToRow(RecordCount() - 1);
    eof_ = true;
}

void TCustomADODataSet::Next() {
    CheckBrowseMode();
    if (recNo_ >= RecordCount() - 1) {
        eof_ = true;
        return;
    }
    MoveToRow(recNo_ + 1);
    eof_ = false;
}

void TCustomADODataSet::Prior() {
    CheckBrowseMode();
    if (recNo_ <= 0) {
        bof_ = true;
        return;
    }
    MoveToRow(recNo_ - 1);
    bof_ = false;
}

void TCustomADODataSet::MoveTo(int position) {
    if (position == recNo_ && (state_ == dsEdit || state_ == dsInsert)) {
        return;  // a click on the row being edited keeps editing it
    }
    const int newRow = state_ == dsInsert ? recNo_ : -1;
    const int shown = RecordCount();
    CheckBrowseMode();
    if (newRow >= 0 && position > newRow && RecordCount() < shown) {
        --position;  // the dropped new row no longer stands above the clicked row
    }
    MoveToRow(position);
}

bool TCustomADODataSet::Locate(const QString& keyField, const QString& value, int options) {
    CheckBrowseMode();
    const TField& field = FieldByName(keyField);
    const Qt::CaseSensitivity sensitivity =
        options & loCaseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (int position = 0; position < RecordCount(); ++position) {
        const QString text = field.TextOf(ValueAt(position, field.Index()));
        const bool match = options & loPartialKey ? text.startsWith(value, sensitivity)
                                                  : text.compare(value, sensitivity) == 0;
        if (match) {
            MoveToRow(position);
            return true;
        }
    }
    return false;
}
