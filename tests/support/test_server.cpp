/*
 * Connects tests to a PostgreSQL server described by a connection file. ReadTestServer turns that
 * file into a TestServer, whose values the connection strings are built from. Each ServerDatabase
 * uses the superuser to copy a template into a database of its own and drops it when it goes, so
 * tests do not see each other's rows. PrivateTestServer instead drives a server through a shell
 * script, for tests that need to halt or pause it.
 */
#include "support/test_server.h"

#include <libpq-fe.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <stdexcept>

namespace testsupport {

namespace {

using Connection = std::unique_ptr<PGconn, decltype(&PQfinish)>;
using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

// Quotes a value for a libpq connection string. Backslashes must be doubled before quotes are
// escaped: it's becomes 'it\'s', while the reverse order would double the new backslash as well
// and give 'it\\'s', where the value ends too early.
QString KeyValue(const QString& key, const QString& value) {
    return key + "='" + QString(value).replace('\\', "\\\\").replace('\'', "\\'") + "'";
}

Connection Connect(const QString& connection) {
    // libpq returns an object for a failed connection as well; it holds the error text and still
    // needs PQfinish, so it is owned before the status is checked.
    Connection conn(PQconnectdb(connection.toUtf8().constData()), &PQfinish);
    if (PQstatus(conn.get()) != CONNECTION_OK) {
        throw std::runtime_error(PQerrorMessage(conn.get()));
    }
    return conn;
}

// Several statements in one call run as a single transaction unless the text has its own BEGIN or
// COMMIT, and the result is that of the last one run. A null result counts as a fatal error in
// PQresultStatus and so throws too.
Result Run(PGconn* conn, const QString& sql) {
    Result result(PQexec(conn, sql.toUtf8().constData()), &PQclear);
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        throw std::runtime_error(PQresultErrorMessage(result.get()));
    }
    return result;
}

QString SuperuserConnection(const TestServer& server, const QString& database) {
    return QStringList{KeyValue("host", server.socket), KeyValue("port", server.port),
                       KeyValue("user", server.superuser), KeyValue("dbname", database)}
        .join(' ');
}

void RunServerScript(const QString& action, const QString& folder) {
    QProcess script;
    // Puts the script's error output into the same stream, so that readAll below can report it.
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start("bash", {QStringLiteral(QUOTE_TEST_POSTGRES_SCRIPT), action, folder});
    // Waits up to two minutes. A false return also covers a bash that could not be started.
    if (!script.waitForFinished(120000) || script.exitStatus() != QProcess::NormalExit ||
        script.exitCode() != 0) {
        throw std::runtime_error("test-postgres.sh " + action.toStdString() +
                                 " failed: " + script.readAll().toStdString());
    }
}

}  // namespace

// An unset or empty variable means no server and is not an error; a variable naming a file that
// cannot be read throws from ReadTestServer.
std::optional<TestServer> NamedTestServer() {
    const QString path = qEnvironmentVariable("QUOTE_TEST_POSTGRES");
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return ReadTestServer(path);
}

TestServer RequiredTestServer() {
    const std::optional<TestServer> server = NamedTestServer();
    if (!server) {
        throw std::runtime_error("QUOTE_TEST_POSTGRES names no test server: run through ctest");
    }
    return *server;
}

TestServer ReadTestServer(const QString& connectionFile) {
    QFile file(connectionFile);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("the test server's connection file is missing: " +
                                 connectionFile.toStdString());
    }
    QMap<QString, QString> values;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const qsizetype eq = line.indexOf('=');
        // Splits at the first equals sign only, so A=b=c gives A the value b=c. Blank lines and
        // lines without a key are skipped, and when a key is repeated the last one counts.
        if (eq > 0) {
            values[QString::fromUtf8(line.left(eq))] = QString::fromUtf8(line.mid(eq + 1));
        }
    }
    // The values are matched to the fields by position, so this order must follow the declaration
    // of TestServer. A key the file lacks gives an empty string.
    return TestServer{QFileInfo(connectionFile).absolutePath(),
                      values["SOCKET"],
                      values["PORT"],
                      values["SUPERUSER"],
                      values["CLERK"],
                      values["PASSWORD"],
                      values["TLS_CLERK"],
                      values["TLS_PASSWORD"],
                      values["CA_FILE"],
                      values["TEMPLATE"],
                      values["SAMPLE_TEMPLATE"]};
}

PrivateTestServer::PrivateTestServer(const QString& folder) : folder_(folder) {
    // Start comes before the file is read; if the script fails, this throws and nothing is read.
    RunServerScript("start", folder_);
    server_ = ReadTestServer(folder_ + "/connection.env");
}

PrivateTestServer::~PrivateTestServer() {
    // An exception leaving a destructor would end the whole test program.
    try {
        RunServerScript("stop", folder_);
    } catch (const std::exception&) {
        // Nothing more to do: the next start in this folder clears what is left.
    }
}

void PrivateTestServer::halt() const {
    RunServerScript("halt", folder_);
}

// server_ keeps what was read at the start; the connection file is not read again here.
void PrivateTestServer::restart() const {
    RunServerScript("restart", folder_);
}

void PrivateTestServer::pause() const {
    RunServerScript("pause", folder_);
}

void PrivateTestServer::resume() const {
    RunServerScript("resume", folder_);
}

