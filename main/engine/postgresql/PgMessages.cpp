/*
 * Turns failures of libpq connections and commands into EDatabaseError, which pairs a sentence for
 * the clerk with a FailureKind for the calling code. ServerFailure handles a command that failed,
 * CannotConnectError an attempt that CompleteConnection could not finish. Both choose by SQLSTATE
 * and connection state, not by the wording of a message. The sentences that name the database and
 * the server read them from the connection, so it must still be open as a handle when they are
 * built.
 */
#include "engine/postgresql/PgMessages.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <memory>

#include "engine/DatabaseError.h"
#include "engine/EngineMessages.h"
#include "engine/ServerConnection.h"
#include "engine/postgresql/PgCatalog.h"
#include "engine/postgresql/PgHandles.h"

namespace {

using namespace SqlState;

// What the server's SQLSTATE means to the data layer: its class, and a few codes of their own.
FailureKind ServerFailureKind(const QString& state) {
    // Whole codes are tested before the two-character class, because one class can hold several
    // kinds: 23505 is a duplicate key but 23514 a bad value, and 42501 is a missing right but
    // 42P01 a missing table.
    if (state == kUniqueViolation) {
        return FailureKind::DuplicateKey;
    }
    if (state == kLockNotAvailable || state == QLatin1String("40001") ||  // serialization
        state == QLatin1String("40P01")) {                                // deadlock
        return FailureKind::Busy;
    }
    if (state == QLatin1String("23502") || state == QLatin1String("23514")) {  // null, check
        return FailureKind::BadValue;
    }
    if (state == kUndefinedTable || state == QLatin1String("42703") ||  // column
        state == QLatin1String("3D000")) {                              // database
        return FailureKind::NotFound;
    }
    // The first two characters are the class: 28P01 gives 28 and so NoRight, 22001 gives 22 and so
    // BadValue. An empty state matches nothing and ends as Other.
    const QStringView kind = QStringView(state).left(2);
    if (state == kInsufficientPrivilege || kind == u"28") {
        return FailureKind::NoRight;
    }
    if (kind == u"22") {  // data exception
        return FailureKind::BadValue;
    }
    if (kind == u"08") {  // connection exception
        return FailureKind::ConnectionLost;
    }
    return FailureKind::Other;
}

}  // namespace

// libpq returns null for a null result or a field the server did not send; PgText makes that an
// empty string.
QString ErrorField(const PGresult* result, int field) {
    return PgText(PQresultErrorField(result, field));
}

EDatabaseError ServerFailure(PGconn* conn, const PGresult* result, const QStringList& secrets) {
    // A null result reads as PGRES_FATAL_ERROR, so it passes this test and is told from the
    // connection's own message below.
    if (PQresultStatus(result) == PGRES_EMPTY_QUERY) {
        return EDatabaseError(QStringLiteral("Command text was not set for the command object"));
    }
    const QString text = WithoutSecrets(
        result ? ErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : PgText(PQerrorMessage(conn)),
        secrets);
    const QString serverText = text.isEmpty() ? PgText(PQerrorMessage(conn)) : text;
    // Tested before the SQLSTATE: a server shutting down sends 57P01, which ServerFailureKind
    // would call Other, while the caller needs to know that the connection is gone.
    if (PQstatus(conn) != CONNECTION_OK) {
        return EDatabaseError(LostConnectionMessage(conn, serverText), FailureKind::ConnectionLost);
    }
    const QString state = ErrorField(result, PG_DIAG_SQLSTATE);
    const FailureKind kind = ServerFailureKind(state);
    if (state == kUndefinedTable) {
        return EDatabaseError(MissingTableMessage(conn, serverText), kind);
    }
    if (state == kLockNotAvailable) {
        return EDatabaseError(RowBusyMessage(serverText), kind);
    }
    if (state == kInsufficientPrivilege) {
        return EDatabaseError(NoRightsMessage(conn, serverText), kind);
    }
    // Codes without a sentence of ours keep the server's words; 23505 leaves here as DuplicateKey.
    return EDatabaseError(serverText, kind);
}

