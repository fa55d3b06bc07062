#include "data/RecordSet.h"

#include <algorithm>

std::optional<std::string> LinkKey(const std::vector<Value>& values) {
    std::string key;
    for (const Value& v : values) {
        if (IsNull(v)) {
            return std::nullopt;
        }
        key += ValueToText(v).toStdString();
        key += '\x1f';
    }
    return key;
}

RecordSet::RecordSet(FetchResult fetched)
    : columns_(std::move(fetched.columns)),
      table_(std::move(fetched.table)),
      rest_(std::move(fetched.rest)) {
    if (fetched.readBefore) {
        rows_ = std::move(fetched.readBefore);
    } else {
        auto rows = std::make_shared<RowStore>(std::move(fetched.rows));
        own_ = rows.get();
        rows_ = std::move(rows);
    }
    if (rest_) {
        rest_->attach(own_);  // the store's place for good
    }
    showNewRows();
}

// Reads up to `rows` more rows (waiting for them, or only those ready) and shows them; false
// once every row is read. Rows may also have arrived in the store meanwhile. Until the last row
// is read no row is added or removed any other way, so the new rows of the store are exactly
// the ones to show.
bool RecordSet::readMore(std::size_t rows, bool wait) const {
    if (!rest_) {
        return false;
    }
    bool more = false;
    try {
        more = wait ? rest_->read(rows) : rest_->readReady(rows);
    } catch (...) {
        showNewRows();  // the rows read before the failure are shown all the same
        throw;
    }
    showNewRows();
    if (!more) {
        own_->shrink();
        const std::unique_ptr<RowCursor> done = std::move(rest_);
        if (done->share(rows_)) {
            own_ = nullptr;  // kept for later opens: a change copies it first
        }
    }
    return more;
}

RowStore& RecordSet::own() {
    if (!own_) {
        auto copy = std::make_shared<RowStore>(*rows_);
        own_ = copy.get();
        rows_ = std::move(copy);
    }
    return *own_;
}

void RecordSet::showNewRows() const {
    if (inStoreOrder_) {
        storeRows_ = static_cast<int>(rows_->size());
        return;
    }
    all_.reserve(rows_->size());
    for (auto r = static_cast<RowRef>(all_.size()); r < rows_->size(); ++r) {
        all_.push_back(r);
    }
}

void RecordSet::readAll() const {
    while (readMore(4096, true)) {
    }
}

bool RecordSet::readFor(std::chrono::microseconds budget) {
    const auto until = std::chrono::steady_clock::now() + budget;
    while (!complete()) {
        const std::size_t before = rows_->size();
        readMore(256, false);
        if (rows_->size() == before || std::chrono::steady_clock::now() >= until) {
            break;  // nothing ready yet, or the slice is used up
        }
    }
    return !complete();
}

bool RecordSet::has(int position) const {
    if (position < 0) {
        return false;
    }
    while (position >= countRead() && !complete()) {
        readMore(static_cast<std::size_t>(position - countRead()) + 1, true);
    }
    return position < countRead();
}

int RecordSet::countRead() const {
    return filter_ ? static_cast<int>(filter_->rows.size()) : allCount();
}

void RecordSet::ownOrder() {
    if (inStoreOrder_) {
        all_.resize(static_cast<std::size_t>(storeRows_));
        for (RowRef r = 0; r < all_.size(); ++r) {
            all_[r] = r;
        }
        inStoreOrder_ = false;
    }
}

int RecordSet::count() const {
    readAll();
    return countRead();
}

RowRef RecordSet::refAt(int position) const {
    has(position);
    return filter_ ? filter_->rows[position] : allRef(position);
}

std::optional<std::string> RecordSet::keyOf(RowRef row, const std::vector<int>& columns) const {
    std::vector<Value> values;
    values.reserve(columns.size());
    for (int c : columns) {
        values.push_back(store().value(row, c));
    }
    return LinkKey(values);
}

const RecordSet::Index& RecordSet::indexFor(const std::vector<int>& columns) {
    if (!index_ || indexColumns_ != columns) {
        Index index;
        const std::vector<bool> held = heldMarks();
        for (int position = 0; position < allCount(); ++position) {
            const RowRef row = allRef(position);
            if (!held.empty() && held[row]) {
                continue;
            }
            if (auto key = keyOf(row, columns)) {
                index[*key].push_back(row);
            }
        }
        index_ = std::move(index);
        indexColumns_ = columns;
    }
    return *index_;
}

