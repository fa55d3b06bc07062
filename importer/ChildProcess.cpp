#include "importer/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QString>
#include <cerrno>
#include <cstdio>

#include "importer/SourceDatabase.h"

namespace jetimport {

namespace {

// The parent ignores the terminal's interrupt while the child works: the child still ends on
// it, and the parent lives on to clean up.
class InterruptsIgnored {
  public:
    InterruptsIgnored() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGINT, &ignore, &previousInt_);
        sigaction(SIGQUIT, &ignore, &previousQuit_);
    }
    ~InterruptsIgnored() {
        sigaction(SIGINT, &previousInt_, nullptr);
        sigaction(SIGQUIT, &previousQuit_, nullptr);
    }
    InterruptsIgnored(const InterruptsIgnored&) = delete;
    InterruptsIgnored& operator=(const InterruptsIgnored&) = delete;

  private:
    struct sigaction previousInt_ {};
    struct sigaction previousQuit_ {};
};

[[noreturn]] void RunChild(const std::function<int(const Heartbeat&)>& work, int beatFd) {
    fcntl(beatFd, F_SETFL, O_NONBLOCK);
    int status = 1;
    try {
        status = work([beatFd] {
            const char beat = 0;
            [[maybe_unused]] const ssize_t written = write(beatFd, &beat, 1);
        });
    } catch (...) {
    }
    std::fflush(nullptr);
    _exit(status);
}

// Waits until the child closes its end of the pipe (it ended) or goes quiet for too long.
bool WaitForEndOrStall(int beatFd, std::chrono::milliseconds stallLimit) {
    char beats[64];
    for (;;) {
        pollfd watch{beatFd, POLLIN, 0};
        const int ready = poll(&watch, 1, static_cast<int>(stallLimit.count()));
        if (ready == 0) {
            return false;
        }
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            return true;
        }
        if (read(beatFd, beats, sizeof beats) <= 0) {
            return true;
        }
    }
}

ChildOutcome Reap(pid_t pid, bool stalled) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            throw ImportError(QStringLiteral("lost the reading process"));
        }
    }
    if (WIFSIGNALED(status)) {
        return {1, WTERMSIG(status), stalled};
    }
    return {WEXITSTATUS(status), 0, stalled};
}

}  // namespace

ChildOutcome RunInChildProcess(const std::function<int(const Heartbeat&)>& work,
                               std::chrono::milliseconds stallLimit) {
    int beatPipe[2];
    if (pipe2(beatPipe, O_CLOEXEC) != 0) {
        throw ImportError(QStringLiteral("cannot start the reading process"));
    }
    InterruptsIgnored interruptsIgnored;
    const pid_t pid = fork();
    if (pid == 0) {
        close(beatPipe[0]);
        struct sigaction standard {};
        standard.sa_handler = SIG_DFL;
        sigaction(SIGINT, &standard, nullptr);
        sigaction(SIGQUIT, &standard, nullptr);
        RunChild(work, beatPipe[1]);
    }
    close(beatPipe[1]);
    if (pid < 0) {
        close(beatPipe[0]);
        throw ImportError(QStringLiteral("cannot start the reading process"));
    }
    const bool ended = WaitForEndOrStall(beatPipe[0], stallLimit);
    close(beatPipe[0]);
    if (!ended) {
        kill(pid, SIGKILL);
    }
    return Reap(pid, !ended);
}

}  // namespace jetimport
