#include "quotation/QuotationData.h"

#include "data/QueryCatalogue.h"
#include "furniture/CommandGuard.h"

QuotationData::QuotationData() {
    ADOConnection1.setObjectName(QStringLiteral("ADOConnection1"));
    ADOConnection1.SetConnectionString(kQuotationConnectionString);
    ADOConnection1.SetMode(TConnectMode::cmReadWrite);

    ADOQuery1.setObjectName(QStringLiteral("ADOQuery1"));
    ADOQuery1.SetConnection(&ADOConnection1);
    ADOQuery1.SetCursorType(TCursorType::ctStatic);
    ADOQuery1.SQL().Add(Queries::kAllCustomers);
    DataSource3.setObjectName(QStringLiteral("DataSource3"));
    DataSource3.SetDataSet(&ADOQuery1);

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

void OpenAtWindowCreation(TADOConnection& connection, TCustomADODataSet& dataSet) {
    RunGuarded([&] { connection.Open(); });
    RunGuarded([&] { dataSet.Open(); });  // tries to connect again when the connection failed
}
