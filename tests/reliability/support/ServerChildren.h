#pragma once
// Children of a test that work on a database of the private test server rather than on
// data.mdb: every connection a child opens goes to the database its environment names.
//
//   const testsupport::ServerDatabase db(testsupport::RequiredTestServer(), false);
//   HelperProcess writer(work.path(), {"writer", "7"}, ChildEnvironment(db.socketConnection()));

#include <QProcessEnvironment>

#include "support/test_server.h"

namespace reliability {

// This process's environment with the database connection a child is to use.
QProcessEnvironment ChildEnvironment(const QString& connection);
// Waits until the database has no session but the one asking: a killed child's last statement
// has then been committed or rolled back. False when one is still there after the time.
bool WaitUntilChildSessionsEnd(const testsupport::ServerDatabase& database, int timeoutMs);

}  // namespace reliability
