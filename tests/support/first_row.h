#pragma once
// Waiting, as a clerk looks only once the answer is in, for a data set whose open did not wait
// for its first row: the event loop runs until that row is the current row, or the fetch is
// known to have none; or for every row of a fetch, which a grid shows as they arrive.
//
//   quotation.DBEdit1.Type("S002");
//   AwaitFirstRow(quotation.data.ADOQuery1);
//   EXPECT_EQ(quotation.DBEdit2.Text(), "華興塑膠");

#include <QCoreApplication>

#include "data/TCustomADODataSet.h"

namespace testsupport {

inline void AwaitFirstRow(const TCustomADODataSet& set) {
    if (!set.Active() || set.RecNo() >= 0 || !set.HasRecord(0)) {  // HasRecord waits for it
        return;
    }
    while (set.Active() && set.RecNo() < 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

// The same, until every row of the fetch has arrived.
inline void AwaitFetched(const TCustomADODataSet& set) {
    while (set.Fetching()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

}  // namespace testsupport
