#pragma once
// A data.mdb in a temporary current folder, with a connection and data sets on it as the
// windows make them; run with the test server named, a fresh database of the server with the
// same rows instead, which every connection of the case then opens.

#include <gtest/gtest.h>

#include <QStringList>
#include <memory>

#include "data/QueryCatalogue.h"
#include "data/TADOConnection.h"
#include "data/TADODataSet.h"
#include "data/TADOQuery.h"
#include "engine/DatabaseError.h"
#include "engine/Databases.h"
#include "support/working_database.h"

class DataTest : public ::testing::Test {
  protected:
    bool OnServer() const { return db.onServer(); }
    void RunSql(const QString& sql) { db.run(sql); }
    QStringList Column(const QString& table, const QString& column) {
        return db.column(table, column);
    }

    static constexpr int kManyCustomers = 3000;  // far more rows than an open reads at once
    // Adds the customers T1 to T<count>, named "name 1" and so on.
    void AddNumberedCustomers(int count = kManyCustomers) {
        RunSql(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n "
                              "where i < %1) insert into customer (cust_no, cust_name) "
                              "select 'T' || i, 'name ' || i from n")
                   .arg(count));
    }
    std::unique_ptr<TADOConnection> Connect() {
        auto connection = std::make_unique<TADOConnection>(databases);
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
    // A search of the program's, its parameter set, not yet open.
    std::unique_ptr<TADOQuery> Query(TADOConnection& connection, const SearchQuery& search) {
        auto query = Query(connection, search.sql);
        for (const auto& [name, value] : search.parameters) {
            query->SetParameter(name, value);
        }
        return query;
    }
    // A search of the program's that finds no customer.
    static SearchQuery NoCustomer() { return Searches::CustomersByNumber("none"); }

    testsupport::WorkingDatabase db;
    const testsupport::TempWorkDir& work = db.folder();
    Databases databases = Databases::Choose();  // after db, which may name the server
};
