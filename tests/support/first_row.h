#pragma once
// Waiting, as a clerk looks only once the answer is in, for a data set whose open did not wait
// for its first row: the event loop runs until that row is the current row, or the fetch is
// known to have none; or for every row of a fetch, which a grid shows as they arrive.
//
//   quotation.DBEdit1.Type("S002");
//   AwaitFirstRow(quotation.data.ADOQuery1);
//   EXPECT_EQ(quotation.DBEdit2.Text(), "華興塑膠");

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include "data/TCustomADODataSet.h"

namespace testsupport {

// Runs the event loop until `done`; a test that waits half a minute fails instead of hanging.
template <typename Done>
void AwaitWhileRunning(Done done) {
    const QDeadlineTimer deadline(30000);
    while (!done()) {
        if (deadline.hasExpired()) {
            ADD_FAILURE() << "the rows never arrived";
            return;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

inline void AwaitFirstRow(const TCustomADODataSet& set) {
    if (!set.Active() || set.RecNo() >= 0 || !set.HasRecord(0)) {  // HasRecord waits for it
        return;
    }
    AwaitWhileRunning([&set] { return !set.Active() || set.RecNo() >= 0; });
}

// The same, until every row of the fetch has arrived (or reading it failed).
inline void AwaitFetched(const TCustomADODataSet& set) {
    AwaitWhileRunning([&set] { return !set.Fetching(); });
}

}  // namespace testsupport
