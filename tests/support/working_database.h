#pragma once
// The database a case works on. Always data.mdb in a temporary folder that is the current one
// while the case runs; and when the case runs as "server:<case>" (the environment names the
// test server, see test_server.h), a fresh database of the server with the same rows, which
// every connection of the process then opens instead. Cases read and change the rows through
// it as another program would, whichever engine holds them:
//
//   testsupport::WorkingDatabase db;
//   db.run("DELETE FROM customer");
//   EXPECT_EQ(db.column("customer", "cust_no"), QStringList{});

#include <QString>
#include <QStringList>

#include "support/temp_database.h"
#include "support/test_server.h"

namespace testsupport {

class WorkingDatabase {
  public:
    explicit WorkingDatabase(bool withSamples = true);

    bool onServer() const { return server_.database != nullptr; }
    const TempWorkDir& folder() const { return folder_; }

    // Runs SQL; mixed-case names go in double quotes, which both engines read alike.
    void run(const QString& sql) const;
    // Takes a table away, or renames it, as an administrator might while a window is open.
    void dropTable(const QString& table) const;
    void renameTable(const QString& table, const QString& newName) const;
    // One column (or expression) of a table in natural order, as the engine's own client
    // prints it; no value as "".
    QStringList column(const QString& table, const QString& column) const;

  private:
    TempWorkDir folder_;
    ServerWhenNamed server_;
};

}  // namespace testsupport
