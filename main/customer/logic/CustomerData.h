#pragma once
// The data each customer window owns: its own connection to data.mdb and the customer list
// behind the data source that its grid and editors show.
//
//   CustomerData data;                                        // built, nothing opened yet
//   OpenAtWindowCreation(data.ADOConnection1, data.ADOQuery1);  // as the window is built

#include "data/TADOConnection.h"
#include "data/TADOQuery.h"
#include "data/TDataSource.h"

class CustomerData {
  public:
    CustomerData();
    CustomerData(const CustomerData&) = delete;
    CustomerData& operator=(const CustomerData&) = delete;

    TADOConnection ADOConnection1;
    TADOQuery ADOQuery1;
    TDataSource DataSource1;
};
