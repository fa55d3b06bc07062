#include "quotation/logic/CustomerLookup.h"

#include "data/QueryCatalogue.h"

CustomerLookupData::CustomerLookupData()
    : CustomerListData(Connections::kShareDenyNone, TConnectMode::cmShareDenyNone) {}

void ShowClickedCustomer(const TADOQuery& lookup, TADOQuery& ownerCustomers) {
    const QString number = lookup.FieldByName(QStringLiteral("Cust_no")).AsString();
    ownerCustomers.Locate(QStringLiteral("Cust_NO"), number);
}
