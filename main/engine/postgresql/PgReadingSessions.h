#pragma once
// The sessions a server engine reads on: a fetch streams its rows on a session of its own, so
// the engine's own session stays free for writes while rows arrive, and a window that reads a
// million rows keeps no other window waiting. A session whose fetch came to its end is kept for
// the next; one given back in the middle of a fetch is let go (the server ends the fetch when it
// finds the session gone).
//
//   PgReadingSessions sessions(connect);   // connect: a new session, its settings made
//   PgConn session = sessions.take();     // an idle one, or a new one
//   ... a fetch on it ...
//   sessions.giveBack(std::move(session));

#include <functional>
#include <vector>

#include "engine/postgresql/PgHandles.h"

class PgReadingSessions {
  public:
    using Connect = std::function<PgConn()>;  // throws EDatabaseError
    explicit PgReadingSessions(Connect connect) : connect_(std::move(connect)) {}

    PgConn take();
    void giveBack(PgConn session);

  private:
    Connect connect_;
    std::vector<PgConn> idle_;
};
