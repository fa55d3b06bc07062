#include "data/TCustomADODataSet.h"

#include "data/MasterLink.h"
#include "data/TADOConnection.h"
#include "engine/DatabaseError.h"

namespace {

// Rows an open reads at once: more than a grid shows, so the first screenful paints at once.
constexpr std::size_t kFirstRows = 200;
// How long one slice of reading keeps the program from other work: well under a frame.
constexpr std::chrono::microseconds kSlice{6000};
// How long reading on rests when no row was ready.
constexpr int kNothingReadyPause = 5;  // ms

}  // namespace

TCustomADODataSet::TCustomADODataSet(QObject* parent) : QObject(parent) {
    reader_.setInterval(0);  // runs whenever the event loop has nothing else to do
    connect(&reader_, &QTimer::timeout, this, &TCustomADODataSet::ReadSlice);
}

TCustomADODataSet::~TCustomADODataSet() = default;

void TCustomADODataSet::Fail(const QString& message) const {
    throw EDatabaseError(objectName() + ": " + message);
}

void TCustomADODataSet::CheckActive() const {
    if (!Active()) {
        Fail("Cannot perform this operation on a closed dataset");
    }
}

void TCustomADODataSet::CheckInactive() const {
    if (Active()) {
        Fail("Cannot perform this operation on an open dataset");
    }
}

void TCustomADODataSet::CheckCanModify() const {
    if (!CanModify()) {
        Fail("Cannot modify a read-only dataset");
    }
}

bool TCustomADODataSet::CanModify() const {
    return Active() && !readOnly_;
}

void TCustomADODataSet::SetConnection(TADOConnection* connection) {
    if (connection_ == connection) {
        return;
    }
    if (connection_) {
        disconnect(connection_, nullptr, this, nullptr);
    }
    connection_ = connection;
    if (connection_) {
        connect(connection_, &TADOConnection::closing, this, &TCustomADODataSet::Close);
    }
}

const DatabaseEngine& TCustomADODataSet::Engine() const {
    if (!connection_) {
        Fail("Missing Connection or ConnectionString");
    }
    return connection_->Engine();
}

void TCustomADODataSet::SetParameter(const QString& name, const Value& value) {
    for (auto& [key, held] : parameters_) {
        if (key == name) {
            held = value;
            return;
        }
    }
    parameters_.emplace_back(name, value);
}

// --- opening and closing -------------------------------------------------------------------

void TCustomADODataSet::Open() {
    if (Active()) {
        return;
    }
    const DatabaseEngine& engine = Engine();  // opens the connection when closed
    const bool waits = (executeOptions_ & eoAsyncFetchNonBlocking) == 0;
    RecordSet fetched(engine.open(CommandTextForOpen(), parameters_, kFirstRows,
                                  waits ? OpenWait::ForFirstRow : OpenWait::ForNothing));
    readOnly_ = engine.readOnly() || fetched.table().isEmpty();
    records_ = std::move(fetched);
    fields_.clear();
    for (int i = 0; i < static_cast<int>(records_.columns().size()); ++i) {
        fields_.push_back(std::make_unique<TField>(this, records_.columns()[i], i));
    }
    state_ = dsBrowse;
    const bool firstRow = waits ? records_.has(0) : records_.countRead() > 0;
    recNo_ = firstRow ? 0 : -1;  // listeners hear of it once, as the opening
    bof_ = true;
    eof_ = !firstRow;
    try {
        if (link_) {
            link_->Refilter();
        }
    } catch (...) {
        // A link that cannot be made leaves the data set closed, as it was.
        records_ = RecordSet();
        fields_.clear();
        state_ = dsInactive;
        recNo_ = -1;
        throw;
    }
    rowsTold_ = records_.countRead();
    if (!records_.complete()) {
        reader_.start(0);
    }
    Notify(TDataEvent::ActiveChange);
}

