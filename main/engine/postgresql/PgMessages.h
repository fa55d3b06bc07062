#pragma once
// The server's failures that a clerk can meet, each told in one sentence that names the
// server (host or socket folder, and port) and the database, never the password: the server
// cannot be reached or refuses the login, a table is missing or not granted, the connection was
// lost, a row stayed locked by another writer.
//
//   "Cannot connect to database quote on the database server at 127.0.0.1 port 5432: the
//    server refused the user name or password; the server says: ..."

#include <libpq-fe.h>

#include <QString>
#include <QStringList>

#include "engine/DatabaseError.h"
#include "engine/postgresql/PgConnect.h"

// SQLSTATE codes the clerk is told about in words of ours.
namespace SqlState {
inline constexpr char kUniqueViolation[] = "23505";
inline constexpr char kUndefinedTable[] = "42P01";
inline constexpr char kLockNotAvailable[] = "55P03";
inline constexpr char kInsufficientPrivilege[] = "42501";
}  // namespace SqlState

// The clerk's sentence for a command the server refused (`result`, or nothing when the command
// could not be sent), or for a connection that broke under it.
EDatabaseError ServerFailure(PGconn* conn, const PGresult* result, const QStringList& secrets);
// One field of the server's report of a refusal, trimmed.
QString ErrorField(const PGresult* result, int field);

// "the database server at 127.0.0.1 port 5432" or "... on the socket in /run/pg port 5432".
QString ServerPlace(PGconn* conn);

// Text with every secret (password, the whole connection string) blotted out.
QString WithoutSecrets(QString text, const QStringList& secrets);

// A connection that was not made: why, from how far the attempt came and what the server said.
EDatabaseError CannotConnectError(PGconn* conn, const ConnectAttempt& attempt,
                                  const QStringList& secrets);
QString LostConnectionMessage(PGconn* conn, const QString& serverText);
QString MissingTableMessage(PGconn* conn, const QString& serverText);
// The login lacks a right to the tables or to the stored rows behind them.
QString NoRightsMessage(PGconn* conn, const QString& serverText);
// Another connection held the row's lock past the wait (the session's lock_timeout).
QString RowBusyMessage(const QString& serverText);
QString UnreadableSettingMessage();
// A command text that is none of the program's queries: the server runs no other.
QString UndescribedQueryMessage(const QString& text);
// The server left a command without an answer for the whole limit; the connection is dropped.
QString NoAnswerMessage(PGconn* conn, int seconds);
// The database keeps its texts in another encoding than UTF-8: how to make one that does not.
QString NotUtf8Message(PGconn* conn, const QString& encoding);
