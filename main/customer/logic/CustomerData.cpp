/*
 * Sets up the connection first, because the query's setup is given that connection.
 */
#include "customer/logic/CustomerData.h"

#include "data/QueryCatalogue.h"
#include "logic/DataSetUp.h"

CustomerData::CustomerData() {
    SetUpConnection(ADOConnection1, Connections::kReadWrite, TConnectMode::cmReadWrite);
    SetUpCustomerList(ADOQuery1, ADOConnection1, DataSource1, QStringLiteral("DataSource1"));
}