// The process number and a random number keep databases apart when several test programs share a
// server, as in test_4120_77. The name holds only lowercase letters, digits and underscores, so it
// can stand unquoted in the SQL below.
ServerDatabase::ServerDatabase(TestServer server, bool withSamples)
    : server_(std::move(server)),
      name_(QStringLiteral("test_%1_%2")
                .arg(QCoreApplication::applicationPid())
                .arg(QRandomGenerator::global()->generate())) {
    const Connection admin = Connect(SuperuserConnection(server_, "postgres"));
    // Sent in a call of its own, because PostgreSQL refuses CREATE DATABASE inside a transaction
    // and several statements in one PQexec would form one.
    Run(admin.get(),
        QStringLiteral("CREATE DATABASE %1 TEMPLATE %2")
            .arg(name_, withSamples ? server_.sampleTemplate : server_.schemaTemplate));
    // A copy takes its template's contents, not the rights on the database itself.
    Run(admin.get(), QStringLiteral("REVOKE ALL ON DATABASE %1 FROM PUBLIC; "
                                    "GRANT CONNECT ON DATABASE %1 TO quote_clerk")
                         .arg(name_));
}

ServerDatabase::~ServerDatabase() {
    try {
        // Connects to the postgres database, since a session cannot drop the database it is
        // connected to.
        const Connection admin = Connect(SuperuserConnection(server_, "postgres"));
        // FORCE ends sessions that are still open on the database; without it they would make the
        // drop fail.
        Run(admin.get(), QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name_));
    } catch (const std::exception&) {
        // A server already gone takes its databases with it.
    }
}

QString ServerDatabase::socketConnection() const {
    return SuperuserConnection(server_, name_);
}

// Carries no password, unlike tcpConnection.
QString ServerDatabase::clerkConnection() const {
    return QStringList{KeyValue("host", server_.socket), KeyValue("port", server_.port),
                       KeyValue("user", server_.clerk), KeyValue("dbname", name_)}
        .join(' ');
}

QString ServerDatabase::tcpConnection(const QString& password) const {
    // The server speaks TLS as well; without this libpq would prefer it.
    return QStringList{KeyValue("host", "127.0.0.1"),   KeyValue("port", server_.port),
                       KeyValue("user", server_.clerk), KeyValue("password", password),
                       KeyValue("dbname", name_),       KeyValue("sslmode", "disable")}
        .join(' ');
}

QString ServerDatabase::tlsConnection(const QString& password) const {
    // verify-full compares the host name with the server's certificate, so the name used here must
    // be one the certificate carries.
    QStringList words{KeyValue("host", "localhost"),      KeyValue("port", server_.port),
                      KeyValue("user", server_.tlsClerk), KeyValue("dbname", name_),
                      KeyValue("sslmode", "verify-full"), KeyValue("sslrootcert", server_.caFile)};
    // Without the key, libpq falls back on its own sources, such as PGPASSWORD or a password file.
    if (!password.isEmpty()) {
        words << KeyValue("password", password);
    }
    return words.join(' ');
}

// Runs as the superuser on a fresh connection, so session settings and temporary tables do not
// last into the next call.
void ServerDatabase::run(const QString& sql) const {
    const Connection conn = Connect(socketConnection());
    Run(conn.get(), sql);
}

QStringList ServerDatabase::column(const QString& sql) const {
    const Connection conn = Connect(socketConnection());
    const Result result = Run(conn.get(), sql);
    QStringList values;
    for (int r = 0; r < PQntuples(result.get()); ++r) {
        // PQgetvalue gives an empty string for NULL, so the two look the same in the list.
        values << QString::fromUtf8(PQgetvalue(result.get(), r, 0));
    }
    return values;
}

std::vector<QStringList> ServerDatabase::rows(const QString& sql) const {
    return ServerReader(socketConnection()).rows(sql);
}

// Takes the connection over from Connect's pointer, whose deleter is of another type. It stays
// open for the reader's lifetime, so a transaction begun in one rows call carries on into the
// next.
ServerReader::ServerReader(const QString& connection) : conn_(Connect(connection).release()) {}

ServerReader::~ServerReader() = default;

void ServerReader::Close::operator()(pg_conn* conn) const {
    PQfinish(conn);
}

std::vector<QStringList> ServerReader::rows(const QString& sql) const {
    const Result result = Run(conn_.get(), sql);
    std::vector<QStringList> rows;
    for (int r = 0; r < PQntuples(result.get()); ++r) {
        QStringList row;
        for (int c = 0; c < PQnfields(result.get()); ++c) {
            row << QString::fromUtf8(PQgetvalue(result.get(), r, c));
        }
        rows.push_back(row);
    }
    return rows;
}

ScopedEnvironment::ScopedEnvironment(const char* name, const QString& value) : name_(name) {
    // previous_ stays empty only for a variable that was not set, so the destructor can tell that
    // from one set to an empty text. Guards on the same variable must end in reverse order to
    // bring back the first value.
    if (qEnvironmentVariableIsSet(name)) {
        previous_ = qgetenv(name);
    }
    if (value.isEmpty()) {
        qunsetenv(name);
    } else {
        qputenv(name, value.toUtf8());
    }
}

ScopedEnvironment::~ScopedEnvironment() {
    if (previous_) {
        qputenv(name_, *previous_);
    } else {
        qunsetenv(name_);
    }
}

// Without a named server both pointers stay null and QUOTE_DATABASE is left as it was.
ServerWhenNamed UseTestServerWhenNamed(bool withSamples) {
    ServerWhenNamed named;
    if (const std::optional<TestServer> server = NamedTestServer()) {
        named.database = std::make_unique<ServerDatabase>(*server, withSamples);
        // Comes after the database, whose generated name is part of the connection string.
        named.connection = std::make_unique<ScopedEnvironment>("QUOTE_DATABASE",
                                                               named.database->clerkConnection());
    }
    return named;
}

}  // namespace testsupport
