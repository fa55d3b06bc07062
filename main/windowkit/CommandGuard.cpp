/*
 * Shows errors through whichever prompt service is current when they occur.
 */
#include "windowkit/CommandGuard.h"

#include "furniture/Prompts.h"

void ShowCommandError(const QString& message) {
    PromptService::current().ShowError(message);
}
