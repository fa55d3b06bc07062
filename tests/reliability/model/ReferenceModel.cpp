#include "model/ReferenceModel.h"

#include <algorithm>

namespace model {

namespace {

constexpr int kInactive = 0, kBrowse = 1, kEdit = 2, kInsert = 3;  // as TDataSetState

const QString kRowChanged = QStringLiteral(
    "Row cannot be located for updating. Some values may have been changed since it was last "
    "read.");
const QString kDuplicateHeader =
    QStringLiteral("UNIQUE constraint failed: Quomaster.Cust_no, Quomaster.quotation_number");

struct ModelError {
    QString message;
};

QString Text(const Cell& cell) {
    return cell.value_or(QString());
}

QStringList Texts(const Cells& cells) {
    QStringList texts;
    for (const Cell& cell : cells) {
        texts << Text(cell);
    }
    return texts;
}

Cell C(const char* text) {
    return text ? Cell(QString::fromUtf8(text)) : std::nullopt;
}

// The link values of a row; nothing when one of them is missing.
std::optional<QString> LinkKey(const Cells& cells) {
    if (!cells[0] || !cells[1]) {
        return std::nullopt;
    }
    return *cells[0] + '\x1f' + *cells[1];
}

QString ViewDifference(const QString& name, const SetView& e, const SetView& a) {
    QStringList parts;
    if (e.active != a.active || e.state != a.state) {
        parts << QStringLiteral("state %1/%2, not %3/%4")
                     .arg(a.active)
                     .arg(a.state)
                     .arg(e.active)
                     .arg(e.state);
    }
    if (e.recNo != a.recNo) {
        parts << QStringLiteral("current row %1, not %2").arg(a.recNo).arg(e.recNo);
    }
    if (e.modified != a.modified) {
        parts << QStringLiteral("Modified %1, not %2").arg(a.modified).arg(e.modified);
    }
    if (e.rows != a.rows) {
        QStringList shownA, shownE;
        for (const QStringList& row : a.rows) {
            shownA << "[" + row.join(",") + "]";
        }
        for (const QStringList& row : e.rows) {
            shownE << "[" + row.join(",") + "]";
        }
        parts << "shows " + shownA.join(" ") + ", not " + shownE.join(" ");
    }
    return parts.isEmpty() ? QString() : name + ": " + parts.join("; ");
}

}  // namespace

QString Difference(const Observation& e, const Observation& a) {
    QStringList parts;
    if (e.outcome != a.outcome) {
        parts << QStringLiteral("outcome \"%1\", not \"%2\"").arg(a.outcome, e.outcome);
    }
    for (int t = 0; t < kTargets; ++t) {
        const QString view =
            ViewDifference(DataSetName(static_cast<Target>(t)), e.sets[t], a.sets[t]);
        if (!view.isEmpty()) {
            parts << view;
        }
    }
    const char* const tables[] = {"file Quomaster", "file QuoDilate"};
    for (int table = 0; table < 2; ++table) {
        if (e.files[table] != a.files[table]) {
            QStringList rowsA, rowsE;
            for (const QStringList& row : a.files[table]) {
                rowsA << "[" + row.join(",") + "]";
            }
            for (const QStringList& row : e.files[table]) {
                rowsE << "[" + row.join(",") + "]";
            }
            parts << QString(tables[table]) + ": " + rowsA.join(" ") + ", not " + rowsE.join(" ");
        }
    }
    return parts.join("\n    ");
}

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

ReferenceModel::ReferenceModel() : file_(InitialRows()) {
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
    const bool afterNewRow = d.pending && d.pending->isNew && position > d.recNo;
    return RowById(d, VisibleIds(d)[afterNewRow ? position - 1 : position]).cells;
}

Cells ReferenceModel::CurrentCells(const DataSet& d) const {
    return d.recNo < 0 ? Cells(ModelColumns(d.target).size()) : RowAt(d, d.recNo);
}

// A posted new row joins the snapshot before the row it stood before, or at the end.
void ReferenceModel::InsertStored(DataSet& d, int position, std::int64_t rowId,
                                  const Cells& cells) {
    const std::vector<int> visible = VisibleIds(d);
    const SnapRow row{nextId_++, rowId, cells};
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

void ReferenceModel::RemoveStored(DataSet& d, int position) {
    const int id = VisibleIds(d)[position];
    std::erase_if(d.all, [id](const SnapRow& r) { return r.id == id; });
    std::erase(d.shown, id);
}

// --- moves and the link --------------------------------------------------------------------

void ReferenceModel::MoveTo(DataSet& d, int position) {
    const int count = RecordCount(d);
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
        SettleLines();
    }
    if (d.state == kEdit || d.state == kInsert) {
        d.pending->modified ? Post(d) : Cancel(d);
    }
}

void ReferenceModel::SettleLines() {
    if (Set(Target::Lines).active) {
        Settle(Set(Target::Lines));
    }
}

// The lines show those of their fetched rows that carry the header's current key; nothing
// changes when the key is the one in force.
void ReferenceModel::RefilterLines() {
    DataSet& header = Set(Target::Header);
    DataSet& lines = Set(Target::Lines);
    if (!header.active || !lines.active) {
        return;
    }
    const std::optional<QString> key = LinkKey(CurrentCells(header));
    Settle(lines);
    if (lines.filtered && lines.filterKey == key) {
        return;
    }
    lines.filtered = true;
    lines.filterKey = key;
    lines.shown.clear();
    for (const SnapRow& row : lines.all) {
        if (key && LinkKey(row.cells) == key) {
            lines.shown.push_back(row.id);
        }
    }
    MoveTo(lines, 0);
}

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
        d.all.push_back({nextId_++, row.rowId, row.cells});
    }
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
    d = DataSet{d.target, d.table};
    DataSet& lines = Set(Target::Lines);
    if (d.target == Target::Header && lines.active) {
        // Without their header the lines settle and show all their rows.
        Settle(lines);
        lines.filtered = false;
        MoveTo(lines, 0);
    }
}

void ReferenceModel::BeginNewRow(DataSet& d, int position, bool appended) {
    const std::size_t columns = ModelColumns(d.target).size();
    d.pending =
        Pending{Cells(columns), Cells(columns), std::vector<bool>(columns), false, true, appended};
    d.recNo = position;
    if (d.target == Target::Lines && Set(Target::Header).active) {
        const Cells key = CurrentCells(Set(Target::Header));
        for (int c = 0; c < kLinkColumns; ++c) {
            d.pending->values[c] = key[c];
            d.pending->given[c] = true;
        }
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
    d.pending = Pending{cells, cells, std::vector<bool>(cells.size()), false, false, false};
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
    std::int64_t rowId = 1;
    for (const FileRow& row : file_[d.table]) {
        rowId = std::max(rowId, row.rowId + 1);
    }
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

// --- the file ------------------------------------------------------------------------------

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
            throw ModelError{kDuplicateHeader};
        }
    }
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
                BeginNewRow(d, StoredCount(d), true);
                break;
            case OpKind::Insert:
                Settle(d);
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
        }
    } catch (const ModelError& e) {
        return e.message;
    }
    return {};
}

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
            o.files[table].push_back(QStringList{QString::number(row.rowId)} + Texts(row.cells));
        }
    }
    return o;
}

}  // namespace model
