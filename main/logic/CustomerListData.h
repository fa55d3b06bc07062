#pragma once
// The data of a window that shows the customer list alone: its own connection and the list
// behind DataSource1. The customer window reads and writes; the lookup window shares the file
// with everyone:
//
//   CustomerListData data(Connections::kReadWrite, TConnectMode::cmReadWrite);
//   OpenAtWindowCreation(data.ADOConnection1, data.ADOQuery1);  // as the window is built

#include "data/TADOConnection.h"
#include "data/TADOQuery.h"
#include "data/TDataSource.h"

class Databases;

class CustomerListData {
  public:
    CustomerListData(const QString& connectionString, TConnectMode mode, Databases& databases);
    CustomerListData(const CustomerListData&) = delete;
    CustomerListData& operator=(const CustomerListData&) = delete;

    TADOConnection ADOConnection1;
    TADOQuery ADOQuery1;
    TDataSource DataSource1;
};
