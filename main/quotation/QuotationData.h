#pragma once
// The data each quotation window owns: its own connection to data.mdb, the customer query that
// feeds the customer-name box, the header set and the line set with their data sources. Two
// quotation windows share nothing but the file.
//
//   QuotationData data;      // built with its settings, nothing opened yet
//   data.OpenAtCreation();   // connects and opens the customer query, as the window is built
//
// The members are declared so that they are destroyed line set first: a line set that outlived
// the header's data source would settle (and post) its pending line on the way out, while a
// closing window discards what was not posted.

#include "data/TADOConnection.h"
#include "data/TADODataSet.h"
#include "data/TADOQuery.h"
#include "data/TDataSource.h"

class QuotationData {
  public:
    QuotationData();
    QuotationData(const QuotationData&) = delete;
    QuotationData& operator=(const QuotationData&) = delete;

    // Connects, then opens the customer query. Each failure is shown in the error box on its
    // own and leaves the window to open with that part closed.
    void OpenAtCreation();

    TADOConnection ADOConnection1;
    TADOQuery ADOQuery1;  // customers; its current row feeds the customer-name box
    TDataSource DataSource3;
    TADODataSet ADODataSetMaster;  // quotation headers
    TDataSource DataSourceMaster;
    TADODataSet ADODataSetDilate;  // quotation lines, linked to the headers by Find
    TDataSource DataSourceDitale;
};
