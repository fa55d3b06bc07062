#include "windowkit/WaitCursor.h"

#include <QApplication>
#include <QCursor>

// Set and restored in pairs, so a wait inside another leaves the outer one's cursor standing.
void ShowWaitCursor(bool waiting) {
    if (waiting) {
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    } else {
        QApplication::restoreOverrideCursor();
    }
}
