/*
 * Queues one command at a time, holding busy_ from the press until the queued call ends, even if
 * the command was skipped.
 */
#include "windowkit/CommandPresses.h"

#include <QApplication>
#include <QPointer>

#include "windowkit/CommandGuard.h"

void CommandPresses::Press(std::function<void()> command) {
    if (busy_) {
        return;
    }
    busy_ = true;
    QMetaObject::invokeMethod(
        this,
        [this, command = std::move(command)] {
            // The command may delete the window, and this object with it.
            const QPointer<CommandPresses> alive(this);
            if (QApplication::activeModalWidget() == nullptr) {
                RunGuarded(command);
            }
            if (alive) {
                busy_ = false;
            }
        },
        Qt::QueuedConnection);
}