bool RecordSet::filter(const std::vector<int>& linkColumns, const std::vector<Value>& key) {
    readAll();
    std::optional<std::string> wanted = LinkKey(key);
    // A missing value equals nothing, not even another missing value: such a filter is
    // applied anew every time, so rows shown under one master never linger under the next.
    if (filter_ && wanted && filter_->columns == linkColumns && filter_->key == wanted) {
        return false;
    }
    Filter next{linkColumns, wanted, {}};
    if (wanted) {
        const Index& index = indexFor(linkColumns);
        if (auto it = index.find(*wanted); it != index.end()) {
            next.rows = it->second;
        }
    }
    if (!held_.empty()) {
        // Rows typed for the master row show under any key, each in its place among the rows.
        std::vector<bool> shown = heldMarks();
        for (RowRef row : next.rows) {
            shown[row] = true;
        }
        next.rows.clear();
        for (int position = 0; position < allCount(); ++position) {
            if (shown[allRef(position)]) {
                next.rows.push_back(allRef(position));
            }
        }
    }
    filter_ = std::move(next);
    return true;
}

void RecordSet::clearFilter() {
    filter_.reset();
}

int RecordSet::allPositionOf(RowRef row) const {
    if (inStoreOrder_) {
        return static_cast<int>(row);
    }
    return static_cast<int>(std::find(all_.begin(), all_.end(), row) - all_.begin());
}

std::pair<RowRef, std::optional<RowRef>> RecordSet::add(int position, std::int64_t rowId,
                                                        const std::vector<Value>& values) {
    readAll();
    ownOrder();
    const bool atEnd = position >= countRead();
    const std::optional<RowRef> before = atEnd ? std::nullopt : std::optional(refAt(position));
    const RowRef row = own().add(rowId, values);
    all_.insert(before ? all_.begin() + allPositionOf(*before) : all_.end(), row);
    if (filter_) {
        filter_->rows.insert(filter_->rows.begin() + position, row);
    }
    return {row, before};
}

void RecordSet::insert(int position, std::int64_t rowId, const std::vector<Value>& values) {
    const auto [row, before] = add(position, rowId, values);
    indexInsert(row, before);
}

void RecordSet::replace(int position, std::int64_t rowId, const std::vector<Value>& values) {
    readAll();
    const RowRef row = refAt(position);
    const bool keyKept =
        !index_ || rowIsHeld(row) || keyOf(row, indexColumns_) == LinkKey(pick(values));
    own().replace(row, rowId, values);
    if (!keyKept) {
        index_.reset();
    }
}

void RecordSet::remove(int position) {
    readAll();
    ownOrder();
    const RowRef row = refAt(position);
    if (auto held = findHeld(row); held != held_.end()) {
        held_.erase(held);
    } else if (index_) {
        if (auto key = keyOf(row, indexColumns_)) {
            std::vector<RowRef>& bucket = (*index_)[*key];
            bucket.erase(std::find(bucket.begin(), bucket.end(), row));
        }
    }
    if (filter_) {
        filter_->rows.erase(filter_->rows.begin() + position);
    }
    all_.erase(all_.begin() + allPositionOf(row));
}

std::vector<Value> RecordSet::pick(const std::vector<Value>& values) const {
    std::vector<Value> linked;
    for (int c : indexColumns_) {
        linked.push_back(values[c]);
    }
    return linked;
}

// Keeps the index in step with a new row, in the rows' order, without rebuilding it.
void RecordSet::indexInsert(RowRef row, std::optional<RowRef> before) {
    if (!index_) {
        return;
    }
    const std::optional<std::string> key = keyOf(row, indexColumns_);
    if (!key) {
        return;
    }
    std::vector<RowRef>& bucket = (*index_)[*key];
    if (!before) {
        bucket.push_back(row);
        return;
    }
    const auto at = std::find(bucket.begin(), bucket.end(), *before);
    if (at != bucket.end()) {
        bucket.insert(at, row);
    } else {
        index_.reset();  // its place among rows of other keys is unknown: rebuild when needed
    }
}

