#include "data/engine/postgresql/PgConnect.h"

#include "data/engine/DatabaseError.h"
#include "data/engine/postgresql/PgMessages.h"

const char* const kSessionSettings =
    "SET DateStyle = 'ISO, YMD'; SET IntervalStyle = 'postgres'; SET extra_float_digits = 1; "
    "SET bytea_output = 'hex'; SET standard_conforming_strings = on; SET TimeZone = 'UTC'; "
    "SET lock_timeout = '5s'";

namespace {

QStringList Secrets(const QString& connection) {
    QStringList secrets{connection};
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(connection.toUtf8().constData(), &error);
    PQfreemem(error);
    if (!options) {
        return secrets;
    }
    for (PQconninfoOption* o = options; o->keyword; ++o) {
        if (qstrcmp(o->keyword, "password") == 0 && o->val && *o->val) {
            secrets << QString::fromUtf8(o->val);
        }
    }
    PQconninfoFree(options);
    return secrets;
}

bool IsConnectionString(const QString& connection) {
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(connection.toUtf8().constData(), &error);
    PQfreemem(error);
    PQconninfoFree(options);
    return options != nullptr;
}

}  // namespace

ServerSession ConnectToServer(const QString& connection) {
    if (!IsConnectionString(connection)) {
        throw EDatabaseError(UnreadableSettingMessage());
    }
    const QByteArray dbname = connection.toUtf8();
    // The connection string comes after our defaults and may override them; the encoding
    // comes after it, as the programs speak nothing but UTF-8.
    const char* const keywords[] = {"connect_timeout", "fallback_application_name", "dbname",
                                    "client_encoding", nullptr};
    const char* const values[] = {"10", "SampleQuotation", dbname.constData(), "UTF8", nullptr};
    ServerSession session{PgConn(PQconnectdbParams(keywords, values, 1)), Secrets(connection)};
    if (!session.conn) {
        throw EDatabaseError(
            QStringLiteral("Cannot connect to the database server: out of memory"));
    }
    if (PQstatus(session.conn.get()) != CONNECTION_OK) {
        throw EDatabaseError(CannotConnectMessage(session.conn.get(), session.secrets));
    }
    session.secrets << PgText(PQpass(session.conn.get()));  // from a password file too
    return session;
}
