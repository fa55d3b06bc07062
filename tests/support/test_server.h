#pragma once
// The private PostgreSQL server that CTest starts for the tests that ask for it
// (scripts/test-postgres.sh, the "postgres" fixture), and fresh databases on it. The
// environment variable QUOTE_TEST_POSTGRES names the server's connection file; a suite that
// runs on the server as well as on the file calls UseTestServerWhenNamed() in its fixture:
//
//   testsupport::ServerWhenNamed server = testsupport::UseTestServerWhenNamed(true);
//   // every connection of the process now opens a fresh copy of the sample database

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

struct pg_conn;  // libpq's connection, seen only by test_server.cpp

namespace testsupport {

struct TestServer {
    QString folder;  // of the connection file
    QString socket;  // folder of the Unix socket
    QString port;
    QString superuser;
    QString clerk;  // a clerk's login in quote_clerk, over the socket or 127.0.0.1 with a password
    QString password;
    QString tlsClerk;  // another clerk's login, refused over 127.0.0.1 without TLS
    QString tlsPassword;
    QString caFile;          // the certificate authority that signed the server's certificate
    QString schemaTemplate;  // the tables, no rows
    QString sampleTemplate;  // the tables and the sample rows
};

// The server the environment names, or nothing when it names none.
std::optional<TestServer> NamedTestServer();
// The server CTest started for a test that cannot run without it; throws when the environment
// names none (the test was run by hand, not through ctest).
TestServer RequiredTestServer();
// The server a connection file describes; throws std::runtime_error when it is missing.
TestServer ReadTestServer(const QString& connectionFile);

// A server of one test's own (scripts/test-postgres.sh in a folder of the build tree), for a
// test that stops and starts it: the shared one stays up for the others.
class PrivateTestServer {
  public:
    explicit PrivateTestServer(const QString& folder);
    ~PrivateTestServer();
    PrivateTestServer(const PrivateTestServer&) = delete;
    PrivateTestServer& operator=(const PrivateTestServer&) = delete;

    const TestServer& server() const { return server_; }
    void halt() const;     // stops it, keeping its data
    void restart() const;  // starts it again (or anew) on the same socket and port
    void pause() const;    // freezes it: connections stay open and nothing answers
    void resume() const;

  private:
    QString folder_;
    TestServer server_;
};

// A database of its own for one test, copied from a template; dropped again at the end.
class ServerDatabase {
  public:
    ServerDatabase(TestServer server, bool withSamples);
    ~ServerDatabase();
    ServerDatabase(const ServerDatabase&) = delete;
    ServerDatabase& operator=(const ServerDatabase&) = delete;

    const QString& name() const { return name_; }
    const TestServer& server() const { return server_; }
    // The superuser over the Unix socket (trusted).
    QString socketConnection() const;
    // A clerk's login, with a clerk's rights only, over the Unix socket (trusted).
    QString clerkConnection() const;
    // The clerk over 127.0.0.1 with a password, in plain TCP as a test's proxy forwards it.
    QString tcpConnection(const QString& password) const;
    // The TLS clerk at localhost as an office workstation connects: verify-full against the
    // server's certificate authority; with no password word when none is given.
    QString tlsConnection(const QString& password) const;
    // Runs SQL as the superuser; throws std::runtime_error with the server's words.
    void run(const QString& sql) const;
    // The first column of every row, as text ("" for no value).
    QStringList column(const QString& sql) const;
    // Every column of every row, as text ("" for no value).
    std::vector<QStringList> rows(const QString& sql) const;

  private:
    TestServer server_;
    QString name_;
};

// One connection kept open for many reads, for a test that reads the rows back after every
// step (a connection per read would cost the server a new process each time).
class ServerReader {
  public:
    explicit ServerReader(const QString& connection);  // throws std::runtime_error
    ~ServerReader();
    ServerReader(const ServerReader&) = delete;
    ServerReader& operator=(const ServerReader&) = delete;

    // Every row a query returns, each column as the server prints it ("" for no value);
    // throws std::runtime_error with the server's words.
    std::vector<QStringList> rows(const QString& sql) const;

  private:
    struct Close {
        void operator()(pg_conn* conn) const;
    };
    std::unique_ptr<pg_conn, Close> conn_;
};

// Sets an environment variable while it lives (unsets it for an empty value), then restores
// the previous state.
class ScopedEnvironment {
  public:
    ScopedEnvironment(const char* name, const QString& value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  private:
    const char* name_;
    std::optional<QByteArray> previous_;
};

// A fresh database with QUOTE_DATABASE naming it, for a clerk's login, while it lives.
struct ServerWhenNamed {
    std::unique_ptr<ServerDatabase> database;
    std::unique_ptr<ScopedEnvironment> connection;
};

// When the environment names the test server: a fresh database for the process, which every
// connection then opens; otherwise nothing, and the connections open the file as before.
ServerWhenNamed UseTestServerWhenNamed(bool withSamples);

}  // namespace testsupport