void RecordSet::reread(const std::function<std::optional<std::vector<Value>>(std::int64_t)>& read) {
    readAll();
    ownOrder();
    std::vector<RowRef> kept;
    std::vector<bool> gone(rows_->size());
    const std::vector<bool> held = heldMarks();
    for (RowRef row : all_) {
        const std::int64_t rowId = rows_->rowId(row);
        if (!held.empty() && held[row]) {
            kept.push_back(row);
        } else if (std::optional<std::vector<Value>> values = read(rowId)) {
            own().replace(row, rowId, *values);
            kept.push_back(row);
        } else {
            gone[row] = true;
        }
    }
    all_ = std::move(kept);
    if (filter_) {
        std::erase_if(filter_->rows, [&gone](RowRef row) { return gone[row]; });
    }
    index_.reset();
}

// --- rows typed for a master row not stored yet ---------------------------------------------

std::vector<RecordSet::Held>::iterator RecordSet::findHeld(RowRef row) {
    return std::find_if(held_.begin(), held_.end(), [row](const Held& h) { return h.row == row; });
}

bool RecordSet::rowIsHeld(RowRef row) const {
    return !held_.empty() &&
           std::any_of(held_.begin(), held_.end(), [row](const Held& h) { return h.row == row; });
}

// Empty while no row is held.
std::vector<bool> RecordSet::heldMarks() const {
    std::vector<bool> marks(held_.empty() ? 0 : rows_->size());
    for (const Held& held : held_) {
        marks[held.row] = true;
    }
    return marks;
}

// In the rows' order (the order shown), which Insert may have made differ from the order they
// were typed in.
std::vector<RecordSet::Held> RecordSet::heldInOrder() const {
    std::vector<Held> ordered;
    const std::vector<bool> marks = heldMarks();
    for (int position = 0; position < allCount() && ordered.size() < held_.size(); ++position) {
        const RowRef row = allRef(position);
        if (!marks.empty() && marks[row]) {
            ordered.push_back(*std::find_if(held_.begin(), held_.end(),
                                            [row](const Held& h) { return h.row == row; }));
        }
    }
    return ordered;
}

void RecordSet::hold(int position, const std::vector<Value>& values, std::vector<bool> given,
                     WriteKey key) {
    const RowRef row = add(position, 0, values).first;  // no id until it is stored
    held_.push_back({row, std::move(given), key});
}

bool RecordSet::isHeld(int position) const {
    return has(position) && rowIsHeld(refAt(position));
}

void RecordSet::changeHeld(int position, const std::vector<Value>& values,
                           const std::vector<int>& given) {
    const RowRef row = refAt(position);
    own().replace(row, 0, values);
    std::vector<bool>& held = findHeld(row)->given;
    for (int c : given) {
        held[c] = true;
    }
}

std::vector<RecordSet::HeldRow> RecordSet::heldRows() const {
    std::vector<HeldRow> rows;
    for (const Held& held : heldInOrder()) {
        rows.push_back({store().values(held.row), held.given, held.key});
    }
    return rows;
}

void RecordSet::setHeldColumns(const std::vector<int>& columns, const std::vector<Value>& values) {
    for (const Held& held : held_) {
        std::vector<Value> row = store().values(held.row);
        for (std::size_t i = 0; i < columns.size(); ++i) {
            row[columns[i]] = values[i];
        }
        own().replace(held.row, 0, row);
    }
}

// The kept rows carry the key of the filter in force, whose rows, in the rows' order, are now
// exactly the stored rows of that key.
void RecordSet::keepHeld(const std::vector<std::pair<std::int64_t, std::vector<Value>>>& stored) {
    const std::vector<Held> ordered = heldInOrder();
    bool filterKey = filter_ && filter_->key && filter_->columns == indexColumns_;
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        own().replace(ordered[i].row, stored[i].first, stored[i].second);
        filterKey = filterKey && keyOf(ordered[i].row, indexColumns_) == filter_->key;
    }
    held_.clear();
    if (!index_) {
        return;
    }
    if (filterKey) {
        (*index_)[*filter_->key] = filter_->rows;
    } else {
        index_.reset();
    }
}

void RecordSet::dropHeld() {
    if (held_.empty()) {
        return;
    }
    const std::vector<Held> dropped = std::move(held_);
    held_.clear();
    const auto isDropped = [&dropped](RowRef row) {
        return std::any_of(dropped.begin(), dropped.end(),
                           [row](const Held& h) { return h.row == row; });
    };
    std::erase_if(all_, isDropped);
    if (filter_) {
        std::erase_if(filter_->rows, isDropped);
    }
}
