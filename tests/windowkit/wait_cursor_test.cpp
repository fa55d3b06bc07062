// The wait cursor over every window while the server is waited for, and the arrow back after.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>

#include "windowkit/WaitCursor.h"

namespace {

Qt::CursorShape Shown() {
    const QCursor* cursor = QApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::ArrowCursor;
}

TEST(WaitCursorTest, ShowsWhileWaitingAndRestoresWhatWasThere) {
    ShowWaitCursor(true);
    EXPECT_EQ(Shown(), Qt::WaitCursor);
    ShowWaitCursor(false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Another program part's own cursor comes back after the wait.
    QApplication::setOverrideCursor(QCursor(Qt::PointingHandCursor));
    ShowWaitCursor(true);
    EXPECT_EQ(Shown(), Qt::WaitCursor);
    ShowWaitCursor(false);
    EXPECT_EQ(Shown(), Qt::PointingHandCursor);
    QApplication::restoreOverrideCursor();
}

}  // namespace
