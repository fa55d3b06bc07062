/*
 * Opens sessions with a PostgreSQL server through libpq's non-blocking calls, so that a failed
 * attempt leaves its wait, its reach and the server's refusal code behind. ConnectToServer parses
 * the connection string, gathers its secrets, starts the attempt and hands it to
 * CompleteConnection, which polls the socket until libpq reports an end or the deadline passes. A
 * connection that is made must then pass the encoding check. Failures leave as EDatabaseError;
 * kSessionSettings is only defined here, not sent.
 */
#include "engine/postgresql/PgConnect.h"

#include <poll.h>

#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <memory>

#include "engine/DatabaseError.h"
#include "engine/postgresql/PgMessages.h"

// Several statements in one string need the simple query protocol (PQexec), as PQexecParams takes
// only one. pg_temp is named last because PostgreSQL otherwise searches it first for tables.
// RowBusyMessage tells the clerk of 5 seconds, so lock_timeout and that sentence change together.
const char* const kSessionSettings =
    "SET DateStyle = 'ISO, YMD'; SET IntervalStyle = 'postgres'; SET extra_float_digits = 1; "
    "SET bytea_output = 'hex'; SET standard_conforming_strings = on; SET TimeZone = 'UTC'; "
    "SET lock_timeout = '5s'; SET search_path = pg_catalog, public, pg_temp";

std::optional<std::vector<ConnectionWord>> ConnectionWords(const QString& connection) {
    char* error = nullptr;
    const std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)> options(
        PQconninfoParse(connection.toUtf8().constData(), &error), &PQconninfoFree);
    PQfreemem(error);
    if (!options) {
        return std::nullopt;
    }
    std::vector<ConnectionWord> words;
    for (const PQconninfoOption* o = options.get(); o->keyword; ++o) {
        if (o->val && *o->val) {
            // libpq marks the words it would never show with '*'.
            words.push_back({QString::fromUtf8(o->keyword), QString::fromUtf8(o->val),
                             o->dispchar && o->dispchar[0] == '*'});
        }
    }
    return words;
}

namespace {

// The string itself and every secret word in it.
QStringList Secrets(const QString& connection, const std::vector<ConnectionWord>& words) {
    // The whole string stands first because WithoutSecrets replaces in list order: were the
    // password blotted first, the whole string would no longer match and its other words would
    // stay readable.
    QStringList secrets{connection};
    for (const ConnectionWord& word : words) {
        if (word.secret) {
            secrets << word.value;
        }
    }
    return secrets;
}

// libpq keeps connect_timeout only in its blocking calls; the attempt driven here keeps it.
std::chrono::seconds ConnectTimeout(PGconn* conn) {
    const QString given = ConnectionOption(conn, "connect_timeout");
    if (given.isEmpty()) {
        return std::chrono::seconds(10);
    }
    // as libpq: 0 waits for ever, and less than two seconds is two
    const int seconds = given.toInt();
    // A limit of 0, or text that is no number, becomes one day; 1 becomes 2 and 5 stays 5.
    return std::chrono::seconds(seconds <= 0 ? 24 * 3600 : std::max(seconds, 2));
}

// The SQLSTATE that libpq's verbose report of the server's refusal carries after the severity
// ("FATAL:  28P01: ..."); the message's words are never read.
QString SqlStateOf(const QString& report) {
    static const QRegularExpression kCode(QStringLiteral(":  ([0-9A-Z]{5}): "));
    const QRegularExpressionMatch match = kCode.match(report);
    return match.hasMatch() ? match.captured(1) : QString();
}

// Past connect(): the server's host answered on its port or socket.
bool LinkMade(ConnStatusType status) {
    return status != CONNECTION_STARTED && status != CONNECTION_NEEDED && status != CONNECTION_BAD;
}

}  // namespace

