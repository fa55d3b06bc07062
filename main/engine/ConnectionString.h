#pragma once
// The connection strings the windows use ("Provider=...;Data Source=data.mdb;Mode=ReadWrite;
// Persist Security Info=False") and the connect modes, read into what the engine needs.

#include <QString>

enum class TConnectMode {
    cmUnknown = 0,
    cmRead = 1,
    cmWrite = 2,
    cmReadWrite = 3,
    cmShareDenyNone = 16
};

struct ConnectionSettings {
    QString provider;
    QString dataSource;  // as written; resolved against the current directory on open
    bool readOnly = false;
};

// Throws EDatabaseError for a malformed string, an unknown provider or no data source.
ConnectionSettings ParseConnectionString(const QString& text, TConnectMode mode);
