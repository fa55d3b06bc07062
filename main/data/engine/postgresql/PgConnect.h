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

#include "data/engine/ServerConnection.h"
#include "data/engine/postgresql/PgHandles.h"

struct ServerSession {
    PgConn conn;
    QStringList secrets;
};

// Throws EDatabaseError naming the server and the database, never the password. TCP
// keepalives and a TCP user timeout of `wait` notice a dead link; the connection string may
// set them otherwise.
ServerSession ConnectToServer(const QString& connection,
                              std::chrono::milliseconds wait = kDefaultServerWait);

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