ConnectAttempt CompleteConnection(PGconn* conn, PostgresPollingStatusType (*step)(PGconn*)) {
    // A refusal is kept with its SQLSTATE; the report is made plain again once connected.
    PQsetErrorVerbosity(conn, PQERRORS_VERBOSE);
    ConnectAttempt attempt;
    const std::chrono::seconds timeout = ConnectTimeout(conn);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // libpq wants the first wait to be for writing, before step is called at all.
    PostgresPollingStatusType state = PGRES_POLLING_WRITING;
    while (PQstatus(conn) != CONNECTION_BAD && state != PGRES_POLLING_OK &&
           state != PGRES_POLLING_FAILED) {
        // Taken before each wait and kept, since a refusal later turns the status to
        // CONNECTION_BAD, which no longer shows that the host answered.
        attempt.reachedServer = attempt.reachedServer || LinkMade(PQstatus(conn));
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        pollfd ready{PQsocket(conn),
                     static_cast<short>(state == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        // The deadline is fixed, so 3 seconds spent of 10 leave poll 7000 ms. With nothing left
        // the poll is skipped and the round counts as a timeout.
        const int rc =
            left > 0 ? poll(&ready, 1, static_cast<int>(std::min<long long>(left, INT_MAX))) : 0;
        if (rc == 0) {
            attempt.silentSeconds = static_cast<int>(timeout.count());
            break;
        }
        if (rc < 0 && errno != EINTR) {
            break;
        }
        state = step(conn);
    }
    attempt.made = attempt.silentSeconds == 0 && PQstatus(conn) == CONNECTION_OK;
    attempt.sqlState = attempt.made ? QString() : SqlStateOf(PgText(PQerrorMessage(conn)));
    PQsetErrorVerbosity(conn, PQERRORS_DEFAULT);
    return attempt;
}

QString ConnectionOption(PGconn* conn, const char* keyword) {
    const std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)> options(PQconninfo(conn),
                                                                               &PQconninfoFree);
    // PQconninfo gives null when memory runs out, hence the test of o. The value is copied into a
    // QString before the options are freed.
    for (const PQconninfoOption* o = options.get(); o && o->keyword; ++o) {
        if (qstrcmp(o->keyword, keyword) == 0) {
            return PgText(o->val);
        }
    }
    return {};
}

ServerSession ConnectToServer(const QString& connection, std::chrono::milliseconds wait) {
    const std::optional<std::vector<ConnectionWord>> words = ConnectionWords(connection);
    // libpq would take a string without "=", such as quote, for a bare database name; parsing it
    // first refuses it.
    if (!words) {
        throw EDatabaseError(UnreadableSettingMessage());
    }
    const QByteArray dbname = connection.toUtf8();
    // The connection string comes after our defaults and may override them; the encoding
    // comes after it, as the programs speak nothing but UTF-8.
    const QByteArray userTimeout = QByteArray::number(static_cast<qint64>(wait.count()));
    const char* const keywords[] = {"connect_timeout",     "fallback_application_name",
                                    "keepalives",          "keepalives_idle",
                                    "keepalives_interval", "keepalives_count",
                                    "tcp_user_timeout",    "dbname",
                                    "client_encoding",     nullptr};
    // Values pair with keywords by position. Keepalives give up a silent idle link after about 10
    // + 3 * 5 = 25 seconds; tcp_user_timeout is in milliseconds.
    const char* const values[] = {"10",
                                  "SampleQuotation",
                                  "1",
                                  "10",
                                  "5",
                                  "3",
                                  userTimeout.constData(),
                                  dbname.constData(),
                                  "UTF8",
                                  nullptr};
    // The 1 lets libpq expand dbname as a connection string, and a later word wins:
    // connect_timeout=3 in it replaces 10, while its client_encoding gives way to UTF8.
    ServerSession session{PgConn(PQconnectStartParams(keywords, values, 1)),
                          Secrets(connection, *words)};
    if (!session.conn) {
        throw EDatabaseError(
            QStringLiteral("Cannot connect to the database server: out of memory"));
    }
    if (const ConnectAttempt attempt = CompleteConnection(session.conn.get(), &PQconnectPoll);
        !attempt.made) {
        throw CannotConnectError(session.conn.get(), attempt, session.secrets);
    }
    session.secrets << PgText(PQpass(session.conn.get()));  // from a password file too
    CheckUtf8(session.conn.get());
    return session;
}

void CheckUtf8(PGconn* conn) {
    // The server reports its encoding during login, so no query is needed; an unreported one reads
    // as empty and is refused too.
    const QString encoding = PgText(PQparameterStatus(conn, "server_encoding"));
    if (encoding != QLatin1String("UTF8")) {
        throw EDatabaseError(NotUtf8Message(conn, encoding));
    }
}
