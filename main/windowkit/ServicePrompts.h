#pragma once
// The logic's prompts shown by a prompt service: the message boxes in the program, the
// recording prompts in a window test.
//
//   ServicePrompts prompts(PromptService::current());
//   CustomerMaintenance logic(query, editors, switches, search, prompts);

#include "furniture/Prompts.h"
#include "logic/ClerkPrompts.h"

class ServicePrompts : public ClerkPrompts {
  public:
    explicit ServicePrompts(PromptService& service) : service_(service) {}
    bool AskQuestion(const QString& text) override { return service_.AskQuestion(text); }
    void ShowInformation(const QString& text) override { service_.ShowInformation(text); }

  private:
    PromptService& service_;
};
