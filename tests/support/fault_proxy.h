#pragma once
// A loopback proxy between libpq and the private test server that loses or holds back the
// server's answer to one chosen command, for tests of what a client does when the link fails
// at the worst moment: after the server has done the work, before the client hears of it.
//
//   testsupport::FaultProxy proxy(server.port.toUShort());
//   proxy.dropAfterReply("INSERT");
//   PGconn* conn = PQconnectdb(proxy.throughProxy(database.tcpConnection(password)));
//
// It reads the PostgreSQL v3 protocol just far enough to know each command's SQL text: a simple
// query's text, or for the extended protocol the text parsed for the statement a Bind runs
// (a batch of Parse/Bind/Execute is one command, complete at its Sync). A batch that runs
// nothing (a Parse alone, as PQprepare sends) is not a command. Commands are matched by how
// their text begins, in any case, after leading blanks; a text of several statements by its
// first. Clients must not ask for TLS (sslmode=disable): an encrypted link is passed through
// unread. One background thread does all the forwarding; every call here is thread-safe.

#include <QString>
#include <memory>

namespace testsupport {

class FaultProxy {
  public:
    // Listens on 127.0.0.1 at a free port and forwards every client to 127.0.0.1:upstreamPort.
    // Throws std::runtime_error when it cannot listen.
    explicit FaultProxy(quint16 upstreamPort);
    ~FaultProxy();  // stops the thread, closes every socket
    FaultProxy(const FaultProxy&) = delete;
    FaultProxy& operator=(const FaultProxy&) = delete;

    quint16 port() const;
    // A key=value connection string to 127.0.0.1 (ServerDatabase::tcpConnection) sent through
    // the proxy instead: libpq takes the last of a repeated key.
    QString throughProxy(const QString& connection) const;

    // The nth command from now whose text begins with startsWith is sent to the server; its
    // whole answer, up to the ReadyForQuery that ends it, is read and thrown away, and both
    // sides of that connection are closed. Fires once.
    void dropAfterReply(const QString& startsWith, int nth = 1);
    // The same command is sent to the server; then that connection forwards nothing more either
    // way, both sockets staying open, until releaseStall(). Fires once.
    void stallAfter(const QString& startsWith, int nth = 1);
    // Closes every stalled connection; returns once they are closed.
    void releaseStall();

    // How many armed faults have fired.
    int faultsFired() const;
    // How many commands since the proxy started, over all connections, began with startsWith.
    int commandsSeen(const QString& startsWith) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace testsupport
