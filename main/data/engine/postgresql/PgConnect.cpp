/*
 * Parses a connection string with libpq, connects with it laid over a set of defaults, and refuses
 * a database that is not kept in UTF-8. ConnectToServer collects the secrets before it connects,
 * so that a failed attempt can be reported without them. It does not send kSessionSettings itself.
 */
#include "data/engine/postgresql/PgConnect.h"

#include <memory>

#include "data/engine/DatabaseError.h"
#include "data/engine/postgresql/PgMessages.h"

// Naming pg_temp last matters: left out of the path, the server would search temporary tables
// before all others.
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
    // The array ends at a null keyword. Options without a value are skipped, so "host=a password="
    // yields only host.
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
    // The whole string stands first because WithoutSecrets replaces in list order: with the
    // password blotted out earlier, the full string would no longer match.
    QStringList secrets{connection};
    for (const ConnectionWord& word : words) {
        if (word.secret) {
            secrets << word.value;
        }
    }
    return secrets;
}

}  // namespace

ServerSession ConnectToServer(const QString& connection, std::chrono::milliseconds wait) {
    const std::optional<std::vector<ConnectionWord>> words = ConnectionWords(connection);
    if (!words) {
        throw EDatabaseError(UnreadableSettingMessage());
    }
    const QByteArray dbname = connection.toUtf8();
    // The connection string comes after our defaults and may override them; the encoding
    // comes after it, as the programs speak nothing but UTF-8.
    const QByteArray userTimeout = QByteArray::number(static_cast<qint64>(wait.count()));
    // The two arrays run in parallel, and a later entry wins. The final argument 1 makes libpq
    // expand the string at dbname, so "connect_timeout=3" in it beats the 10 here, while a
    // client_encoding in it loses to UTF8. An idle dead link is noticed after about 10 + 3 * 5 =
    // 25 seconds.
    const char* const keywords[] = {"connect_timeout",     "fallback_application_name",
                                    "keepalives",          "keepalives_idle",
                                    "keepalives_interval", "keepalives_count",
                                    "tcp_user_timeout",    "dbname",
                                    "client_encoding",     nullptr};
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
    ServerSession session{PgConn(PQconnectdbParams(keywords, values, 1)),
                          Secrets(connection, *words)};
    // Null means libpq could not allocate the connection; any other failure leaves an object whose
    // status and error text can be read.
    if (!session.conn) {
        throw EDatabaseError(
            QStringLiteral("Cannot connect to the database server: out of memory"));
    }
    if (PQstatus(session.conn.get()) != CONNECTION_OK) {
        throw EDatabaseError(CannotConnectMessage(session.conn.get(), session.secrets));
    }
    session.secrets << PgText(PQpass(session.conn.get()));  // from a password file too
    CheckUtf8(session.conn.get());
    return session;
}

void CheckUtf8(PGconn* conn) {
    // The server reports this value while connecting, so no query is sent. It is the database's
    // own encoding, which client_encoding does not change.
    const QString encoding = PgText(PQparameterStatus(conn, "server_encoding"));
    if (encoding != QLatin1String("UTF8")) {
        throw EDatabaseError(NotUtf8Message(conn, encoding));
    }
}
