#include "quotation/logic/QuotationData.h"

#include "data/QueryCatalogue.h"
#include "logic/DataSetUp.h"

QuotationData::QuotationData(Databases& databases) : ADOConnection1(databases) {
    SetUpConnection(ADOConnection1, Connections::kReadWrite, TConnectMode::cmReadWrite);
    SetUpCustomerList(ADOQuery1, ADOConnection1, DataSource3, QStringLiteral("DataSource3"));
    // Every key in the customer-number box opens a search: none waits for its answer, and the
    // name box shows the first customer found when it is found.
    ADOQuery1.SetExecuteOptions(eoAsyncFetchNonBlocking);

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
