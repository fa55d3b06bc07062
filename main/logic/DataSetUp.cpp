/*
 * Configures objects the caller owns and opens none of them itself. The query is handed the
 * connection's address and the source the query's, so the three belong together in one holder, as
 * in CustomerListData.
 */
#include "logic/DataSetUp.h"

#include "data/QueryCatalogue.h"
#include "data/TADOConnection.h"
#include "data/TADOQuery.h"
#include "data/TDataSource.h"

void SetUpConnection(TADOConnection& connection, const QString& text, TConnectMode mode) {
    connection.setObjectName(QStringLiteral("ADOConnection1"));
    connection.SetConnectionString(text);
    connection.SetMode(mode);
}

void SetUpCustomerList(TADOQuery& query, TADOConnection& connection, TDataSource& source,
                       const QString& sourceName) {
    query.setObjectName(QStringLiteral("ADOQuery1"));
    query.SetConnection(&connection);
    query.SetCursorType(TCursorType::ctStatic);
    query.SQL().Add(Queries::kAllCustomers);
    source.setObjectName(sourceName);
    source.SetDataSet(&query);
}
