#pragma once
// What the import tool needs of an office's server database: a session of its own, the
// tables the programs see there (in the order the schema made them) with their columns, and
// commands that stop the run with the server's words when refused.

#include <QString>
#include <vector>

#include "importer/TableMapping.h"
#include "postgresql/PgConnect.h"

namespace jetimport {

class ServerDatabase {
  public:
    // Connects and starts the session; throws ImportError naming the server (never the
    // password).
    explicit ServerDatabase(const QString& connection);

    PGconn* conn() const { return session_.conn.get(); }
    // "database quote on the database server at 127.0.0.1 port 5432"
    QString place() const;
    std::vector<TargetTable> tables() const;

    // Runs a command; throws ImportError with the server's words when it is refused.
    PgResult run(const QString& sql) const;
    // The server's words for a refused command, without any secret of the connection.
    QString refusal(const PGresult* result) const;

  private:
    ServerSession session_;
};

}  // namespace jetimport
