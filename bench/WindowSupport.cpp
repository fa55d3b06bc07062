/*
 * Lets window benchmarks wait on the event loop and run without dialogs, whose texts are recorded
 * instead.
 */
#include "WindowSupport.h"

#include <QElapsedTimer>

namespace bench {

bool ProcessEventsUntil(const std::function<bool()>& done, double timeoutSeconds) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        // The time limit is checked between rounds of events, so one slow handler can overrun it.
        if (timer.elapsed() > timeoutSeconds * 1000) {
            return false;
        }
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

SilentPrompts& SilentPrompts::Install() {
    auto* prompts = new SilentPrompts;
    PromptService::install(prompts);
    return *prompts;
}

// Answers no, so whatever asked does not go ahead.
bool SilentPrompts::AskQuestion(const QString& text) {
    shown << text;
    return false;
}

void SilentPrompts::ShowInformation(const QString& text) {
    shown << text;
}

void SilentPrompts::ShowError(const QString& message) {
    shown << message;
}

bool SilentPrompts::AskDeleteRecord() {
    shown << QStringLiteral("Delete record?");
    return false;
}

}  // namespace bench
