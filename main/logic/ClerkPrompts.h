#pragma once
// The questions and notices the maintenance logic puts to the clerk. The windows answer them
// with the installed prompt service (windowkit/ServicePrompts.h); tests answer them with
// recording prompts.

#include <QString>

class ClerkPrompts {
  public:
    virtual ~ClerkPrompts() = default;
    // True only when the clerk chose OK.
    virtual bool AskQuestion(const QString& text) = 0;
    virtual void ShowInformation(const QString& text) = 0;
};
