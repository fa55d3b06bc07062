#pragma once
// Connecting to the office's server the way every program of ours does: the connection string
// after our defaults (a connect timeout, the application name), UTF-8 always, and the session
// settings that make the server speak the file's terms (ISO dates, full-precision numbers).
// The secrets of the string (the password, the string itself) are kept so that no message
// shows them.

#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>
#include <vector>

#include "engine/ServerConnection.h"
#include "engine/postgresql/PgHandles.h"

struct ServerSession {
    PgConn conn;
    QStringList secrets;
};

// Throws EDatabaseError naming the server and the database, never the password. TCP
// keepalives and a TCP user timeout of `wait` notice a dead link; the connection string may
// set them otherwise.
ServerSession ConnectToServer(const QString& connection,
                              std::chrono::milliseconds wait = kDefaultServerWait);

// Drives a connection attempt begun with PQconnectStartParams (`step` PQconnectPoll) or
// PQresetStart (`step` PQresetPoll) to its end, waiting at most the connect_timeout of its
// string, and keeps what a failure tells: how far the attempt came and the server's SQLSTATE.
// The connection is not made when the result's `made` is false.
struct ConnectAttempt {
    bool made = false;
    bool reachedServer = false;  // a link to the server was made (it may still have refused)
    int silentSeconds = 0;       // the wait given up after this long without an answer
    QString sqlState;            // the server's code for its refusal, when it sent one
};
ConnectAttempt CompleteConnection(PGconn* conn, PostgresPollingStatusType (*step)(PGconn*));

// The value a connection goes by for one of libpq's words (connect_timeout, sslmode, ...), from
// its string or libpq's default; empty when it has none.
QString ConnectionOption(PGconn* conn, const char* keyword);

// Refuses, with the way to make a right one, a database that keeps its texts in another
// encoding than UTF-8.
void CheckUtf8(PGconn* conn);

// The words of a libpq connection string (key=value words or a postgresql:// address) that
// are given a value, each with whether libpq keeps it secret (a password); nothing when libpq
// cannot read the string.
struct ConnectionWord {
    QString keyword;
    QString value;
    bool secret;
};
std::optional<std::vector<ConnectionWord>> ConnectionWords(const QString& connection);

// The settings every session starts with (the same after a reconnect). The search path puts
// the system catalog first and nothing a clerk may create in front of it.
extern const char* const kSessionSettings;
