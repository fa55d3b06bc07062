#pragma once
// The same starting data on both engines: data.mdb in a temporary current folder and a fresh
// database on the private test server, each made from its schema and the sample rows. Engines
// are opened as the programs open them, through a fresh Databases::Choose(), the server chosen by
// QUOTE_DATABASE. The user's own settings are kept out: QSettings reads the temporary folder.

#include <gtest/gtest.h>

#include <QSettings>
#include <memory>
#include <stdexcept>

#include "engine/DatabaseError.h"
#include "engine/Databases.h"
#include "engine/Engine.h"
#include "engine/ProgramQueries.h"
#include "engine/ServerConnection.h"
#include "support/temp_database.h"
#include "support/test_server.h"

enum class EngineKind { File, Server };

inline const char* NameOf(EngineKind kind) {
    return kind == EngineKind::File ? "file" : "server";
}

using testsupport::RequiredTestServer;

inline const ConnectionSettings kDataMdb{"Microsoft.Jet.OLEDB.4.0", "data.mdb", false};

// An engine as a program just started opens it: on the database the variable or the setting
// chooses, with sessions of its own.
inline std::shared_ptr<const DatabaseEngine> OpenAsStarted(const ConnectionSettings& settings) {
    Databases databases = Databases::Choose();
    return databases.open(settings);
}

// The program's query of every row of one of the three tables.
inline QString AllRowsOf(const QString& table) {
    if (table == QLatin1String("customer")) {
        return ProgramQueries::kAllCustomers.text;
    }
    return table == QLatin1String("Quomaster") ? ProgramQueries::kAllHeaders.text
                                               : ProgramQueries::kAllLines.text;
}

struct WindowQuery;  // server_engine_test.cpp

class BothEngines : public ::testing::Test {
  protected:
    void SetUp() override {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, work.path());
        work.createDataMdb();
    }

    // An engine on the data.mdb of the current folder, or on the test database.
    std::shared_ptr<const DatabaseEngine> Open(EngineKind kind, bool readOnly = false) const {
        const testsupport::ScopedEnvironment connection(
            kServerConnectionVariable,
            kind == EngineKind::Server ? server.clerkConnection() : QString());
        ConnectionSettings settings = kDataMdb;
        settings.readOnly = readOnly;
        return OpenAsStarted(settings);
    }

    // A query as a window holds it, opened on the file or on the test database.
    std::unique_ptr<WindowQuery> OpenQuery(EngineKind kind, const QString& sql) const;

    // The first column of every row a plain reader of the file or of the test database gets for
    // `sql` (the database's own dialect), past the engine.
    QStringList Read(EngineKind kind, const QString& sql) const {
        return kind == EngineKind::Server ? server.column(sql)
                                          : testsupport::ReadColumn(work.filePath("data.mdb"), sql);
    }

    testsupport::TempWorkDir work;
    testsupport::ServerDatabase server{RequiredTestServer(), true};
};
