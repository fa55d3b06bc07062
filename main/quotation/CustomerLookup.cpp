/*
 * Sets up the lookup's own connection and customer list, and carries a pick over to the owner: the
 * number in the lookup's current row is searched for in the owner's customer query.
 */
#include "quotation/CustomerLookup.h"

#include "data/QueryCatalogue.h"
#include "windowkit/WindowData.h"

CustomerLookupData::CustomerLookupData() {
    SetUpConnection(ADOConnection1, Connections::kShareDenyNone, TConnectMode::cmShareDenyNone);
    SetUpCustomerList(ADOQuery1, ADOConnection1, DataSource1, QStringLiteral("DataSource1"));
}

void CustomerLookupData::OpenAtCreation() {
    OpenAtWindowCreation(ADOConnection1, ADOQuery1);
}

void ShowClickedCustomer(const TADOQuery& lookup, TADOQuery& ownerCustomers) {
    const QString number = lookup.FieldByName(QStringLiteral("Cust_no")).AsString();
    ownerCustomers.Locate(QStringLiteral("Cust_NO"), number);
}