namespace {

QString DatabaseName(PGconn* conn) {
    return PgText(PQdb(conn));
}

// The office's authority file that a checked TLS link needs and cannot read.
bool AuthorityFileUnreadable(PGconn* conn) {
    // These two modes check the server's certificate against the authority file; for other modes
    // the file is not looked at here.
    const QString mode = ConnectionOption(conn, "sslmode");
    if (mode != QLatin1String("verify-ca") && mode != QLatin1String("verify-full")) {
        return false;
    }
    QString file = ConnectionOption(conn, "sslrootcert");
    // The word system stands for the machine's own certificate store, not for a path.
    if (file == QLatin1String("system")) {
        return false;
    }
    // libpq's default place on Unix; a missing file counts as unreadable below.
    if (file.isEmpty()) {
        file = QDir::homePath() + QStringLiteral("/.postgresql/root.crt");
    }
    return !QFileInfo(file).isReadable();
}

// The reason follows the server's place directly, so it brings its own ": " along; an empty one
// ends the sentence there.
struct Failure {
    QString reason;
    FailureKind kind;
};

// Why a connection failed, in the clerk's terms: from libpq's state, the server's SQLSTATE
// and the files the string names, never from the words of a message.
Failure ConnectFailure(PGconn* conn, const ConnectAttempt& attempt) {
    // The first test that holds gives the reason. A missing password is asked of libpq itself, as
    // libpq can give up without any SQLSTATE from the server.
    if (PQconnectionNeedsPassword(conn)) {
        return {QStringLiteral(": the server wants a password and none is set"),
                FailureKind::NoRight};
    }
    if (attempt.sqlState.startsWith(QLatin1String("28"))) {  // invalid authorization
        return {QStringLiteral(": the server refused the user name or password"),
                FailureKind::NoRight};
    }
    if (attempt.sqlState == QLatin1String("42501")) {  // insufficient privilege
        return {QStringLiteral(": the login may not connect to it; the administrator makes it a "
                               "member of quote_clerk"),
                FailureKind::NoRight};
    }
    if (attempt.sqlState == QLatin1String("3D000")) {  // invalid catalog name
        return {QStringLiteral(": there is no such database on the server"), FailureKind::NotFound};
    }
    // Without this test, a certificate check that fails after the link was made would reach the
    // last return and give no reason.
    if (AuthorityFileUnreadable(conn)) {
        return {QStringLiteral(
                    ": the office's certificate authority file that sslrootcert names cannot be "
                    "read"),
                FailureKind::NotFound};
    }
    // Comes before the reach test, because a host that drops packets also leaves reachedServer
    // false: with the default limit it is told as no answer within 10 seconds.
    if (attempt.silentSeconds > 0) {
        return {QStringLiteral(": the server gave no answer within %1 seconds")
                    .arg(attempt.silentSeconds),
                FailureKind::ConnectionLost};
    }
    if (!attempt.reachedServer) {
        return {QStringLiteral(": the server cannot be reached"), FailureKind::ConnectionLost};
    }
    // a certificate that does not verify, a server with no room left, ...
    return {QString(), FailureKind::Other};
}

// libpq's report as the clerk reads it: the refusal's code and the lines only the verbose
// report adds ("LOCATION:  auth_failed, auth.c:326") are left out.
QString PlainReport(const QString& report) {
    // "failed: FATAL:  28P01: password" becomes "failed: FATAL:  password". After that a line is
    // dropped when an unbroken word, a colon and two spaces open it, as LOCATION does.
    static const QRegularExpression kCode(QStringLiteral("(:  )[0-9A-Z]{5}: "));
    static const QRegularExpression kVerboseLine(QStringLiteral("^\\S+:  [^\\n]*\\n?"),
                                                 QRegularExpression::MultilineOption);
    return QString(report).replace(kCode, QStringLiteral("\\1")).remove(kVerboseLine).trimmed();
}

}  // namespace

