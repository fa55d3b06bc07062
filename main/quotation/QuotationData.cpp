/*
 * Wires a quotation window's connection, customer query, header set and line set to their data
 * sources. The constructor only sets properties; OpenAtCreation then opens the connection and the
 * customer query, not the header or line set. The two SetUp functions also serve the customer
 * lookup, which passes its own connection text, mode and source name.
 */
#include "quotation/QuotationData.h"

#include "data/QueryCatalogue.h"
#include "furniture/CommandGuard.h"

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
    // Adds to the query's text rather than replacing it, so this may run only once for a query; a
    // second call would leave the statement there twice.
    query.SQL().Add(Queries::kAllCustomers);
    source.setObjectName(sourceName);
    source.SetDataSet(&query);
}

QuotationData::QuotationData() {
    SetUpConnection(ADOConnection1, Connections::kReadWrite, TConnectMode::cmReadWrite);
    SetUpCustomerList(ADOQuery1, ADOConnection1, DataSource3, QStringLiteral("DataSource3"));

    ADODataSetMaster.setObjectName(QStringLiteral("ADODataSetMaster"));
    ADODataSetMaster.SetConnection(&ADOConnection1);
    ADODataSetMaster.SetCursorType(TCursorType::ctStatic);
    ADODataSetMaster.SetCommandText(Queries::kAllHeaders);
    DataSourceMaster.setObjectName(QStringLiteral("DataSourceMaster"));
    DataSourceMaster.SetDataSet(&ADODataSetMaster);

    // The line set gets its text and its link from the first Find.
    ADODataSetDilate.setObjectName(QStringLiteral("ADODataSetDilate"));
    ADODataSetDilate.SetConnection(&ADOConnection1);
    DataSourceDitale.setObjectName(QStringLiteral("DataSourceDitale"));
    DataSourceDitale.SetDataSet(&ADODataSetDilate);
}

void QuotationData::OpenAtCreation() {
    OpenAtWindowCreation(ADOConnection1, ADOQuery1);
}
