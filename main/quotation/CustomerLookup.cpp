#include "quotation/CustomerLookup.h"

#include "data/QueryCatalogue.h"
#include "quotation/QuotationData.h"

CustomerLookupData::CustomerLookupData() {
    ADOConnection1.setObjectName(QStringLiteral("ADOConnection1"));
    ADOConnection1.SetConnectionString(kLookupConnectionString);
    ADOConnection1.SetMode(TConnectMode::cmShareDenyNone);

    ADOQuery1.setObjectName(QStringLiteral("ADOQuery1"));
    ADOQuery1.SetConnection(&ADOConnection1);
    ADOQuery1.SetCursorType(TCursorType::ctStatic);
    ADOQuery1.SQL().Add(Queries::kAllCustomers);
    DataSource1.setObjectName(QStringLiteral("DataSource1"));
    DataSource1.SetDataSet(&ADOQuery1);
}

void CustomerLookupData::OpenAtCreation() {
    OpenAtWindowCreation(ADOConnection1, ADOQuery1);
}

void ShowClickedCustomer(const TADOQuery& lookup, TADOQuery& ownerCustomers) {
    const QString number = lookup.FieldByName(QStringLiteral("Cust_no")).AsString();
    ownerCustomers.Locate(QStringLiteral("Cust_NO"), number);
}
