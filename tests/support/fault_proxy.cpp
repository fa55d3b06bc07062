#include "support/fault_proxy.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <QStringView>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// Named rather than anonymous, as FaultProxy::Impl holds these types.
namespace testsupport::fault_proxy_parts {

// A side is not read further while this much of what it sent waits for the other side.
constexpr qsizetype kBufferLimit = qsizetype(1) << 20;
// A first packet longer than this is no PostgreSQL startup: the link is then passed on unread.
constexpr qint32 kLongestStartup = 10000;
constexpr qint32 kCancelRequestCode = 80877102;
constexpr qint32 kSslRequestCode = 80877103;
constexpr qint32 kGssRequestCode = 80877104;

enum class Fault { Drop, Stall };

// Asked of the proxy for each complete command: the fault that fires on it, if any.
using CommandHook = std::function<std::optional<Fault>(const QString& sql)>;

class Descriptor {
  public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) {
            reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    void reset() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = -1;
    }

  private:
    int fd_ = -1;
};

std::runtime_error SystemError(const char* call) {
    return std::runtime_error(std::string("fault proxy: ") + call + ": " + std::strerror(errno));
}

sockaddr_in Loopback(quint16 port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

Descriptor ListenOnLoopback() {
    Descriptor listener(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!listener.valid()) {
        throw SystemError("socket");
    }
    const sockaddr_in anyFreePort = Loopback(0);
    if (::bind(listener.get(), reinterpret_cast<const sockaddr*>(&anyFreePort),
               sizeof anyFreePort) != 0) {
        throw SystemError("bind");
    }
    if (::listen(listener.get(), SOMAXCONN) != 0) {
        throw SystemError("listen");
    }
    return listener;
}

quint16 LocalPort(int fd) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw SystemError("getsockname");
    }
    return ntohs(address.sin_port);
}

