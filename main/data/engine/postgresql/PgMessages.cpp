/*
 * Turns libpq's reports and the server's text into sentences a clerk or an administrator can act
 * on. Most of the messages take the database and the server's place from the connection object,
 * and those with a server text join it through WithServerText. Of these only CannotConnectMessage
 * blots out secrets; the others use the text as given, so a caller must clean it first.
 */
#include "data/engine/postgresql/PgMessages.h"

#include "data/engine/EngineMessages.h"
#include "data/engine/ServerConnection.h"
#include "data/engine/postgresql/PgCatalog.h"
#include "data/engine/postgresql/PgHandles.h"

namespace {

QString DatabaseName(PGconn* conn) {
    return PgText(PQdb(conn));
}

// Why a connection failed, in the clerk's terms, from libpq's own report.
QString ConnectFailure(PGconn* conn, const QString& serverText) {
    // The first match decides, so the order of these tests matters. This one relies on libpq's
    // flag, not on any wording.
    if (PQconnectionNeedsPassword(conn)) {
        return QStringLiteral(": the server wants a password and none is set");
    }
    // The second text covers the first and also other login methods, such as "Peer authentication
    // failed".
    if (serverText.contains("password authentication failed") ||
        serverText.contains("authentication failed")) {
        return QStringLiteral(": the server refused the user name or password");
    }
    if (serverText.contains("permission denied for database")) {
        return QStringLiteral(
            ": the login may not connect to it; the administrator makes it a "
            "member of quote_clerk");
    }
    // Must stay ahead of the "does not exist" test: libpq reports a missing certificate file with
    // those words too, and the clerk would be told that the database or user is missing.
    if (serverText.contains("root certificate file")) {  // libpq's own words, before the server's
        return QStringLiteral(
            ": the office's certificate authority file that sslrootcert names cannot be read");
    }
    if (serverText.contains("does not exist")) {
        return QStringLiteral(": there is no such database or user on the server");
    }
    // "No such file" is what a missing Unix socket gives, when no server runs on this machine.
    if (serverText.contains("Connection refused") || serverText.contains("No such file") ||
        serverText.contains("timeout") || serverText.contains("could not translate host")) {
        return QStringLiteral(": the server cannot be reached");
    }
    // An unknown or translated text matches nothing; the message then gives no reason of its own
    // beside the server's text.
    return {};
}

}  // namespace

QString ServerPlace(PGconn* conn) {
    const QString host = PgText(PQhost(conn));
    const QString port = PgText(PQport(conn));
    // libpq takes a host that begins with a slash as the directory of a Unix socket, not as a
    // network name.
    if (host.startsWith('/')) {
        return QStringLiteral("the database server on the socket in %1 port %2").arg(host, port);
    }
    return QStringLiteral("the database server at %1 port %2").arg(host, port);
}

QString WithoutSecrets(QString text, const QStringList& secrets) {
    for (const QString& secret : secrets) {
        // An empty secret, as when no password was used, must be skipped: replacing an empty
        // string would put stars between all the letters.
        if (!secret.isEmpty()) {
            text.replace(secret, QStringLiteral("*****"));
        }
    }
    return text;
}

// The reason is read before the secrets are blotted out: a password of a letter or two would
// otherwise blot the very words that tell the reason.
QString CannotConnectMessage(PGconn* conn, const QStringList& secrets) {
    const QString serverText = PgText(PQerrorMessage(conn));
    // One arg() call with all three strings fills the markers in a single pass, so a "%2" inside a
    // name is not taken for a marker.
    return WithServerText(
        QStringLiteral("Cannot connect to database %1 on %2%3")
            .arg(DatabaseName(conn), ServerPlace(conn), ConnectFailure(conn, serverText)),
        WithoutSecrets(serverText, secrets));
}

// The names are read from the connection object, which keeps them after the link is gone.
QString LostConnectionMessage(PGconn* conn, const QString& serverText) {
    return WithServerText(
        QStringLiteral("The connection to database %1 on %2 was lost before the command "
                       "finished; try again, the next command connects anew")
            .arg(DatabaseName(conn), ServerPlace(conn)),
        serverText);
}

QString MissingTableMessage(PGconn* conn, const QString& serverText) {
    return WithServerText(
        QStringLiteral("A table the command names does not exist in database %1 on %2; the "
                       "database needs the tables of db/postgresql/schema.sql")
            .arg(DatabaseName(conn), ServerPlace(conn)),
        serverText);
}

// The user name fills both %1 markers, so for clerk the hint reads GRANT quote_clerk TO clerk.
QString NoRightsMessage(PGconn* conn, const QString& serverText) {
    return WithServerText(
        QStringLiteral("User %1 has no right to read or change the rows of database %2 on %3; "
                       "the administrator makes the login a member of quote_clerk (GRANT "
                       "quote_clerk TO %1)")
            .arg(PgText(PQuser(conn)), DatabaseName(conn), ServerPlace(conn)),
        serverText);
}

// The 5 seconds are fixed text and must follow lock_timeout in kSessionSettings when that changes.
QString RowBusyMessage(const QString& serverText) {
    return WithServerText(
        QStringLiteral("Another workstation or window is writing this row and did not finish "
                       "within 5 seconds; try again in a moment"),
        serverText);
}

// Takes no connection, as the string failed to parse before one was made; it names both places the
// string can come from.
QString UnreadableSettingMessage() {
    return QStringLiteral(
               "The database connection in %1 (or the setting %2) is not a valid PostgreSQL "
               "connection string")
        .arg(QLatin1String(kServerConnectionVariable), QLatin1String(kServerConnectionKey));
}

// The hint names template0 because PostgreSQL lets a new database differ in encoding from its
// template only there.
QString NotUtf8Message(PGconn* conn, const QString& encoding) {
    return QStringLiteral(
               "Database %1 on %2 keeps its texts as %3, not UTF-8, and would refuse or mangle "
               "Chinese texts; the administrator makes a UTF-8 database (createdb -E UTF8 -T "
               "template0 --locale=C.UTF-8 %1) and loads db/postgresql/schema.sql into it")
        .arg(DatabaseName(conn), ServerPlace(conn), encoding);
}

// The promise about saving again rests on the row writes: a keyed insert finds its earlier row,
// and an update or delete whose answer was lost is remembered. The number goes in by a second
// arg() call, which fills the lowest marker left, %3.
QString NoAnswerMessage(PGconn* conn, int seconds) {
    return QStringLiteral(
               "Database %1 on %2 gave no answer within %3 seconds, so the program stopped "
               "waiting; check the network or the server. The next command connects anew, "
               "and saving again stores the change once, whether it arrived or not")
        .arg(DatabaseName(conn), ServerPlace(conn))
        .arg(seconds);
}
