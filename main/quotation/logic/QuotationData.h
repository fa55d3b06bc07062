#pragma once
// The data each quotation window owns: its own connection to data.mdb, the customer query that
// feeds the customer-name box, the header set and the line set with their data sources. Two
// quotation windows share nothing but the file.
//
//   QuotationData data;                                        // built, nothing opened yet
//   OpenAtWindowCreation(data.ADOConnection1, data.ADOQuery1);  // as the window is built
//
// The members are declared so that they are destroyed line set first: a line set that outlived
// the header's data source would settle (and post) its pending line on the way out, while a
// closing window discards what was not posted.

#include "data/TADOConnection.h"
#include "data/TADODataSet.h"
#include "data/TADOQuery.h"
#include "data/TDataSource.h"

class Databases;

class QuotationData {
  public:
    explicit QuotationData(Databases& databases);
    QuotationData(const QuotationData&) = delete;
    QuotationData& operator=(const QuotationData&) = delete;

    TADOConnection ADOConnection1;
    TADOQuery ADOQuery1;  // customers; its current row feeds the customer-name box
    TDataSource DataSource3;
    TADODataSet ADODataSetMaster;  // quotation headers
    TDataSource DataSourceMaster;
    TADODataSet ADODataSetDilate;  // quotation lines, linked to the headers by Find
    TDataSource DataSourceDitale;
};
