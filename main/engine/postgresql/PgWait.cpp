#include "engine/postgresql/PgWait.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <climits>
#include <optional>

#include "engine/DatabaseError.h"
#include "engine/postgresql/PgMessages.h"

namespace {

// Drops the connection under libpq: its socket shut, the command's state cleared. libpq then
// reports the connection as broken, and the engine makes a new one for the next command.
void DropConnection(PGconn* conn) {
    if (const int socket = PQsocket(conn); socket >= 0) {
        shutdown(socket, SHUT_RDWR);
    }
    PQconsumeInput(conn);
    // Drained to the end, so that libpq is not left inside the command: with the socket shut
    // nothing here can wait (an answer already received is read, then the end of the stream).
    while (PgResult rest{PQgetResult(conn)}) {
    }
}

// A wait told while it lasts: its end is told however the wait ends, before any error box.
class ToldWait {
  public:
    explicit ToldWait(const WaitNotice& notice) : notice_(notice) { notice_(true); }
    ~ToldWait() { notice_(false); }
    ToldWait(const ToldWait&) = delete;
    ToldWait& operator=(const ToldWait&) = delete;

  private:
    const WaitNotice& notice_;
};

}  // namespace

void AwaitInput(PGconn* conn, std::chrono::milliseconds limit, const WaitNotice& notice) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::optional<ToldWait> told;
    while (PQisBusy(conn)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        // Until the wait is told, only a moment at a time.
        const long long slice = told || !notice ? left : std::min(left, kWaitNoticeAfter.count());
        // What the link's layers already hold (a TLS record read whole) wakes no poll: taken
        // first, as libpq's own wait does.
        if (!PQconsumeInput(conn)) {
            return;  // the connection broke: the next result says how
        }
        if (!PQisBusy(conn)) {
            break;
        }
        pollfd ready{PQsocket(conn), POLLIN, 0};
        const int rc =
            left > 0 ? poll(&ready, 1, static_cast<int>(std::min<long long>(slice, INT_MAX))) : 0;
        if (rc == 0 && slice < left) {
            told.emplace(notice);
            continue;
        }
        if (rc == 0) {
            DropConnection(conn);
            throw EDatabaseError(
                NoAnswerMessage(
                    conn, static_cast<int>(
                              std::chrono::duration_cast<std::chrono::seconds>(limit).count())),
                FailureKind::ConnectionLost);
        }
        if ((rc < 0 && errno != EINTR) || (rc > 0 && !PQconsumeInput(conn))) {
            return;  // the connection broke: the next result says how
        }
    }
}

PgResult AwaitResult(PGconn* conn, std::chrono::milliseconds limit, const WaitNotice& notice) {
    PgResult kept;
    for (;;) {
        AwaitInput(conn, limit, notice);
        PgResult next(PQgetResult(conn));
        if (!next) {
            return kept;
        }
        if (!kept || Succeeded(kept.get())) {
            kept = std::move(next);  // the last result, or the first error
        }
    }
}
