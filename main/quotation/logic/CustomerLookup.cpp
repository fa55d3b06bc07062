#include "quotation/logic/CustomerLookup.h"

#include "data/QueryCatalogue.h"
#include "logic/DataSetUp.h"

CustomerLookupData::CustomerLookupData() {
    SetUpConnection(ADOConnection1, Connections::kShareDenyNone, TConnectMode::cmShareDenyNone);
    SetUpCustomerList(ADOQuery1, ADOConnection1, DataSource1, QStringLiteral("DataSource1"));
}

void ShowClickedCustomer(const TADOQuery& lookup, TADOQuery& ownerCustomers) {
    const QString number = lookup.FieldByName(QStringLiteral("Cust_no")).AsString();
    ownerCustomers.Locate(QStringLiteral("Cust_NO"), number);
}
