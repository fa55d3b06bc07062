#pragma once
// The rows of a select streamed from the server on a reading session of its own (libpq's
// single-row mode), taken as the data set asks for them: those already arrived without any
// wait, or, waiting at most the engine's limit for each answer, as many as asked. The server
// runs the select in one snapshot, so the rows are the table as it stood when the select began,
// however long the data set takes to read them.
//
//   PgStreamedRead read(sessions, sessions->take(), command, 1, secrets, wait);
//   read.attach(&store);
//   read.readReady(200);  // what has arrived
//   read.read(1000);      // waits for 1,000 rows or the end
//
// A refusal or a broken link ends the read: its message is raised at that read and every read
// after. Destroying the read gives its session back (PgReadingSessions.h).

#include <QStringList>
#include <chrono>
#include <memory>
#include <optional>

#include "engine/DatabaseError.h"
#include "engine/Engine.h"
#include "engine/WaitNotice.h"
#include "engine/postgresql/PgQueryText.h"
#include "engine/postgresql/PgReadingSessions.h"

// How long a read may wait for each answer, and whom to tell of a long wait.
struct ServerWait {
    std::chrono::milliseconds limit;
    WaitNotice notice;
};

class PgStreamedRead final : public RowCursor {
  public:
    // Sends the select; `first` is 1 when each row starts with its row number. Throws when the
    // select cannot be sent.
    PgStreamedRead(std::shared_ptr<PgReadingSessions> sessions, PgConn session,
                   const PgCommand& command, int first, QStringList secrets, ServerWait wait);
    ~PgStreamedRead() override;
    PgStreamedRead(const PgStreamedRead&) = delete;
    PgStreamedRead& operator=(const PgStreamedRead&) = delete;

    void attach(RowStore* store) override { store_ = store; }
    bool read(std::size_t rows) override { return take(rows, true); }
    bool readReady(std::size_t rows) override { return take(rows, false); }

  private:
    bool take(std::size_t rows, bool wait);
    // Takes the next answer; false when none has arrived and `wait` is false.
    bool next(bool wait, PgResult& answer);
    [[noreturn]] void fail(EDatabaseError error);

    std::shared_ptr<PgReadingSessions> sessions_;
    PgConn session_;  // null once the read has ended
    int first_;
    QStringList secrets_;
    ServerWait wait_;
    RowStore* store_ = nullptr;
    std::optional<EDatabaseError> failure_;
};
