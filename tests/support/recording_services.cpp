/*
 * Prompts and input-method calls end up in lists that a test reads back afterwards. Present logs a
 * prompt before it decides the answer, so the log also holds prompts for which no answer was
 * queued.
 */
#include "support/recording_services.h"

RecordingPrompts::RecordingPrompts(QObject* parent) : PromptService(parent) {}

// Adds behind answers still waiting; ClearLog does not empty this queue.
void RecordingPrompts::QueueAnswers(std::initializer_list<bool> answers) {
    answers_.insert(answers_.end(), answers.begin(), answers.end());
}

QStringList RecordingPrompts::Texts() const {
    QStringList texts;
    for (const Prompt& prompt : log_) {
        texts << prompt.text;
    }
    return texts;
}

QStringList RecordingPrompts::ErrorTexts() const {
    QStringList texts;
    for (const Prompt& prompt : log_) {
        if (prompt.kind == PromptKind::Error) {
            texts << prompt.text;
        }
    }
    return texts;
}

bool RecordingPrompts::Present(const Prompt& prompt) {
    log_.append(prompt);
    // A box that asks nothing uses up no answer: with false queued, it returns true and the next
    // question gets the false.
    if (!AsksOkCancel(prompt.kind)) {
        return true;
    }
    if (answers_.empty()) {
        return defaultAnswer_;
    }
    const bool answer = answers_.front();
    answers_.pop_front();
    return answer;
}

RecordingInputMethodSwitcher::RecordingInputMethodSwitcher(QObject* parent)
    : InputMethodSwitcher(parent) {}

void RecordingInputMethodSwitcher::Activate(const QString& name) {
    calls << QStringLiteral("Activate ") + name;
}

void RecordingInputMethodSwitcher::RestoreDefault() {
    calls << QStringLiteral("RestoreDefault");
}
