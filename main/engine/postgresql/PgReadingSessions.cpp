#include "engine/postgresql/PgReadingSessions.h"

namespace {

// Idle sessions kept: enough for the fetches a few windows start at once.
constexpr std::size_t kIdleSessions = 2;

// Whether the session's command has ended, taking what has arrived of it without waiting.
bool CommandEnded(PGconn* session) {
    if (PQstatus(session) != CONNECTION_OK || !PQconsumeInput(session)) {
        return false;
    }
    while (!PQisBusy(session)) {
        const PgResult rest{PQgetResult(session)};
        if (!rest) {
            return PQtransactionStatus(session) == PQTRANS_IDLE;
        }
    }
    return false;
}

}  // namespace

PgConn PgReadingSessions::take() {
    while (!idle_.empty()) {
        PgConn session = std::move(idle_.back());
        idle_.pop_back();
        if (PQstatus(session.get()) == CONNECTION_OK) {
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
