#pragma once
// Waiting for the server by the program's own clock. Every command is sent, then its answer
// waited for at most a limit at a time; a server that leaves the limit without a word (a dead
// link, a host gone, a server stopped while its host still acknowledges) is given up: the
// connection is dropped (a cancel request would wait on that very server), and the clerk is
// told so in a sentence that names the server. The next command connects anew.
//
//   if (!PQsendQuery(conn, "COMMIT")) ...;
//   PgResult done = AwaitResult(conn, std::chrono::seconds(30));  // or EDatabaseError

#include <chrono>

#include "engine/WaitNotice.h"
#include "engine/postgresql/PgHandles.h"

// The last result of the command sent (its first error, when a part failed); nothing when the
// command could not be sent. Throws EDatabaseError at the limit, the connection dropped.
// A wait longer than a moment is told to `notice` while it lasts.
PgResult AwaitResult(PGconn* conn, std::chrono::milliseconds limit, const WaitNotice& notice = {});
// Waits until the next result of a command sent can be taken without waiting; throws as
// AwaitResult does.
void AwaitInput(PGconn* conn, std::chrono::milliseconds limit, const WaitNotice& notice = {});
