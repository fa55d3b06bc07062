#pragma once
// Prompts the test answers and an input-method switcher that records, installed for the whole
// program while they live; the program's own services come back when they go.

#include "furniture/InputMethod.h"
#include "furniture/Prompts.h"
#include "support/recording_services.h"

struct InstalledPrompts {
    InstalledPrompts() : log(new RecordingPrompts) { PromptService::install(log); }
    ~InstalledPrompts() { PromptService::install(new PromptService); }
    RecordingPrompts* log;
};

struct InstalledSwitcher {
    InstalledSwitcher() : log(new RecordingInputMethodSwitcher) {
        InputMethodSwitcher::install(log);
    }
    ~InstalledSwitcher() { InputMethodSwitcher::install(new InputMethodSwitcher); }
    RecordingInputMethodSwitcher* log;
};
