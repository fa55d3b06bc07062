#pragma once
// The database one run of the model test works on, fresh for each run: data.mdb in a scratch
// folder, or, when the environment names the test server, a database of its own there, which
// every connection of the process opens while this lives. Both start with the model's initial
// rows under the model's row ids, and both are read back as another program would read them.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <array>
#include <memory>
#include <vector>

#include "model/ReferenceModel.h"
#include "support/test_server.h"

namespace model {

class ModelDatabase {
  public:
    ModelDatabase();
    ~ModelDatabase();
    ModelDatabase(const ModelDatabase&) = delete;
    ModelDatabase& operator=(const ModelDatabase&) = delete;

    bool onServer() const { return server_.database != nullptr; }
    EngineRules rules() const { return onServer() ? ServerEngineRules() : FileEngineRules(); }
    // The windows' connection string; on the server the environment wins over its file name.
    QString connectionString() const;
    // Headers and lines as stored, in natural order: row id, then the model's columns.
    std::array<std::vector<QStringList>, 2> storedRows() const;

  private:
    void writeInitialRows() const;
    std::vector<QStringList> read(const QString& sql) const;

    QTemporaryDir folder_;
    QString dbPath_;
    testsupport::ServerWhenNamed server_;
    std::unique_ptr<testsupport::ServerReader> reader_;
};

}  // namespace model
