#pragma once
// Runs a piece of work in a child process, so that a crash or an endless loop inside it
// (libmdb on a damaged file) ends only the child and the caller can still clean up and explain.

#include <chrono>
#include <functional>

namespace jetimport {

struct ChildOutcome {
    int exitCode = 0;
    int signal = 0;        // the signal that ended the child, 0 when it exited
    bool stalled = false;  // killed after going quiet for longer than the limit
};

// Handed to the work: called whenever it gets on, to show that it is not stuck. Once the part
// that could hang is over, stopWatching() lifts the limit: what follows (flushing a large file
// to a slow disk) may take long without being stuck.
class Heartbeat {
  public:
    using Send = std::function<void(char)>;
    static constexpr char kBeat = 0;
    static constexpr char kStopWatching = 1;

    explicit Heartbeat(Send send = [](char) {}) : send_(std::move(send)) {}
    void operator()() const { send_(kBeat); }
    void stopWatching() const { send_(kStopWatching); }

  private:
    Send send_;
};

// The child runs work() and exits with its result; an exception ends it with status 1. A child
// that lets stallLimit pass without a heartbeat (before it stops the watch) is killed. A request to
// stop this process (SIGINT, SIGQUIT, SIGTERM, SIGHUP) ends the child instead and comes back as its
// signal, so that the caller can still remove what it left. Flush buffered output before calling:
// the child inherits unwritten buffers.
ChildOutcome RunInChildProcess(const std::function<int(const Heartbeat&)>& work,
                               std::chrono::milliseconds stallLimit);

}  // namespace jetimport