// A slice that fails stops reading: the failure is raised again by the next operation that
// needs the rows, as an error the clerk sees.
// Listeners hear of every row read since they last heard, also of rows that a search or a count
// read in between.
void TCustomADODataSet::ReadSlice() {
    const int before = records_.countRead();
    try {
        if (!records_.readFor(kSlice)) {
            reader_.stop();
        }
    } catch (const EDatabaseError&) {
        reader_.stop();
    }
    // No spinning while the rows are still being sought.
    reader_.setInterval(records_.countRead() != before ? 0 : kNothingReadyPause);
    if (records_.countRead() != rowsTold_) {
        rowsTold_ = records_.countRead();
        FollowAppendedRow();  // the rows came in above an appended row
        Notify(TDataEvent::RowsArrived);
        ShowFirstRowArrived();
    }
}

void TCustomADODataSet::FollowAppendedRow() const {
    if (pending_ && pending_->appended) {
        recNo_ = records_.countRead();
    }
}

void TCustomADODataSet::ShowFirstRowArrived() {
    if (recNo_ < 0 && !pending_ && records_.countRead() > 0) {
        recNo_ = 0;
        eof_ = false;
        Notify(TDataEvent::DataSetScroll);
    }
}

void TCustomADODataSet::Close() {
    if (!Active()) {
        return;
    }
    if (state_ == dsEdit || state_ == dsInsert) {
        DropDetailRows();  // typed for the row dropped here
    }
    reader_.stop();
    pending_.reset();  // a pending row is dropped unwritten
    records_ = RecordSet();
    fields_.clear();
    state_ = dsInactive;
    recNo_ = -1;
    bof_ = eof_ = true;
    Notify(TDataEvent::ActiveChange);
}

// --- fields --------------------------------------------------------------------------------

TField* TCustomADODataSet::FindField(const QString& name) const {
    for (const auto& field : fields_) {
        if (field->FieldName().compare(name, Qt::CaseInsensitive) == 0) {
            return field.get();
        }
    }
    return nullptr;
}

TField& TCustomADODataSet::FieldByName(const QString& name) const {
    TField* field = FindField(name);
    if (!field) {
        Fail(QStringLiteral("Field '%1' not found").arg(name));
    }
    return *field;
}

int TCustomADODataSet::RecordCount() const {
    if (!Active()) {
        return 0;
    }
    const int stored = records_.count();
    FollowAppendedRow();
    return stored + (pending_ && pending_->isNew ? 1 : 0);
}

int TCustomADODataSet::RecordsRead() const {
    return Active() ? records_.countRead() + (pending_ && pending_->isNew ? 1 : 0) : 0;
}

bool TCustomADODataSet::HasRecord(int position) const {
    if (!Active() || position < 0) {
        return false;
    }
    if (pending_ && pending_->isNew && position >= recNo_) {
        // No row stands after an appended one.
        return position == recNo_ || (!pending_->appended && records_.has(position - 1));
    }
    return records_.has(position);
}

Value TCustomADODataSet::ValueAt(int position, int field) const {
    if (pending_ && position == recNo_) {
        return pending_->values[field];
    }
    const bool afterNewRow = pending_ && pending_->isNew && position > recNo_;
    return records_.value(afterNewRow ? position - 1 : position, field);
}

Value TCustomADODataSet::CurrentValue(int field) const {
    return recNo_ < 0 ? Value() : ValueAt(recNo_, field);
}

// --- notifications -------------------------------------------------------------------------

void TCustomADODataSet::AttachSource(TDataSource* source) {
    sources_.emplace_back(source);
}

void TCustomADODataSet::DetachSource(TDataSource* source) {
    std::erase_if(sources_, [source](const QPointer<TDataSource>& s) { return s == source; });
}

void TCustomADODataSet::Notify(TDataEvent event, TField* field) {
    const auto sources = sources_;  // a listener may attach or detach while being told
    for (const QPointer<TDataSource>& source : sources) {
        if (source) {
            source->Notify(event, field);
        }
    }
}

void TCustomADODataSet::SetState(TDataSetState state) {
    if (state_ != state) {
        state_ = state;
        Notify(TDataEvent::StateChange);
    }
}

void TCustomADODataSet::SetMasterLink(std::unique_ptr<MasterLink> link) {
    link_ = std::move(link);
}

bool TCustomADODataSet::LeadsTo(const TCustomADODataSet* other) const {
    if (this == other) {
        return true;
    }
    const TCustomADODataSet* master = link_ ? link_->DataSet() : nullptr;
    return master && master->LeadsTo(other);
}
