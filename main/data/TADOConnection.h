#pragma once
// A connection to data.mdb: its connection string and mode, opened on demand by the data sets
// that use it, on the database the program chose (Databases.h).

#include <QObject>
#include <QString>
#include <memory>

#include "engine/ConnectionString.h"

class DatabaseEngine;
class Databases;

class TADOConnection : public QObject {
    Q_OBJECT
  public:
    explicit TADOConnection(Databases& databases, QObject* parent = nullptr);
    ~TADOConnection() override;

    void SetConnectionString(const QString& text);
    TConnectMode Mode() const { return mode_; }
    void SetMode(TConnectMode mode) { mode_ = mode; }

    void Open();
    void Close();

    const DatabaseEngine& Engine();  // opens the connection first when closed

  signals:
    void closing();  // data sets on this connection close with it

  private:
    QString connectionString_;
    TConnectMode mode_ = TConnectMode::cmUnknown;
    Databases& databases_;
    std::shared_ptr<const DatabaseEngine> engine_;  // shared with other windows on a server
};
