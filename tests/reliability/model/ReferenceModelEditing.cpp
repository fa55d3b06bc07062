// The reference model's changes: new rows, edits, typing, posting, cancelling, deleting,
// re-reading, and the stored rows they write to.
#include <algorithm>

#include "model/ModelInternals.h"
#include "model/ReferenceModel.h"

namespace model {

using namespace internal;

void ReferenceModel::BeginNewRow(DataSet& d, int position, bool appended) {
    const std::size_t columns = ModelColumns(d.target).size();
    d.pending = Pending{
        Cells(columns), Cells(columns), std::vector<bool>(columns), false, true, appended, {}};
    d.recNo = position;
    if (d.target == Target::Lines && Set(Target::Header).active) {
        const Cells key = CurrentCells(Set(Target::Header));
        for (int c = 0; c < kLinkColumns; ++c) {
            d.pending->values[c] = key[c];
            d.pending->given[c] = true;
        }
        d.pending->linkFilled = Cells(key.begin(), key.begin() + kLinkColumns);
    }
    d.state = kInsert;
    Changed(d);
}

void ReferenceModel::Edit(DataSet& d) {
    if (!d.active) {
        Fail(d, "Cannot perform this operation on a closed dataset");
    }
    if (d.state == kEdit || d.state == kInsert) {
        return;
    }
    if (RecordCount(d) == 0) {
        Settle(d);
        BeginNewRow(d, std::max(d.recNo, 0), false);
        return;
    }
    Settle(d);
    const Cells cells = CurrentCells(d);
    d.pending = Pending{cells, cells, std::vector<bool>(cells.size()), false, false, false, {}};
    d.state = kEdit;
}

void ReferenceModel::SetText(DataSet& d, int column, const QString& text) {
    if (!d.active) {
        Fail(d, QStringLiteral("Field '%1' not found").arg(ModelColumns(d.target)[column]));
    }
    if (text == Text(CurrentCells(d)[column])) {
        return;  // the text it shows already
    }
    Cell value = text.isEmpty() ? std::nullopt : Cell(text);
    if (value && IsIntegerColumn(d.target, column)) {
        bool ok = false;
        const qlonglong number = text.trimmed().toLongLong(&ok);
        if (!ok) {
            throw ModelError{QStringLiteral("'%1' is not a valid integer value").arg(text)};
        }
        value = QString::number(number);
    }
    if (d.state != kEdit && d.state != kInsert) {
        Fail(d, "Dataset not in edit or insert mode");
    }
    if (d.pending->values[column] == value) {
        return;
    }
    d.pending->values[column] = value;
    d.pending->given[column] = true;
    d.pending->modified = true;
    if (d.target == Target::Header && column < kLinkColumns) {
        RefilterLines();
    }
}

void ReferenceModel::Post(DataSet& d) {
    if (d.state != kEdit && d.state != kInsert) {
        Fail(d, "Dataset not in edit or insert mode");
    }
    if (d.target == Target::Header) {
        SettleLines();  // lines are written before their header
    } else if (d.target == Target::Lines) {
        CheckLineNotUnderAnotherHeader(d);  // the other window's headers are no lines
    }
    d.pending->isNew ? PostNew(d) : PostChanged(d);
    d.pending.reset();
    d.state = kBrowse;
    Changed(d);
}

void ReferenceModel::PostNew(DataSet& d) {
    Cells cells(d.pending->values.size());
    for (std::size_t c = 0; c < cells.size(); ++c) {
        if (d.pending->given[c]) {
            cells[c] = d.pending->values[c];
        }
    }
    const std::int64_t rowId = NextRowId(d.table);  // drawn before the key is checked
    CheckUniqueHeader(d.table, rowId, cells);
    file_[d.table].push_back({rowId, cells});
    InsertStored(d, d.recNo, rowId, cells);
}

void ReferenceModel::PostChanged(DataSet& d) {
    if (d.pending->values == d.pending->original) {
        return;  // nothing to write
    }
    const std::int64_t rowId = RowById(d, VisibleIds(d)[d.recNo]).rowId;
    FileRow* stored = FileRowWith(d.table, rowId);
    if (!stored || stored->cells != d.pending->original) {
        throw ModelError{kRowChanged};
    }
    CheckUniqueHeader(d.table, rowId, d.pending->values);
    stored->cells = d.pending->values;
    const int id = VisibleIds(d)[d.recNo];
    std::find_if(d.all.begin(), d.all.end(), [id](const SnapRow& r) { return r.id == id; })->cells =
        d.pending->values;
}

void ReferenceModel::Cancel(DataSet& d) {
    if (d.state != kEdit && d.state != kInsert) {
        return;
    }
    const bool wasNew = d.pending->isNew;
    const bool appended = d.pending->appended;
    d.pending.reset();
    if (wasNew) {
        d.recNo = appended ? StoredCount(d) - 1 : std::min(d.recNo, StoredCount(d) - 1);
    }
    d.state = kBrowse;
    Changed(d);
}

void ReferenceModel::Delete(DataSet& d) {
    if (!d.active) {
        Fail(d, "Cannot perform this operation on a closed dataset");
    }
    if (d.state == kInsert) {
        Cancel(d);
        return;
    }
    if (RecordCount(d) == 0) {
        Fail(d, "Cannot perform this operation on an empty dataset");
    }
    if (d.target == Target::Header) {
        SettleLines();
    }
    const SnapRow& row = RowById(d, VisibleIds(d)[d.recNo]);
    FileRow* stored = FileRowWith(d.table, row.rowId);
    if (!stored || stored->cells != row.cells) {
        throw ModelError{kRowChanged};
    }
    const std::int64_t rowId = row.rowId;
    std::erase_if(file_[d.table], [rowId](const FileRow& r) { return r.rowId == rowId; });
    RemoveStored(d, d.recNo);
    d.pending.reset();
    d.recNo = std::min(d.recNo, StoredCount(d) - 1);
    d.state = kBrowse;
    Changed(d);
}

// Every fetched row takes the values the file holds now; rows gone from the file go.
void ReferenceModel::Refresh(DataSet& d) {
    Settle(d);
    std::vector<int> gone;
    for (SnapRow& row : d.all) {
        if (const FileRow* stored = FileRowWith(d.table, row.rowId)) {
            row.cells = stored->cells;
        } else {
            gone.push_back(row.id);
        }
    }
    for (int id : gone) {
        std::erase_if(d.all, [id](const SnapRow& r) { return r.id == id; });
        std::erase(d.shown, id);
    }
    MoveTo(d, d.recNo);
    Changed(d);
}

// --- the stored rows -----------------------------------------------------------------------

// The id the database gives the row it is asked to insert now.
std::int64_t ReferenceModel::NextRowId(int table) {
    if (rules_.numbering == RowNumbering::NeverReused) {
        return neverUsed_[table]++;
    }
    std::int64_t rowId = 1;
    for (const FileRow& row : file_[table]) {
        rowId = std::max(rowId, row.rowId + 1);
    }
    return rowId;
}

FileRow* ReferenceModel::FileRowWith(int table, std::int64_t rowId) {
    auto& rows = file_[table];
    auto it = std::find_if(rows.begin(), rows.end(),
                           [rowId](const FileRow& r) { return r.rowId == rowId; });
    return it == rows.end() ? nullptr : &*it;
}

// A header's customer number and quotation number, both given, are unique in the file.
void ReferenceModel::CheckUniqueHeader(int table, std::int64_t rowId, const Cells& cells) const {
    if (table != 0 || !LinkKey(cells)) {
        return;
    }
    for (const FileRow& row : file_[0]) {
        if (row.rowId != rowId && LinkKey(row.cells) == LinkKey(cells)) {
            throw ModelError{TakenHeaderKey(*cells[0], *cells[1]) + rules_.duplicateHeaderWords};
        }
    }
}

// A line written while its header is pending never takes the key of another stored header.
void ReferenceModel::CheckLineNotUnderAnotherHeader(const DataSet& lines) const {
    const DataSet& header = Set(Target::Header);
    if (!header.active || (header.state != kEdit && header.state != kInsert)) {
        return;
    }
    const Pending& line = *lines.pending;
    const Cells key(line.values.begin(), line.values.begin() + kLinkColumns);
    if (!LinkKey(key) ||
        (!line.isNew && std::equal(key.begin(), key.end(), line.original.begin()))) {
        return;
    }
    const std::int64_t own =
        header.pending->isNew ? 0 : RowById(header, VisibleIds(header)[header.recNo]).rowId;
    for (const FileRow& row : file_[0]) {
        if (row.rowId != own && LinkKey(row.cells) == LinkKey(key)) {
            throw ModelError{TakenHeaderKey(*key[0], *key[1])};
        }
    }
}

// A new line not yet written follows its header's key, unless its key columns were typed over.
void ReferenceModel::FollowHeaderKey(DataSet& lines, const Cells& key) {
    if (lines.state != kInsert || !lines.pending || lines.pending->linkFilled.empty()) {
        return;
    }
    for (int c = 0; c < kLinkColumns; ++c) {
        if (lines.pending->values[c] != lines.pending->linkFilled[c]) {
            return;
        }
    }
    for (int c = 0; c < kLinkColumns; ++c) {
        lines.pending->values[c] = key[c];
    }
    lines.pending->linkFilled = Cells(key.begin(), key.begin() + kLinkColumns);
}

}  // namespace model
