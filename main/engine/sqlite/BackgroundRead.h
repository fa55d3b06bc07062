#pragma once
// The rest of a fetch from a SQLite file, stepped by a thread of its own on a connection of its
// own, so the program's thread never waits for a slow step (a search whose few matches lie far
// apart). The program's thread takes the rows as they are packed:
//
//   BackgroundRead read(file, sql, parameters, 1, columns);  // row ids in column 0
//   read.attach(&store);
//   read.readFirst(200, 5ms, OpenWait::ForFirstRow);  // the first row, and what else comes
//                                                     // within 5 ms
//   read.readReady(256);       // what is packed by now, without waiting
//   read.read(1000);           // waits for 1,000 rows or the end
//   read.read(100000);         // steps on by itself: the thread hands its statement over
//
// With a rollback journal the reading connection holds the file's read lock until its last row,
// so the read is listed in the program's OpenReads, which has it read to the end before any
// write of this process to the file; in write-ahead-log mode the read sees the file as it stood
// at its first step and holds no writer back. The file's version is noted under that lock, so that
// the whole fetch can be kept in its SharedReads for later opens of the same fetch. Destroying the
// read interrupts its statement and waits for its thread. A failed step ends the read: its message
// is raised when the rows before it are taken, and at every read after.

#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/DatabaseError.h"
#include "engine/Engine.h"
#include "engine/sqlite/FileReads.h"
#include "engine/sqlite/FileVersion.h"
#include "engine/sqlite/SqliteHandles.h"

// The file a read steps through: its path (for the read's connection and for messages), the
// name it is listed under in OpenReads however its path was spelled, how it is opened, and, for
// a file in write-ahead-log mode, which file the program's connection has open.
struct ReadFile {
    QString path;
    QString key;
    int flags;
    std::optional<FileIdentity> opened;
};

class BackgroundRead final : public RowCursor {
  public:
    // Opens the connection and prepares the statement on the calling thread, so that a text
    // that does not prepare fails here; then starts reading. A fetch whose rows follow from the
    // file alone is `shareable`.
    BackgroundRead(const ReadFile& file, const QString& sql, const Parameters& parameters,
                   int first, int columns, bool shareable, std::shared_ptr<FileReads> reads);
    ~BackgroundRead() override;
    BackgroundRead(const BackgroundRead&) = delete;
    BackgroundRead& operator=(const BackgroundRead&) = delete;

    void attach(RowStore* store) override;
    bool read(std::size_t rows) override;
    bool readReady(std::size_t rows) override;
    // The first rows: waiting for the first (ForFirstRow), then for the rest of `rows` for as
    // long as `patience`; or (ForNothing) for any of them only that long.
    bool readFirst(std::size_t rows, std::chrono::microseconds patience, OpenWait wait);
    void finish();  // reads every row left; a failure is kept for the next read
    bool share(const std::shared_ptr<const RowStore>& rows) override;

  private:
    void run();
    void publish(RowStore& chunk);
    // Takes up to `rows` packed rows; with `wait`, waits for them until `until`.
    bool take(std::size_t rows, std::chrono::steady_clock::time_point until);
    std::size_t copyTaken(std::size_t rows);
    void takeOver();                  // the thread stops and leaves the statement here
    bool stepHere(std::size_t rows);  // steps the statement on this thread
    void end(std::optional<EDatabaseError> failure);  // lets go of the file
    // The message of a step that ended in `rc`: nothing for a row or the end.
    std::optional<EDatabaseError> failureOf(int rc) const;

    QString path_;
    FetchKey fetch_;
    bool shareable_;
    int first_;    // 1 when each row starts with its row id, else 0
    int columns_;  // cells of a row after the row id
    SqliteDb db_;
    SqliteStmt stmt_;
    RowStore* store_ = nullptr;
    std::shared_ptr<FileReads> reads_;  // where the read is listed and its rows kept

    // Shared with the thread, under mutex_.
    std::mutex mutex_;
    std::condition_variable packed_;
    std::deque<RowStore> ready_;
    bool done_ = false;
    std::optional<EDatabaseError> failure_;
    std::optional<FileVersion> version_;  // as the first row was read
    bool logHeld_ = false;                // the program's connection holds the file's log
    std::atomic<bool> stop_ = false;
    std::atomic<bool> waiting_ = false;   // the program's thread waits: hand each row over
    std::atomic<bool> takeOver_ = false;  // the program's thread wants the statement
    bool handedOver_ = false;

    // The program's thread only.
    std::deque<RowStore> taken_;
    RowRef nextInFront_ = 0;
    bool finished_ = false;  // every row taken
    bool stepping_ = false;  // the statement was handed over: this thread steps it

    std::thread thread_;
};
