#pragma once
// Told when a command has waited for the server a moment (true) and when that wait ends
// (false), so that a program can show it is waiting (its wait cursor) without the engine
// knowing anything of windows. Short answers tell nothing, so nothing flickers.
#include <chrono>
#include <functional>

using WaitNotice = std::function<void(bool waiting)>;

// How long an answer may take before the wait is told.
inline constexpr std::chrono::milliseconds kWaitNoticeAfter{250};
