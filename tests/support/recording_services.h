#pragma once
// The stand-ins tests install for the program-wide services: prompts that show nothing and
// answer from a queue, and an input-method switcher that records its calls.

#include <QList>
#include <QStringList>
#include <deque>

#include "furniture/InputMethod.h"
#include "furniture/Prompts.h"

// For tests: shows nothing, logs every prompt and answers questions from a queue (then with the
// default answer).
class RecordingPrompts : public PromptService {
    Q_OBJECT
  public:
    explicit RecordingPrompts(QObject* parent = nullptr);

    void QueueAnswers(std::initializer_list<bool> answers);
    void SetDefaultAnswer(bool answer) { defaultAnswer_ = answer; }

    const QList<Prompt>& Log() const { return log_; }
    // The texts of every box shown, and of the error boxes alone, in order.
    QStringList Texts() const;
    QStringList ErrorTexts() const;
    void ClearLog() { log_.clear(); }

  protected:
    bool Present(const Prompt& prompt) override;

  private:
    QList<Prompt> log_;
    std::deque<bool> answers_;
    bool defaultAnswer_ = true;
};

// For tests: logs "Activate <name>" and "RestoreDefault" in the order of the calls.
class RecordingInputMethodSwitcher : public InputMethodSwitcher {
    Q_OBJECT
  public:
    explicit RecordingInputMethodSwitcher(QObject* parent = nullptr);

    void Activate(const QString& name) override;
    void RestoreDefault() override;

    QStringList calls;
};