QString ServerPlace(PGconn* conn) {
    const QString host = PgText(PQhost(conn));
    const QString port = PgText(PQport(conn));
    // For a Unix socket libpq gives the socket's folder as the host, which begins with a slash.
    if (host.startsWith('/')) {
        return QStringLiteral("the database server on the socket in %1 port %2").arg(host, port);
    }
    return QStringLiteral("the database server at %1 port %2").arg(host, port);
}

QString WithoutSecrets(QString text, const QStringList& secrets) {
    for (const QString& secret : secrets) {
        // An empty secret, as for a login without a password, would match at each position and
        // fill the text with stars.
        if (!secret.isEmpty()) {
            text.replace(secret, QStringLiteral("*****"));
        }
    }
    return text;
}

EDatabaseError CannotConnectError(PGconn* conn, const ConnectAttempt& attempt,
                                  const QStringList& secrets) {
    const Failure failure = ConnectFailure(conn, attempt);
    return EDatabaseError(
        WithServerText(QStringLiteral("Cannot connect to database %1 on %2%3")
                           .arg(DatabaseName(conn), ServerPlace(conn), failure.reason),
                       WithoutSecrets(PlainReport(PgText(PQerrorMessage(conn))), secrets)),
        failure.kind);
}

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

QString NoRightsMessage(PGconn* conn, const QString& serverText) {
    // The one user name fills both places of %1, so the GRANT names the login that was refused.
    return WithServerText(
        QStringLiteral("User %1 has no right to read or change the rows of database %2 on %3; "
                       "the administrator makes the login a member of quote_clerk (GRANT "
                       "quote_clerk TO %1)")
            .arg(PgText(PQuser(conn)), DatabaseName(conn), ServerPlace(conn)),
        serverText);
}

QString RowBusyMessage(const QString& serverText) {
    // The 5 seconds repeat lock_timeout in kSessionSettings; change both together.
    return WithServerText(
        QStringLiteral("Another workstation or window is writing this row and did not finish "
                       "within 5 seconds; try again in a moment"),
        serverText);
}

QString UnreadableSettingMessage() {
    // Tells where the setting is kept, not its text, which may hold a password. ConnectToServer
    // throws this before any connection exists.
    return QStringLiteral(
               "The database connection in %1 (or the setting %2) is not a valid PostgreSQL "
               "connection string")
        .arg(QLatin1String(kServerConnectionVariable), QLatin1String(kServerConnectionKey));
}

QString UndescribedQueryMessage(const QString& text) {
    return QStringLiteral(
               "The command \"%1\" is none of the program's own queries, and the database "
               "server runs no other")
        .arg(text);
}

QString NotUtf8Message(PGconn* conn, const QString& encoding) {
    // template0 is named because PostgreSQL refuses a new encoding for a copy of another template
    // that differs in it.
    return QStringLiteral(
               "Database %1 on %2 keeps its texts as %3, not UTF-8, and would refuse or mangle "
               "Chinese texts; the administrator makes a UTF-8 database (createdb -E UTF8 -T "
               "template0 --locale=C.UTF-8 %1) and loads db/postgresql/schema.sql into it")
        .arg(DatabaseName(conn), ServerPlace(conn), encoding);
}

QString NoAnswerMessage(PGconn* conn, int seconds) {
    // The first arg call fills %1 and %2 with texts, the second puts the number in %3. The promise
    // of a new connection holds only if the caller drops this one.
    return QStringLiteral(
               "Database %1 on %2 gave no answer within %3 seconds, so the program stopped "
               "waiting; check the network or the server. The next command connects anew, "
               "and saving again stores the change once, whether it arrived or not")
        .arg(DatabaseName(conn), ServerPlace(conn))
        .arg(seconds);
}
