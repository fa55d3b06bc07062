#include "importer/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QString>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "importer/SourceDatabase.h"

namespace jetimport {

namespace {

// While the child works, the signals that would end this process (an interrupt at the
// terminal, a closed terminal, a plain kill) are taken as readable events instead, so that
// the caller still gets to remove what the child left.
class StopSignalsAsEvents {
  public:
    StopSignalsAsEvents() {
        sigemptyset(&signals_);
        for (const int signal : {SIGINT, SIGQUIT, SIGTERM, SIGHUP}) {
            sigaddset(&signals_, signal);
        }
        sigprocmask(SIG_BLOCK, &signals_, &previousMask_);
        fd_ = signalfd(-1, &signals_, SFD_CLOEXEC);
    }
    ~StopSignalsAsEvents() {
        if (fd_ >= 0) {
            close(fd_);
        }
        sigprocmask(SIG_SETMASK, &previousMask_, nullptr);
    }
    StopSignalsAsEvents(const StopSignalsAsEvents&) = delete;
    StopSignalsAsEvents& operator=(const StopSignalsAsEvents&) = delete;

    int fd() const { return fd_; }
    // For the child: the mask it was started with, so that the signals end it as usual.
    const sigset_t& previousMask() const { return previousMask_; }
    int take() const {
        signalfd_siginfo info{};
        return read(fd_, &info, sizeof info) == sizeof info ? int(info.ssi_signo) : SIGTERM;
    }

  private:
    sigset_t signals_{};
    sigset_t previousMask_{};
    int fd_ = -1;
};

[[noreturn]] void RunChild(const std::function<int(const Heartbeat&)>& work, int beatFd) {
    fcntl(beatFd, F_SETFL, O_NONBLOCK);
    int status = 1;
    try {
        status = work(Heartbeat([beatFd](char beat) {
            [[maybe_unused]] const ssize_t written = write(beatFd, &beat, 1);
        }));
    } catch (...) {
    }
    std::fflush(nullptr);
    _exit(status);
}

enum class Wait { Ended, Stalled, Stopped };

// Waits until the child closes its end of the pipe (it ended), goes quiet for too long, or
// this process is asked to stop.
Wait WaitForChild(int beatFd, const StopSignalsAsEvents& stops,
                  std::chrono::milliseconds stallLimit, int& stopSignal) {
    char beats[64];
    int timeoutMs = int(stallLimit.count());
    for (;;) {
        pollfd watch[2] = {{beatFd, POLLIN, 0}, {stops.fd(), POLLIN, 0}};
        const int ready = poll(watch, stops.fd() >= 0 ? 2 : 1, timeoutMs);
        if (ready == 0) {
            return Wait::Stalled;
        }
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Wait::Ended;
        }
        if (watch[1].revents & POLLIN) {
            stopSignal = stops.take();
            return Wait::Stopped;
        }
        const ssize_t count = read(beatFd, beats, sizeof beats);
        if (count <= 0) {
            return Wait::Ended;
        }
        if (std::memchr(beats, Heartbeat::kStopWatching, size_t(count))) {
            timeoutMs = -1;
        }
    }
}

ChildOutcome Reap(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            throw ImportError(QStringLiteral("lost the reading process"));
        }
    }
    if (WIFSIGNALED(status)) {
        return {1, WTERMSIG(status), false};
    }
    return {WEXITSTATUS(status), 0, false};
}

}  // namespace

ChildOutcome RunInChildProcess(const std::function<int(const Heartbeat&)>& work,
                               std::chrono::milliseconds stallLimit) {
    int beatPipe[2];
    if (pipe2(beatPipe, O_CLOEXEC) != 0) {
        throw ImportError(QStringLiteral("cannot start the reading process"));
    }
    const StopSignalsAsEvents stops;
    const pid_t pid = fork();
    if (pid == 0) {
        close(beatPipe[0]);
        sigprocmask(SIG_SETMASK, &stops.previousMask(), nullptr);
        RunChild(work, beatPipe[1]);
    }
    close(beatPipe[1]);
    if (pid < 0) {
        close(beatPipe[0]);
        throw ImportError(QStringLiteral("cannot start the reading process"));
    }
    int stopSignal = 0;
    const Wait wait = WaitForChild(beatPipe[0], stops, stallLimit, stopSignal);
    close(beatPipe[0]);
    if (wait != Wait::Ended) {
        kill(pid, SIGKILL);
    }
    ChildOutcome outcome = Reap(pid);
    outcome.stalled = wait == Wait::Stalled;
    if (wait == Wait::Stopped) {
        outcome.signal = stopSignal;
    }
    return outcome;
}

}  // namespace jetimport