// Small messages go out at once, as libpq sends them, not held back for more.
void SendWithoutDelay(int fd) {
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

// Connects while blocking, as a loopback connect is answered at once; the socket is then
// non-blocking. Invalid when nothing listens there.
Descriptor ConnectToLoopback(quint16 port) {
    Descriptor upstream(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const sockaddr_in address = Loopback(port);
    if (!upstream.valid() || ::connect(upstream.get(), reinterpret_cast<const sockaddr*>(&address),
                                       sizeof address) != 0) {
        return {};
    }
    ::fcntl(upstream.get(), F_SETFL, ::fcntl(upstream.get(), F_GETFL) | O_NONBLOCK);
    SendWithoutDelay(upstream.get());
    return upstream;
}

// Appends what the socket holds; false once the peer has closed or the socket failed.
bool ReadAvailable(int fd, QByteArray& into) {
    char chunk[16384];
    while (into.size() < kBufferLimit) {
        const ssize_t got = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
        if (got > 0) {
            into.append(chunk, got);
        } else if (got == 0) {
            return false;
        } else if (errno != EINTR) {
            return errno == EAGAIN || errno == EWOULDBLOCK;
        }
    }
    return true;
}

// Writes as much as the socket takes; false when the socket failed.
bool WritePending(int fd, QByteArray& from) {
    while (!from.isEmpty()) {
        const ssize_t sent =
            ::send(fd, from.constData(), size_t(from.size()), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent > 0) {
            from.remove(0, sent);
        } else if (sent < 0 && errno != EINTR) {
            return errno == EAGAIN || errno == EWOULDBLOCK;
        }
    }
    return true;
}

bool Readable(short revents) {
    return (revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

// The protocol's integers are big-endian.
qint32 Int32At(const QByteArray& bytes, qsizetype at) {
    quint32 value = 0;
    for (qsizetype i = at; i < at + 4; ++i) {
        value = (value << 8) | quint8(bytes[i]);
    }
    return qint32(value);
}

// The zero-terminated text starting at `at`, which moves past it.
QByteArray TextAt(const QByteArray& message, qsizetype& at) {
    qsizetype end = message.indexOf('\0', at);
    if (end < 0) {
        end = message.size();
    }
    const QByteArray text = message.mid(at, end - at);
    at = end + 1;
    return text;
}

// The size of the whole message at the front of `bytes`: 0 while it has not all arrived, -1
// when its length is one no PostgreSQL message has. Typed messages lead with their type byte;
// the first packets of a connection carry their length alone.
qsizetype MessageSize(const QByteArray& bytes, bool typed) {
    const qsizetype lengthAt = typed ? 1 : 0;
    if (bytes.size() < lengthAt + 4) {
        return 0;
    }
    const qint32 length = Int32At(bytes, lengthAt);
    if (length < 4 || (!typed && (length < 8 || length > kLongestStartup))) {
        return -1;
    }
    const qsizetype size = lengthAt + length;
    return bytes.size() >= size ? size : 0;
}

bool BeginsWith(const QString& sql, const QString& prefix) {
    return QStringView(sql).trimmed().startsWith(QStringView(prefix).trimmed(),
                                                 Qt::CaseInsensitive);
}

// One client's connection and the proxy's own to the server, with what each side sent that
// the other has not taken yet. Knows where each command ends and which ReadyForQuery ends its
// answer: the server owes one for the login and one for each simple query, Sync or function
// call, in order.
class Link {
  public:
    Link(Descriptor client, Descriptor server)
        : client_(std::move(client)), server_(std::move(server)) {}

    int clientFd() const { return client_.get(); }
    int serverFd() const { return server_.get(); }
    short clientEvents() const { return events(toServer_, toClient_); }
    short serverEvents() const { return events(toClient_, toServer_); }
    bool stalled() const { return fault_ == Fault::Stall; }
    bool closed() const { return !client_.valid() && !server_.valid(); }

    void close() {
        client_.reset();
        server_.reset();
    }

    void service(short clientRevents, short serverRevents, const CommandHook& onCommand) {
        if (!finishing_ && Readable(clientRevents)) {
            const bool open = ReadAvailable(client_.get(), fromClient_);
            takeClientMessages(onCommand);
            finishing_ = finishing_ || !open;
        }
        if (!finishing_ && Readable(serverRevents)) {
            const bool open = ReadAvailable(server_.get(), fromServer_);
            takeServerMessages();
            finishing_ = finishing_ || !open;
        }
        if (!WritePending(client_.get(), toClient_) || !WritePending(server_.get(), toServer_)) {
            close();
        } else if (finishing_) {
            closeSidesWithNothingLeft();
        }
    }

  private:
    // A side is read while the other keeps up with it, and written while anything waits.
    short events(const QByteArray& sentBySide, const QByteArray& waitingForSide) const {
        short wanted = 0;
        if (!finishing_ && sentBySide.size() < kBufferLimit) {
            wanted |= POLLIN;
        }
        if (!waitingForSide.isEmpty()) {
            wanted |= POLLOUT;
        }
        return wanted;
    }

    // Once one side is gone, the other is closed as soon as it has had what was meant for it.
    void closeSidesWithNothingLeft() {
        if (toServer_.isEmpty()) {
            server_.reset();
        }
        if (toClient_.isEmpty()) {
            client_.reset();
        }
    }

    void takeClientMessages(const CommandHook& onCommand) {
        while (!fault_ && !opaque_ && takeClientMessage(onCommand)) {
        }
        if (opaque_) {
            toServer_ += fromClient_;
        }
        if (opaque_ || fault_) {
            fromClient_.clear();  // after a fault nothing more reaches the server
        }
    }

    bool takeClientMessage(const CommandHook& onCommand) {
        const qsizetype size = MessageSize(fromClient_, started_);
        opaque_ = size < 0;
        if (size <= 0) {
            return false;
        }
        const QByteArray message = fromClient_.left(size);
        fromClient_.remove(0, size);
        toServer_ += message;
        if (started_) {
            takeCommandPart(message, onCommand);
        } else {
            takeStartup(message);
        }
        return true;
    }

    void takeStartup(const QByteArray& message) {
        const qint32 code = Int32At(message, 4);
        if (code == kSslRequestCode || code == kGssRequestCode) {
            ++negotiationAnswers_;  // the server answers with one untyped byte
        } else if (code != kCancelRequestCode) {
            started_ = true;
            ++answersOwed_;  // the login ends with a ReadyForQuery
        }
    }

    void takeCommandPart(const QByteArray& message, const CommandHook& onCommand) {
        qsizetype at = 5;
        switch (message[0]) {
            case 'Q':
                ++answersOwed_;
                finishCommand(QString::fromUtf8(TextAt(message, at)), onCommand);
                break;
            case 'P': {
                const QByteArray statement = TextAt(message, at);
                statements_.insert(statement, QString::fromUtf8(TextAt(message, at)));
                break;
            }
            case 'B': {
                TextAt(message, at);  // the portal
                const QByteArray statement = TextAt(message, at);
                if (!batchSql_) {
                    batchSql_ = statements_.value(statement);
                }
                break;
            }
            case 'S':
                ++answersOwed_;
                if (batchSql_) {
                    const QString sql = *batchSql_;
                    batchSql_.reset();
                    finishCommand(sql, onCommand);
                }
                break;
            case 'F':
                ++answersOwed_;
                break;
            default:
                break;
        }
    }

    void finishCommand(const QString& sql, const CommandHook& onCommand) {
        fault_ = onCommand(sql);
        answersBeforeFault_ = answersOwed_ - 1;  // earlier commands still get their answers
    }

    void takeServerMessages() {
        while (!opaque_ && !finishing_ && takeServerMessage()) {
        }
        if (opaque_) {
            toClient_ += fromServer_;
            fromServer_.clear();
        }
    }

    bool takeServerMessage() {
        if (negotiationAnswers_ > 0) {
            return takeNegotiationAnswer();
        }
        const qsizetype size = MessageSize(fromServer_, true);
        opaque_ = size < 0;
        if (size <= 0) {
            return false;
        }
        const QByteArray message = fromServer_.left(size);
        fromServer_.remove(0, size);
        routeAnswer(message);
        return true;
    }

    bool takeNegotiationAnswer() {
        if (fromServer_.isEmpty()) {
            return false;
        }
        const char answer = fromServer_[0];
        toClient_ += answer;
        fromServer_.remove(0, 1);
        --negotiationAnswers_;
        opaque_ = answer == 'S' || answer == 'G';  // what follows is encrypted
        return true;
    }

    void routeAnswer(const QByteArray& message) {
        const bool ready = message[0] == 'Z';
        if (fault_ && answersBeforeFault_ == 0) {
            // The faulted command's answer, kept from the client.
            if (ready && *fault_ == Fault::Drop) {
                finishing_ = true;
            }
            return;
        }
        toClient_ += message;
        if (ready) {
            --answersOwed_;
            if (fault_) {
                --answersBeforeFault_;
            }
        }
    }

    Descriptor client_;
    Descriptor server_;
    QByteArray fromClient_;  // received, not yet a whole message
    QByteArray toServer_;    // whole messages not yet written
    QByteArray fromServer_;
    QByteArray toClient_;
    bool started_ = false;  // past the startup packet: messages are typed
    bool opaque_ = false;   // not PostgreSQL's plain protocol: bytes pass unread
    bool finishing_ = false;
    int negotiationAnswers_ = 0;
    int answersOwed_ = 0;
    int answersBeforeFault_ = 0;
    QHash<QByteArray, QString> statements_;  // prepared here, by name ("" the unnamed one)
    std::optional<QString> batchSql_;        // what the batch up to the next Sync runs
    std::optional<Fault> fault_;
};

}  // namespace testsupport::fault_proxy_parts

namespace testsupport {

using namespace fault_proxy_parts;

struct FaultProxy::Impl {
    struct Armed {
        Fault fault;
        QString startsWith;
        int nth;
        int matched = 0;
    };

    explicit Impl(quint16 upstream)
        : upstreamPort(upstream), listener(ListenOnLoopback()), port(LocalPort(listener.get())) {
        int ends[2];
        if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) {
            throw SystemError("pipe2");
        }
        wakeReader = Descriptor(ends[0]);
        wakeWriter = Descriptor(ends[1]);
        thread = std::thread([this] { run(); });
    }

    ~Impl() {
        stopping = true;
        wake();
        thread.join();
    }

    void arm(Fault fault, const QString& startsWith, int nth) {
        if (nth < 1) {
            throw std::invalid_argument("fault proxy: nth counts from 1");
        }
        const std::lock_guard lock(mutex);
        armed.push_back({fault, startsWith, nth});
    }

    // Notes the command; a command fires at most one fault.
    std::optional<Fault> onCommand(const QString& sql) {
        const std::lock_guard lock(mutex);
        seen.append(sql);
        for (auto it = armed.begin(); it != armed.end(); ++it) {
            if (BeginsWith(sql, it->startsWith) && ++it->matched == it->nth) {
                const Fault fault = it->fault;
                armed.erase(it);
                ++fired;
                return fault;
            }
        }
        return std::nullopt;
    }

    void releaseStall() {
        std::unique_lock lock(mutex);
        const quint64 ticket = ++releasesAsked;
        wake();
        stallsReleased.wait(lock, [&] { return releasesDone >= ticket || !running; });
    }

    void wake() const {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(wakeWriter.get(), &byte, 1);
    }

    void run() {
        while (!stopping) {
            std::vector<pollfd> watched = watchList();
            if (::poll(watched.data(), watched.size(), -1) < 0 && errno != EINTR) {
                break;
            }
            drainWakeUps();
            serviceLinks(watched);
            closeStallsWhenAsked();
            if (watched[1].revents & POLLIN) {
                acceptClients();
            }
            std::erase_if(links, [](const Link& link) { return link.closed(); });
        }
        const std::lock_guard lock(mutex);
        running = false;
        stallsReleased.notify_all();
    }

    // The wake-up pipe, the listener, then each link's client and server.
    std::vector<pollfd> watchList() const {
        std::vector<pollfd> watched{{wakeReader.get(), POLLIN, 0}, {listener.get(), POLLIN, 0}};
        for (const Link& link : links) {
            watched.push_back({link.clientFd(), link.clientEvents(), 0});
            watched.push_back({link.serverFd(), link.serverEvents(), 0});
        }
        return watched;
    }

    void drainWakeUps() const {
        char bytes[64];
        while (::read(wakeReader.get(), bytes, sizeof bytes) > 0) {
        }
    }

    void serviceLinks(const std::vector<pollfd>& watched) {
        const CommandHook hook = [this](const QString& sql) { return onCommand(sql); };
        for (size_t i = 0; 2 + 2 * i + 1 < watched.size(); ++i) {
            links[i].service(watched[2 + 2 * i].revents, watched[2 + 2 * i + 1].revents, hook);
        }
    }

    void closeStallsWhenAsked() {
        const std::lock_guard lock(mutex);
        if (releasesDone == releasesAsked) {
            return;
        }
        for (Link& link : links) {
            if (link.stalled()) {
                link.close();
            }
        }
        releasesDone = releasesAsked;
        stallsReleased.notify_all();
    }

    void acceptClients() {
        while (true) {
            Descriptor client(
                ::accept4(listener.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
            if (!client.valid()) {
                return;
            }
            Descriptor server = ConnectToLoopback(upstreamPort);
            if (server.valid()) {  // else the client finds its connection closed at once
                SendWithoutDelay(client.get());
                links.emplace_back(std::move(client), std::move(server));
            }
        }
    }

    const quint16 upstreamPort;
    Descriptor listener;
    const quint16 port;
    Descriptor wakeReader;
    Descriptor wakeWriter;
    std::vector<Link> links;  // the thread's alone
    std::atomic<bool> stopping = false;

    mutable std::mutex mutex;  // guards what follows
    std::condition_variable stallsReleased;
    std::vector<Armed> armed;
    int fired = 0;
    QStringList seen;
    quint64 releasesAsked = 0;
    quint64 releasesDone = 0;
    bool running = true;

    std::thread thread;  // last: started once everything it uses exists
};

FaultProxy::FaultProxy(quint16 upstreamPort) : impl_(std::make_unique<Impl>(upstreamPort)) {}

FaultProxy::~FaultProxy() = default;

quint16 FaultProxy::port() const {
    return impl_->port;
}

QString FaultProxy::throughProxy(const QString& connection) const {
    return connection + QStringLiteral(" host='127.0.0.1' port='%1'").arg(port());
}

void FaultProxy::dropAfterReply(const QString& startsWith, int nth) {
    impl_->arm(Fault::Drop, startsWith, nth);
}

void FaultProxy::stallAfter(const QString& startsWith, int nth) {
    impl_->arm(Fault::Stall, startsWith, nth);
}

void FaultProxy::releaseStall() {
    impl_->releaseStall();
}

int FaultProxy::faultsFired() const {
    const std::lock_guard lock(impl_->mutex);
    return impl_->fired;
}

int FaultProxy::commandsSeen(const QString& startsWith) const {
    const std::lock_guard lock(impl_->mutex);
    return int(std::count_if(impl_->seen.cbegin(), impl_->seen.cend(),
                             [&](const QString& sql) { return BeginsWith(sql, startsWith); }));
}

}  // namespace testsupport
