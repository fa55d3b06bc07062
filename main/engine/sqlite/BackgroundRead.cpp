#include "engine/sqlite/BackgroundRead.h"

#include "engine/DatabaseError.h"
#include "engine/EngineMessages.h"
#include "engine/sqlite/SqliteCells.h"

namespace {

using Clock = std::chrono::steady_clock;

// The thread hands its rows over in chunks of this many, or of what it packed in this long,
// whichever comes first; and row by row while the program's thread waits for them. A chunk of
// ordinary rows fits a row store's first, small block. The thread rests while this many chunks
// wait, so rows are never held twice over for long, whatever keeps the program's thread busy.
constexpr std::size_t kChunkRows = 48;
constexpr auto kChunkTime = std::chrono::milliseconds(2);
constexpr std::size_t kMostChunksWaiting = 64;
// A wait for this many rows or more takes the statement over: packing straight into the data
// set's store beats handing chunks across.
constexpr std::size_t kTakeOverRows = 4096;

}  // namespace

BackgroundRead::BackgroundRead(const ReadFile& file, const QString& sql,
                               const Parameters& parameters, int first, int columns, bool shareable,
                               std::shared_ptr<FileReads> reads)
    : path_(file.path),
      fetch_{file.key, sql, parameters},
      shareable_(shareable),
      first_(first),
      columns_(columns),
      db_(OpenFile(file.path, file.flags)),
      reads_(std::move(reads)) {
    const QString& path = file.path;
    if (file.opened) {
        RequireSameFile(path, *file.opened);
    }
    logHeld_ = file.opened.has_value();
    sqlite3* raw = db_.get();
    sqlite3_stmt* statement = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(raw, text.constData(), static_cast<int>(text.size()), &statement,
                           nullptr) != SQLITE_OK) {
        FailOnFile(raw, path);
    }
    stmt_.reset(statement);
    if (BindParameters(statement, parameters) != SQLITE_OK) {
        FailOnFile(raw, path);
    }
    reads_->open.add(file.key, this);
    thread_ = std::thread([this] { run(); });
}

BackgroundRead::~BackgroundRead() {
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
        if (db_) {
            sqlite3_interrupt(db_.get());  // a step far from its next row ends now
        }
    }
    packed_.notify_all();
    thread_.join();
    reads_->open.remove(this);
}

void BackgroundRead::attach(RowStore* store) {
    store_ = store;
}

// --- the reading thread ----------------------------------------------------------------------

void BackgroundRead::run() {
    RowStore chunk(columns_);
    auto handedOver = Clock::now();
    int rc = SQLITE_ROW;  // not at the end yet
    bool versionRead = false;
    // Only while the program's connection holds the file's log is its index's header a version.
    const std::optional<LogIndexHeader> before =
        logHeld_ ? LogStateBeforeRead(db_.get()) : std::nullopt;
    while (!stop_ && !takeOver_) {
        rc = sqlite3_step(stmt_.get());
        if (rc != SQLITE_ROW) {
            break;
        }
        if (!versionRead) {
            const std::optional<FileVersion> version = ReadFileVersion(db_.get(), before);
            const std::lock_guard lock(mutex_);
            version_ = version;
            versionRead = true;
        }
        PackFetchedRow(chunk, stmt_.get(), first_);
        const auto now = Clock::now();
        if (chunk.size() >= kChunkRows || waiting_ || now - handedOver >= kChunkTime) {
            publish(chunk);
            handedOver = now;
        }
    }
    if (takeOver_ && !stop_ && rc == SQLITE_ROW) {
        const std::lock_guard lock(mutex_);
        if (chunk.size() > 0) {
            ready_.push_back(std::move(chunk));
        }
        handedOver_ = true;
        packed_.notify_all();
        return;
    }
    const std::optional<EDatabaseError> failure = stop_ ? std::nullopt : failureOf(rc);
    if (chunk.size() > 0) {
        publish(chunk);
    }
    end(failure);
}

std::optional<EDatabaseError> BackgroundRead::failureOf(int rc) const {
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) {
        return std::nullopt;
    }
    try {
        FailOnFile(db_.get(), path_);
    } catch (const EDatabaseError& error) {
        return error;
    }
}

