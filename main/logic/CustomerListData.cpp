/*
 * Joins a connection, query and data source in the constructor and leaves opening them to the
 * owner.
 */
#include "logic/CustomerListData.h"

#include "logic/DataSetUp.h"

CustomerListData::CustomerListData(const QString& connectionString, TConnectMode mode,
                                   Databases& databases)
    : ADOConnection1(databases) {
    SetUpConnection(ADOConnection1, connectionString, mode);
    SetUpCustomerList(ADOQuery1, ADOConnection1, DataSource1, QStringLiteral("DataSource1"));
}
