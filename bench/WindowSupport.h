#pragma once
// What the window benchmarks share: controls found by name, waiting on the event loop, and
// prompts that never block (a prompt during a run is a failure, kept to be reported).

#include <QApplication>
#include <QStringList>
#include <functional>
#include <stdexcept>
#include <string>

#include "furniture/Prompts.h"

namespace bench {

// The control named `name` in the window; a window without it is not the one measured.
template <class T>
T* Child(const QObject& window, const char* name) {
    T* control = window.findChild<T*>(QString::fromLatin1(name));
    if (control == nullptr) {
        throw std::runtime_error(std::string("the window has no ") + name);
    }
    return control;
}

// Processes events until `done` holds or `timeoutSeconds` pass; says whether it held.
bool ProcessEventsUntil(const std::function<bool()>& done, double timeoutSeconds);

// Prompts that answer at once and keep what they were asked, installed while they live.
class SilentPrompts : public PromptService {
  public:
    SilentPrompts() = default;
    static SilentPrompts& Install();  // the application object owns it
    QStringList shown;

    bool AskQuestion(const QString& text) override;
    void ShowInformation(const QString& text) override;
    void ShowError(const QString& message) override;
    bool AskDeleteRecord() override;
};

}  // namespace bench
