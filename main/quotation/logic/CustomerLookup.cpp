/*
 * Ties the two customer queries only by the customer number, read as text from the lookup's row
 * and located in the owner's.
 */
#include "quotation/logic/CustomerLookup.h"

#include "data/QueryCatalogue.h"

CustomerLookupData::CustomerLookupData(Databases& databases)
    : CustomerListData(Connections::kShareDenyNone, TConnectMode::cmShareDenyNone, databases) {}

void ShowClickedCustomer(const TADOQuery& lookup, TADOQuery& ownerCustomers) {
    const QString number = lookup.FieldByName(QStringLiteral("Cust_no")).AsString();
    ownerCustomers.Locate(QStringLiteral("Cust_NO"), number);
}
