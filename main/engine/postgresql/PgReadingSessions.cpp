#include "engine/postgresql/PgReadingSessions.h"

namespace {

// Idle sessions kept: enough for the fetches a few windows start at once.
constexpr std::size_t kIdleSessions = 2;

// Whether the session's command has ended and every answer to it was taken. Answers still to
// come are never read here to find out: a fetch given up in its middle may have megabytes of
// them on the way.
bool CommandEnded(PGconn* session) {
    return PQstatus(session) == CONNECTION_OK && PQtransactionStatus(session) == PQTRANS_IDLE;
}

}  // namespace

PgConn PgReadingSessions::take() {
    while (!idle_.empty()) {
        PgConn session = std::move(idle_.back());
        idle_.pop_back();
        // A session the server closed while it waited (a restart, an idle timeout) reads as
        // closed only once what the server sent is taken: taken here, without waiting.
        if (PQconsumeInput(session.get()) && PQstatus(session.get()) == CONNECTION_OK) {
            return session;
        }
    }
    return connect_();
}

void PgReadingSessions::giveBack(PgConn session) {
    if (session && idle_.size() < kIdleSessions && CommandEnded(session.get())) {
        idle_.push_back(std::move(session));
    }
}
