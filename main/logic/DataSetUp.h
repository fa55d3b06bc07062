#pragma once
// How the windows' data holders set up their connection and the customer list they share:
//
//   SetUpConnection(ADOConnection1, Connections::kReadWrite, TConnectMode::cmReadWrite);
//   SetUpCustomerList(ADOQuery1, ADOConnection1, DataSource1, "DataSource1");

#include <QString>

#include "engine/ConnectionString.h"

class TADOConnection;
class TADOQuery;
class TDataSource;

void SetUpConnection(TADOConnection& connection, const QString& text, TConnectMode mode);
// The customer list: ADOQuery1 on "select * from customer", static, behind a data source.
void SetUpCustomerList(TADOQuery& query, TADOConnection& connection, TDataSource& source,
                       const QString& sourceName);
