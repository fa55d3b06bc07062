/*
 * Points a child at a server database through one environment variable, and polls the server until
 * no other session is left on that database.
 */
#include "support/ServerChildren.h"

#include <QElapsedTimer>
#include <QThread>

#include "engine/ServerConnection.h"
#include "support/HelperProcess.h"

namespace reliability {

QProcessEnvironment ChildEnvironment(const QString& connection) {
    return EnvironmentWith(QString::fromLatin1(kServerConnectionVariable), connection);
}

bool WaitUntilChildSessionsEnd(const testsupport::ServerDatabase& database, int timeoutMs) {
    const QString others =
        "SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
        "AND pid <> pg_backend_pid()";
    QElapsedTimer clock;
    clock.start();
    // The query leaves out its own session, or the count could never reach 0. It runs at least
    // once, whatever the timeout.
    while (database.column(others) != QStringList{"0"}) {
        if (clock.elapsed() > timeoutMs) {
            return false;
        }
        QThread::msleep(5);
    }
    return true;
}

}  // namespace reliability
