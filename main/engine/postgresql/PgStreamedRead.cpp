#include "engine/postgresql/PgStreamedRead.h"

#include "engine/postgresql/PgMessages.h"
#include "engine/postgresql/PgValues.h"
#include "engine/postgresql/PgWait.h"

PgStreamedRead::PgStreamedRead(std::shared_ptr<PgReadingSessions> sessions, PgConn session,
                               const PgCommand& command, int first, QStringList secrets,
                               ServerWait wait)
    : sessions_(std::move(sessions)),
      session_(std::move(session)),
      first_(first),
      secrets_(std::move(secrets)),
      wait_(std::move(wait)) {
    const BoundTexts bound(command.values);
    if (!PQsendQueryParams(session_.get(), command.text.toUtf8().constData(), bound.count(),
                           nullptr, bound.pointers.data(), nullptr, nullptr, 0) ||
        !PQsetSingleRowMode(session_.get())) {
        throw ServerFailure(session_.get(), nullptr, secrets_);
    }
}

PgStreamedRead::~PgStreamedRead() {
    if (session_) {
        sessions_->giveBack(std::move(session_));
    }
}

void PgStreamedRead::fail(EDatabaseError error) {
    failure_ = error;
    session_.reset();  // what is left of the fetch goes with the session
    throw error;
}

bool PgStreamedRead::next(bool wait, PgResult& answer) {
    PGconn* session = session_.get();
    if (wait) {
        AwaitInput(session, wait_.limit, wait_.notice);
    } else if (PQisBusy(session)) {
        // Read from the link only when what libpq holds makes no answer: each read moves what it
        // holds to the front of its buffer, and a fast stream may hold megabytes.
        if (PQconsumeInput(session) && PQisBusy(session)) {
            return false;  // nothing more has arrived
        }
    }
    answer.reset(PQgetResult(session));
    return true;
}

bool PgStreamedRead::take(std::size_t rows, bool wait) {
    if (failure_) {
        throw *failure_;
    }
    for (std::size_t taken = 0; session_ && taken < rows;) {
        PgResult answer;
        try {
            if (!next(wait, answer)) {
                break;
            }
        } catch (const EDatabaseError& error) {  // no answer within the limit
            fail(error);
        }
        if (!answer) {  // the select's end
            sessions_->giveBack(std::move(session_));
            break;
        }
        const ExecStatusType status = PQresultStatus(answer.get());
        if (status == PGRES_SINGLE_TUPLE) {
            AppendRow(*store_, answer.get(), 0, first_, first_ == 1);
            ++taken;
        } else if (status != PGRES_TUPLES_OK) {
            fail(ServerFailure(session_.get(), answer.get(), secrets_));
        }
    }
    return session_ != nullptr;
}
