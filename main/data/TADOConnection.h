#pragma once
// A connection to data.mdb: its connection string and mode, opened on demand by the data sets
// that use it.

#include <QObject>
#include <QString>
#include <memory>

#include "data/engine/ConnectionString.h"

class DatabaseEngine;

class TADOConnection : public QObject {
    Q_OBJECT
  public:
    explicit TADOConnection(QObject* parent = nullptr);
    ~TADOConnection() override;

    QString ConnectionString() const { return connectionString_; }
    void SetConnectionString(const QString& text);
    TConnectMode Mode() const { return mode_; }
    void SetMode(TConnectMode mode) { mode_ = mode; }
    QString Provider() const;
    bool LoginPrompt() const { return false; }  // no login is ever asked for
    bool KeepConnection() const { return true; }

    bool Connected() const { return engine_ != nullptr; }
    void SetConnected(bool on);
    void Open();
    void Close();

    const DatabaseEngine& Engine();  // opens the connection first when closed

  signals:
    void closing();  // data sets on this connection close with it

  private:
    QString connectionString_;
    TConnectMode mode_ = TConnectMode::cmUnknown;
    std::unique_ptr<DatabaseEngine> engine_;
};
