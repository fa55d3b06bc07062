// The reference model's changes: new rows, edits, typing, posting, cancelling, deleting,
// re-reading, and the stored rows they write to.
#include <algorithm>

#include "model/ModelInternals.h"
#include "model/ReferenceModel.h"

namespace model {

using namespace internal;

void ReferenceModel::BeginNewRow(DataSet& d, int position, bool appended) {
    const std::size_t columns = ModelColumns(d.target).size();
    d.pending = Pending{Cells(columns), Cells(columns), std::vector<bool>(columns), false, true,
                        appended,       false};
    d.recNo = position;
    if (d.target == Target::Lines && Set(Target::Header).active) {
        const Cells key = CurrentCells(Set(Target::Header));
        for (int c = 0; c < kLinkColumns; ++c) {
            d.pending->values[c] = key[c];
            d.pending->given[c] = true;
        }
        d.pending->linked = true;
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
    d.pending = Pending{cells, cells, std::vector<bool>(cells.size()), false, false, false, false};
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
        SettleLines();  // the lines typed for it are held for it now
    }
    const bool lineForPendingHeader =
        d.target == Target::Lines && d.pending->isNew && d.pending->linked && HeaderPending();
    if (lineForPendingHeader || (!d.pending->isNew && IsHeld(d, d.recNo))) {
        HoldLine(d);
    } else {
        WriteWithHeldLines(d);
    }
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
    InsertStored(d, d.recNo, SnapRow{0, rowId, cells, false, {}});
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
    if (d.target == Target::Header) {
        DropLinesTypedForHeader();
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
    if (!row.held) {  // a held line was never stored
        FileRow* stored = FileRowWith(d.table, row.rowId);
        if (!stored || stored->cells != row.cells) {
            throw ModelError{kRowChanged};
        }
        const std::int64_t rowId = row.rowId;
        std::erase_if(file_[d.table], [rowId](const FileRow& r) { return r.rowId == rowId; });
    }
    if (d.target == Target::Header && d.state == kEdit) {
        DropLinesTypedForHeader();  // held for the header that is gone
    }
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
        if (row.held) {
            continue;  // not in the file: kept as typed
        }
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

// --- lines and the pending header, one unit --------------------------------------------------

bool ReferenceModel::HeaderPending() const {
    const DataSet& header = Set(Target::Header);
    return header.active && (header.state == kEdit || header.state == kInsert);
}

// The header's key goes into a line whole; a line written without a pending header needs all of
// it.
void ReferenceModel::TakeHeaderKey(const DataSet& lines, Cells& cells,
                                   std::vector<bool>* given) const {
    const Cells key = CurrentCells(Set(Target::Header));
    for (int c = 0; c < kLinkColumns; ++c) {
        if (!key[c] && !HeaderPending()) {
            Fail(lines,
                 QStringLiteral("Field '%1' must have a value").arg(ModelColumns(lines.target)[c]));
        }
        cells[c] = key[c];
        if (given) {
            (*given)[c] = true;
        }
    }
}

// A new line typed for the pending header joins the snapshot unwritten; a held line changed
// again stays held.
void ReferenceModel::HoldLine(DataSet& lines) {
    Pending& line = *lines.pending;
    if (line.isNew) {
        TakeHeaderKey(lines, line.values, &line.given);
        InsertStored(lines, lines.recNo, SnapRow{0, 0, line.values, true, line.given});
        return;
    }
    const int id = VisibleIds(lines)[lines.recNo];
    SnapRow& row = *std::find_if(lines.all.begin(), lines.all.end(),
                                 [id](const SnapRow& r) { return r.id == id; });
    for (std::size_t c = 0; c < row.cells.size(); ++c) {
        row.given[c] = row.given[c] || line.values[c] != line.original[c];
    }
    row.cells = line.values;
}

// The held lines, in the snapshot's order, then the row itself, in one transaction: on a
// refusal the file is as it was (only the server's numbers once drawn stay drawn).
void ReferenceModel::WriteWithHeldLines(DataSet& d) {
    if (d.target == Target::Lines && d.pending->isNew && d.pending->linked &&
        Set(Target::Header).active) {
        TakeHeaderKey(d, d.pending->values, &d.pending->given);
    }
    DataSet& lines = Set(Target::Lines);
    const bool withLines = d.target == Target::Header && HoldsLines();
    if (withLines) {
        const Cells key = CurrentCells(d);
        for (int c = 0; c < kLinkColumns; ++c) {
            if (!key[c]) {
                Fail(d,
                     QStringLiteral("Field '%1' must have a value").arg(ModelColumns(d.target)[c]));
            }
        }
    }
    const auto before = file_;
    std::vector<std::pair<int, FileRow>> written;  // snapshot id, row as stored
    try {
        for (const SnapRow& row : withLines ? lines.all : std::vector<SnapRow>()) {
            if (!row.held) {
                continue;
            }
            Cells cells(row.cells.size());
            for (std::size_t c = 0; c < cells.size(); ++c) {
                if (row.given[c]) {
                    cells[c] = row.cells[c];
                }
            }
            TakeHeaderKey(lines, cells, nullptr);
            const FileRow stored{NextRowId(1), cells};
            file_[1].push_back(stored);
            written.emplace_back(row.id, stored);
        }
        d.pending->isNew ? PostNew(d) : PostChanged(d);
    } catch (const ModelError&) {
        file_ = before;
        throw;
    }
    for (const auto& [id, stored] : written) {
        SnapRow& row = *std::find_if(lines.all.begin(), lines.all.end(),
                                     [id](const SnapRow& r) { return r.id == id; });
        row = SnapRow{id, stored.rowId, stored.cells, false, {}};
    }
}

// The header's pending row is dropped: the lines typed for it go with it; a changed stored line
// is settled as a move settles it.
void ReferenceModel::DropLinesTypedForHeader() {
    DataSet& lines = Set(Target::Lines);
    if (!lines.active) {
        return;
    }
    if (lines.state == kInsert && lines.pending->linked && HeaderPending()) {
        Cancel(lines);
    }
    Settle(lines);
    if (HoldsLines()) {
        std::vector<int> dropped;
        for (const SnapRow& row : lines.all) {
            if (row.held) {
                dropped.push_back(row.id);
            }
        }
        for (int id : dropped) {
            std::erase_if(lines.all, [id](const SnapRow& r) { return r.id == id; });
            std::erase(lines.shown, id);
        }
        MoveTo(lines, 0);
    }
}

// A new line not yet written, and every held line, follow the pending header's key.
void ReferenceModel::FollowHeaderKey(DataSet& lines, const Cells& key) const {
    if (!HeaderPending()) {
        return;
    }
    const bool heldLineChanged = lines.state == kEdit && IsHeld(lines, lines.recNo);
    if ((lines.state == kInsert && lines.pending->linked) || heldLineChanged) {
        for (int c = 0; c < kLinkColumns; ++c) {
            lines.pending->values[c] = key[c];
            if (heldLineChanged) {
                lines.pending->original[c] = key[c];  // followed, not typed
            }
        }
    }
    for (SnapRow& row : lines.all) {
        if (row.held) {
            for (int c = 0; c < kLinkColumns; ++c) {
                row.cells[c] = key[c];
            }
        }
    }
}

}  // namespace model