void BackgroundRead::end(std::optional<EDatabaseError> failure) {
    const std::lock_guard lock(mutex_);
    stmt_.reset();
    db_.reset();  // the file's read lock goes with the connection
    failure_ = std::move(failure);
    done_ = true;
    packed_.notify_all();
}

void BackgroundRead::publish(RowStore& chunk) {
    {
        std::unique_lock lock(mutex_);
        packed_.wait(lock, [this] {
            return ready_.size() < kMostChunksWaiting || stop_ || takeOver_ || waiting_;
        });
        ready_.push_back(std::move(chunk));
    }
    chunk = RowStore(columns_);
    packed_.notify_all();
}

// --- the program's thread --------------------------------------------------------------------

std::size_t BackgroundRead::copyTaken(std::size_t rows) {
    std::size_t copied = 0;
    while (copied < rows && !taken_.empty()) {
        RowStore& front = taken_.front();
        for (; copied < rows && nextInFront_ < front.size(); ++copied) {
            store_->addPacked(front, nextInFront_++);
        }
        if (nextInFront_ == front.size()) {
            taken_.pop_front();
            nextInFront_ = 0;
        }
    }
    return copied;
}

bool BackgroundRead::take(std::size_t rows, Clock::time_point until) {
    std::size_t copied = copyTaken(rows);
    if (stepping_ && copied < rows && !finished_) {
        return stepHere(rows - copied);
    }
    while (!finished_ && copied < rows) {
        bool done = false;
        {
            std::unique_lock lock(mutex_);
            if (ready_.empty() && !done_ && Clock::now() < until) {
                waiting_ = true;
                packed_.wait_until(lock, until, [this] { return !ready_.empty() || done_; });
                waiting_ = false;
            }
            for (RowStore& chunk : ready_) {
                taken_.push_back(std::move(chunk));
            }
            ready_.clear();
            done = done_;
        }
        packed_.notify_all();  // a thread resting for room may go on
        const std::size_t more = copyTaken(rows - copied);
        copied += more;
        if (done && taken_.empty()) {
            finished_ = true;
        } else if (more == 0 && Clock::now() >= until) {
            break;
        }
    }
    if (finished_) {
        const std::lock_guard lock(mutex_);
        if (failure_) {
            throw *failure_;
        }
    }
    return !finished_;
}

bool BackgroundRead::read(std::size_t rows) {
    if (rows >= kTakeOverRows) {
        takeOver();
    }
    return take(rows, Clock::time_point::max());
}

void BackgroundRead::takeOver() {
    if (stepping_) {
        return;
    }
    std::unique_lock lock(mutex_);
    takeOver_ = true;
    packed_.notify_all();
    packed_.wait(lock, [this] { return handedOver_ || done_; });
    for (RowStore& chunk : ready_) {
        taken_.push_back(std::move(chunk));
    }
    ready_.clear();
    stepping_ = handedOver_;
}

bool BackgroundRead::stepHere(std::size_t rows) {
    for (std::size_t n = 0; n < rows; ++n) {
        const int rc = sqlite3_step(stmt_.get());
        if (rc == SQLITE_ROW) {
            PackFetchedRow(*store_, stmt_.get(), first_);
            continue;
        }
        const std::optional<EDatabaseError> failure = failureOf(rc);
        end(failure);
        finished_ = true;
        if (failure) {
            throw *failure;
        }
        return false;
    }
    return true;
}

bool BackgroundRead::readReady(std::size_t rows) {
    return take(rows, Clock::now());
}

bool BackgroundRead::readFirst(std::size_t rows, std::chrono::microseconds patience,
                               OpenWait wait) {
    if (wait == OpenWait::ForNothing) {
        return take(rows, Clock::now() + patience);
    }
    return read(1) && (rows <= 1 || take(rows - 1, Clock::now() + patience));
}

void BackgroundRead::finish() {
    try {
        while (read(kTakeOverRows)) {
        }
    } catch (const EDatabaseError&) {
        // kept: the data set hears of it at its next read
    }
}

// Only a read that came to its end without failing, its first row read by the thread, is kept.
bool BackgroundRead::share(const std::shared_ptr<const RowStore>& rows) {
    std::optional<FileVersion> version;
    {
        const std::lock_guard lock(mutex_);
        if (!shareable_ || !finished_ || failure_) {
            return false;
        }
        version = version_;
    }
    if (!version) {
        return false;
    }
    reads_->shared.keep(fetch_, *version, rows);
    return true;
}
