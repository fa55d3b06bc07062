/*
 * Works out in memory what three data sets and two tables should look like after each operation.
 * file_ stands for the stored tables; opening a set copies its table into a snapshot, and an
 * edited or new row waits in pending over it. Apply runs one operation and returns its outcome,
 * and Observe reads off the state to compare. Moves, new rows and Locate settle a pending row
 * first, and a header that changes position passes through RefilterLines, which picks the lines
 * for its key. Positions count visible rows, while ids name snapshot rows and are not the stored
 * row ids.
 */
#include "model/ReferenceModel.h"

#include <algorithm>
#include <utility>

#include "model/ModelInternals.h"

namespace model {

using namespace internal;

std::array<std::vector<FileRow>, 2> InitialRows() {
    return {{
        {{1, {C("S1"), C("Q1"), C("現金")}},
         {2, {C("S1"), C("Q2"), C("支票")}},
         {3, {C("S2"), C("Q1"), C(nullptr)}}},
        {{1, {C("S1"), C("Q1"), C("1"), C("彩盒"), C("A")}},
         {2, {C("S1"), C("Q1"), C("2"), C("外箱"), C("B")}},
         {3, {C("S1"), C("Q2"), C("1"), C("彩盒"), C("A")}},
         {4, {C("S2"), C("Q1"), C("1"), C(nullptr), C("A")}},
         {5, {C("S2"), C("Q2"), C("1"), C("外箱"), C("B")}}},
    }};
}

// The numbering decides the row id of the next new row: once header 3 of 1 to 3 is deleted,
// AfterHighestStored gives 3 again and NeverReused gives 4. The text starts with a semicolon
// because it continues a message.
EngineRules FileEngineRules() {
    return {RowNumbering::AfterHighestStored,
            QStringLiteral("; SQLite says: UNIQUE constraint failed: Quomaster.Cust_no, "
                           "Quomaster.quotation_number")};
}

EngineRules ServerEngineRules() {
    return {RowNumbering::NeverReused,
            QStringLiteral("; the server says: duplicate key value violates unique constraint "
                           "\"Quomaster_Cust_no_quotation_number_key\"")};
}

ReferenceModel::ReferenceModel(EngineRules rules) : rules_(std::move(rules)), file_(InitialRows()) {
    for (int table = 0; table < 2; ++table) {
        for (const FileRow& row : file_[table]) {
            // One above the highest row id in use: 4 for the headers and 6 for the lines.
            neverUsed_[table] = std::max(neverUsed_[table], row.rowId + 1);
        }
    }
    sets_[0].target = Target::Header;
    sets_[0].table = 0;
    sets_[1].target = Target::Lines;
    sets_[1].table = 1;
    sets_[2].target = Target::OtherHeader;
    sets_[2].table = 0;
}

void ReferenceModel::Fail(const DataSet& d, const QString& message) const {
    throw ModelError{DataSetName(d.target) + ": " + message};
}

// --- rows ----------------------------------------------------------------------------------

std::vector<int> ReferenceModel::VisibleIds(const DataSet& d) const {
    if (d.filtered) {
        return d.shown;
    }
    std::vector<int> ids;
    for (const SnapRow& row : d.all) {
        ids.push_back(row.id);
    }
    return ids;
}

// The id must belong to a row of d.all, and the reference lasts only until d.all changes.
const ReferenceModel::SnapRow& ReferenceModel::RowById(const DataSet& d, int id) const {
    return *std::find_if(d.all.begin(), d.all.end(), [id](const SnapRow& r) { return r.id == id; });
}

int ReferenceModel::RecordCount(const DataSet& d) const {
    return d.active ? StoredCount(d) + (d.pending && d.pending->isNew ? 1 : 0) : 0;
}

// A new row stands at its position; the stored rows after it move one down.
Cells ReferenceModel::RowAt(const DataSet& d, int position) const {
    if (d.pending && position == d.recNo) {
        return d.pending->values;
    }
    // With a new row at 1 among three stored rows, positions 0, 2 and 3 read stored rows 0, 1 and
    // 2. An edited row shifts nothing; it only covers its stored row.
    const bool afterNewRow = d.pending && d.pending->isNew && position > d.recNo;
    return RowById(d, VisibleIds(d)[afterNewRow ? position - 1 : position]).cells;
}

// Without a current row all cells are missing, so LinkKey gives no key.
Cells ReferenceModel::CurrentCells(const DataSet& d) const {
    return d.recNo < 0 ? Cells(ModelColumns(d.target).size()) : RowAt(d, d.recNo);
}

// A posted (or held) new row joins the snapshot before the row it stood before, or at the end.
void ReferenceModel::InsertStored(DataSet& d, int position, SnapRow row) {
    const std::vector<int> visible = VisibleIds(d);
    row.id = nextId_++;
    if (position < static_cast<int>(visible.size())) {
        const int before = visible[position];
        d.all.insert(std::find_if(d.all.begin(), d.all.end(),
                                  [before](const SnapRow& r) { return r.id == before; }),
                     row);
    } else {
        d.all.push_back(row);
    }
    if (d.filtered) {
        d.shown.insert(d.shown.begin() + position, row.id);
    }
}

bool ReferenceModel::IsHeld(const DataSet& d, int position) const {
    const std::vector<int> visible = VisibleIds(d);
    return position >= 0 && position < static_cast<int>(visible.size()) &&
           RowById(d, visible[position]).held;
}

// Looks at all fetched lines, not only at those shown.
bool ReferenceModel::HoldsLines() const {
    const DataSet& lines = Set(Target::Lines);
    return std::any_of(lines.all.begin(), lines.all.end(), [](const SnapRow& r) { return r.held; });
}

// The position is turned into an id first, since it counts visible rows and d.all may hold hidden
// ones in between.
void ReferenceModel::RemoveStored(DataSet& d, int position) {
    const int id = VisibleIds(d)[position];
    std::erase_if(d.all, [id](const SnapRow& r) { return r.id == id; });
    std::erase(d.shown, id);
}

// --- moves and the link --------------------------------------------------------------------

void ReferenceModel::MoveTo(DataSet& d, int position) {
    const int count = RecordCount(d);
    // With 3 rows, position 5 ends at 2 and -4 at 0; an empty set has no current row, which is -1.
    const int target = count == 0 ? -1 : std::clamp(position, 0, count - 1);
    const bool moved = target != d.recNo;
    d.recNo = target;
    if (moved && d.target == Target::Header) {
        RefilterLines();
    }
}

// Posts a changed pending row, drops an untouched one; the lines settle before their header.
void ReferenceModel::Settle(DataSet& d) {
    if (!d.active) {
        Fail(d, "Cannot perform this operation on a closed dataset");
    }
    if (d.target == Target::Header) {
        // Done first, so that HoldsLines below sees the lines as they stand after settling.
        SettleLines();
    }
    if (d.state == kEdit || d.state == kInsert) {
        // Lines held for the header count as a change of it.
        const bool changed = d.pending->modified || (d.target == Target::Header && HoldsLines());
        // A Post that fails throws out of here, so the move or new row that asked for settling
        // does not happen.
        changed ? Post(d) : Cancel(d);
    }
}

void ReferenceModel::SettleLines() {
    if (Set(Target::Lines).active) {
        Settle(Set(Target::Lines));
    }
}

// The lines show those of their fetched rows that carry the header's current key; nothing
// changes when the key is the one in force. A key with a missing value matches no line and is
// applied anew each time.
void ReferenceModel::RefilterLines() {
    DataSet& header = Set(Target::Header);
    DataSet& lines = Set(Target::Lines);
    if (!header.active || !lines.active) {
        return;
    }
    const std::optional<QString> key = LinkKey(CurrentCells(header));
    FollowHeaderKey(lines, CurrentCells(header));
    // A pending line settles before shown is rebuilt, as its position counts in the old list.
    Settle(lines);
    if (lines.filtered && key && lines.filterKey == key) {
        return;
    }
    lines.filtered = true;
    lines.filterKey = key;
    lines.shown.clear();
    for (const SnapRow& row : lines.all) {
        // A line typed for the header shows under any key.
        if (row.held || (key && LinkKey(row.cells) == key)) {
            lines.shown.push_back(row.id);
        }
    }
    MoveTo(lines, 0);
}

// Serves changes that leave recNo as it is, where MoveTo would not refilter.
void ReferenceModel::Changed(const DataSet& d) {
    if (d.target == Target::Header) {
        RefilterLines();
    }
}

// --- operations ----------------------------------------------------------------------------

void ReferenceModel::Open(DataSet& d) {
    if (d.active) {
        return;
    }
    d.all.clear();
    for (const FileRow& row : file_[d.table]) {
        d.all.push_back({nextId_++, row.rowId, row.cells, false, {}});
    }
    // These fields are set before RefilterLines runs, as it returns at once unless both sets are
    // active and reads the header's current row.
    d.active = true;
    d.filtered = false;
    d.pending.reset();
    d.state = kBrowse;
    d.recNo = d.all.empty() ? -1 : 0;
    if (d.target != Target::OtherHeader) {
        RefilterLines();  // the lines follow a header that opens, and filter as they open
    }
}

void ReferenceModel::Close(DataSet& d) {
    if (!d.active) {
        return;
    }
    if (d.target == Target::Header && (d.state == kEdit || d.state == kInsert)) {
        DropLinesTypedForHeader();
    }
    // A fresh set drops the snapshot and any pending row without posting it; target and table are
    // carried over, since they say which set this is and which table it reads.
    DataSet closed;
    closed.target = d.target;
    closed.table = d.table;
    d = std::move(closed);
    DataSet& lines = Set(Target::Lines);
    if (d.target == Target::Header && lines.active) {
        // Without their header the lines settle and show all their rows.
        Settle(lines);
        lines.filtered = false;
        MoveTo(lines, 0);
    }
}

// Searches the visible rows and compares text, where a missing value counts as empty: on the
// initial headers, pay_mode with an empty text finds position 2. Without a match the row that is
// current after settling stays current.
bool ReferenceModel::Locate(DataSet& d, int column, const QString& text) {
    Settle(d);
    for (int position = 0; position < RecordCount(d); ++position) {
        if (Text(RowAt(d, position)[column]) == text) {
            MoveTo(d, position);
            return true;
        }
    }
    return false;
}

// --- running and observing -----------------------------------------------------------------

QString ReferenceModel::Apply(const Op& op) {
    DataSet& d = Set(op.target);
    try {
        switch (op.kind) {
            case OpKind::Open:
                Open(d);
                break;
            case OpKind::Close:
                Close(d);
                break;
            case OpKind::First:
                Settle(d);
                MoveTo(d, 0);
                break;
            case OpKind::Prior:
                Settle(d);
                if (d.recNo > 0) {
                    MoveTo(d, d.recNo - 1);
                }
                break;
            case OpKind::Next:
                Settle(d);
                if (d.recNo < RecordCount(d) - 1) {
                    MoveTo(d, d.recNo + 1);
                }
                break;
            case OpKind::Last:
                Settle(d);
                MoveTo(d, RecordCount(d) - 1);
                break;
            case OpKind::Append:
                Settle(d);
                // StoredCount is read after settling, which may have added a row.
                BeginNewRow(d, StoredCount(d), true);
                break;
            case OpKind::Insert:
                Settle(d);
                // An empty set has recNo -1, so its first row goes in at 0.
                BeginNewRow(d, std::max(d.recNo, 0), false);
                break;
            case OpKind::Edit:
                Edit(d);
                break;
            case OpKind::SetText:
                SetText(d, op.column, op.text);
                break;
            case OpKind::Post:
                Post(d);
                break;
            case OpKind::Cancel:
                Cancel(d);
                break;
            case OpKind::Delete:
                Delete(d);
                break;
            case OpKind::Locate:
                return Locate(d, op.column, op.text) ? "found" : "not found";
            case OpKind::Refresh:
                Refresh(d);
                break;
            case OpKind::TypeLine:
                Settle(d);
                BeginNewRow(d, StoredCount(d), true);
                // Column 3 of the lines is name_number.
                SetText(d, 3, op.text);
                break;
        }
    } catch (const ModelError& e) {
        // What was changed before the error stays changed, so the order of steps within an
        // operation shows in the next observation.
        return e.message;
    }
    return {};
}

// A pending row appears with its unposted values, through RowAt, while stored holds only what is
// in file_. A missing value and an empty one both read as empty text. The outcome is left to the
// caller.
Observation ReferenceModel::Observe() const {
    Observation o;
    for (int t = 0; t < kTargets; ++t) {
        const DataSet& d = sets_[t];
        SetView& view = o.sets[t];
        view = {d.active, d.state, d.recNo, d.pending && d.pending->modified, {}};
        for (int position = 0; position < RecordCount(d); ++position) {
            view.rows.push_back(Texts(RowAt(d, position)));
        }
    }
    for (int table = 0; table < 2; ++table) {
        for (const FileRow& row : file_[table]) {
            o.stored[table].push_back(QStringList{QString::number(row.rowId)} + Texts(row.cells));
        }
    }
    return o;
}

}  // namespace model
