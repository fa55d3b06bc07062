#pragma once
// The data of a customer lookup window: its own connection (denying nothing to others) and the
// customer list, read once as the window is built. A click on a customer moves the owning
// quotation window's customer query to that customer, so its customer-name box shows it:
//
//   CustomerLookupData lookup;
//   OpenAtWindowCreation(lookup.ADOConnection1, lookup.ADOQuery1);
//   ShowClickedCustomer(lookup.ADOQuery1, quotation.ADOQuery1);

#include "logic/CustomerListData.h"

class CustomerLookupData : public CustomerListData {
  public:
    explicit CustomerLookupData(Databases& databases);
};

// Locates the lookup's current customer in the owner's customer query by the whole number. A
// number the owner's query does not hold leaves it where it was; a closed owner query fails.
void ShowClickedCustomer(const TADOQuery& lookup, TADOQuery& ownerCustomers);
