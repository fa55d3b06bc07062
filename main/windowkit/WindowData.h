#pragma once
// How a window's data is built and opened: its own connection, the customer list behind a data
// source, and the "connect, then open" step every window takes as it is built:
//
//   SetUpConnection(ADOConnection1, Connections::kReadWrite, TConnectMode::cmReadWrite);
//   SetUpCustomerList(ADOQuery1, ADOConnection1, DataSource1, "DataSource1");
//   OpenAtWindowCreation(ADOConnection1, ADOQuery1);

#include <QString>

#include "data/engine/ConnectionString.h"

class TADOConnection;
class TADOQuery;
class TCustomADODataSet;
class TDataSource;

void SetUpConnection(TADOConnection& connection, const QString& text, TConnectMode mode);
// The customer list: ADOQuery1 on "select * from customer", static, behind a data source.
void SetUpCustomerList(TADOQuery& query, TADOConnection& connection, TDataSource& source,
                       const QString& sourceName);

// A window's connection and its first data set open while the window is built: each failure
// is shown on its own and the window opens all the same (the data set tries to connect again
// when the connection failed).
void OpenAtWindowCreation(TADOConnection& connection, TCustomADODataSet& dataSet);
