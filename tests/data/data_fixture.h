#pragma once
// A data.mdb in a temporary current folder, with a connection and data sets on it as the
// windows make them.

#include <gtest/gtest.h>

#include <QStringList>
#include <memory>

#include "data/QueryCatalogue.h"
#include "data/TADOConnection.h"
#include "data/TADODataSet.h"
#include "data/TADOQuery.h"
#include "data/engine/DatabaseError.h"
#include "support/temp_database.h"

class DataTest : public ::testing::Test {
  protected:
    void SetUp() override { work.createDataMdb(); }

    std::unique_ptr<TADOConnection> Connect() {
        auto connection = std::make_unique<TADOConnection>();
        connection->SetConnectionString(Connections::kReadWrite);
        connection->SetMode(TConnectMode::cmReadWrite);
        return connection;
    }

    std::unique_ptr<TADOQuery> Query(TADOConnection& connection, const QString& sql,
                                     const QString& name = "ADOQuery1") {
        auto query = std::make_unique<TADOQuery>();
        query->setObjectName(name);
        query->SetConnection(&connection);
        query->SQL().Add(sql);
        return query;
    }

    // One column of a table as the file holds it now, in natural order, read with SQLite
    // itself (numbers as SQLite prints them, no value as "").
    QStringList Column(const QString& table, const QString& column) {
        return testsupport::ReadColumn(work.filePath("data.mdb"),
                                       "select " + column + " from " + table + " order by _rowid_");
    }

    testsupport::TempWorkDir work;
};
