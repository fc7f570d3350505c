#include "zumhost/server.h"

#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/file.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "db/wire.h"
#include "zumhost/engine.h"

namespace zumhost {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kExitRetryMs = 10;
// Commits wait in the log until no request has come for this long; then
// the loop copies them into the data file, off every request's path.
constexpr int kIdleCheckpointMs = 10;

class Server {
  public:
    explicit Server(const ServerOptions& opt) : opt_(opt) {}
    ~Server() {
        for (auto& [fd, s] : conns_) close(fd);
        if (ep_ >= 0) close(ep_);
        if (listen_ >= 0) close(listen_);
        if (lock_ >= 0) close(lock_);
        if (sig_ >= 0) close(sig_);
    }
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    int Run();

  private:
    bool Setup();
    void AcceptAll();
    bool AcceptOne();                              // false when none was pending
    bool Serve(int fd);                            // true when a request was answered
    bool Dispatch(const epoll_event* evs, int n);  // false when a signal ends the server
    bool Spin();                                   // false when a signal ends the server
    void Drop(int fd);
    bool TryExit();  // true when the server may return
    void Shutdown();

    const ServerOptions& opt_;
    int listen_ = -1;
    int ep_ = -1;
    int lock_ = -1;
    int sig_ = -1;  // SIGTERM, SIGINT and SIGHUP end the server in order
    Host host_;
    std::unordered_map<int, std::unique_ptr<Session>> conns_;
    bool everConnected_ = false;
    int hot_ = -1;  // the connection answered last: the likeliest to ask next
    std::vector<char> in_ = std::vector<char>(db::kWireMaxRequest);
    std::vector<char> out_ = std::vector<char>(db::kWireMaxReply);
};

bool Server::Setup() {
    lock_ = open(opt_.lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock_ < 0) {
        std::fprintf(stderr, "zumhost: lock file %s: %s\n", opt_.lockPath.c_str(), std::strerror(errno));
        return false;
    }
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (opt_.socketPath.empty() || opt_.socketPath.size() >= sizeof addr.sun_path) {
        std::fprintf(stderr, "zumhost: socket path too long\n");
        return false;
    }
    std::memcpy(addr.sun_path, opt_.socketPath.c_str(), opt_.socketPath.size() + 1);
    listen_ = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listen_ < 0) return false;
    unlink(opt_.socketPath.c_str());
    // The socket file is created with mode 0600 from the start, so no other
    // user can ever reach it.
    mode_t old = umask(0177);
    int rc = bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    umask(old);
    if (rc != 0 || listen(listen_, 64) != 0) {
        std::fprintf(stderr, "zumhost: socket %s: %s\n", opt_.socketPath.c_str(), std::strerror(errno));
        return false;
    }
    ep_ = epoll_create1(EPOLL_CLOEXEC);
    if (ep_ < 0) return false;
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = listen_;
    if (epoll_ctl(ep_, EPOLL_CTL_ADD, listen_, &ev) != 0) return false;
    // A terminating signal closes the database properly, so the log does not
    // stay behind in the database directory.
    sigset_t mask;
    sigemptyset(&mask);
    sigaddset(&mask, SIGTERM);
    sigaddset(&mask, SIGINT);
    sigaddset(&mask, SIGHUP);
    if (sigprocmask(SIG_BLOCK, &mask, nullptr) != 0) return false;
    sig_ = signalfd(-1, &mask, SFD_NONBLOCK | SFD_CLOEXEC);
    if (sig_ < 0) return false;
    ev.data.fd = sig_;
    if (epoll_ctl(ep_, EPOLL_CTL_ADD, sig_, &ev) != 0) return false;
    return true;
}

bool Server::AcceptOne() {
    int fd = accept4(listen_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return errno == EINTR || errno == ECONNABORTED;  // retry those
    ucred cred{};
    socklen_t len = sizeof cred;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || cred.uid != getuid()) {
        close(fd);
        return true;
    }
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = fd;
    if (epoll_ctl(ep_, EPOLL_CTL_ADD, fd, &ev) != 0) {
        close(fd);
        return true;
    }
    conns_[fd] = std::make_unique<Session>(host_);
    everConnected_ = true;
    return true;
}

void Server::AcceptAll() {
    while (AcceptOne()) {
    }
}

void Server::Drop(int fd) {
    if (fd == hot_) hot_ = -1;
    epoll_ctl(ep_, EPOLL_CTL_DEL, fd, nullptr);
    close(fd);
    conns_.erase(fd);  // the session detaches as it goes
}

bool Server::Serve(int fd) {
    auto it = conns_.find(fd);
    if (it == conns_.end()) return false;
    ssize_t got;
    do {
        got = recv(fd, in_.data(), in_.size(), MSG_DONTWAIT | MSG_TRUNC);
    } while (got < 0 && errno == EINTR);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
    if (got <= 0) {
        Drop(fd);
        return false;
    }
    // A message longer than the largest request was cut off: answer it as
    // malformed (a length of 0 is one).
    size_t len = static_cast<size_t>(got) > in_.size() ? 0 : static_cast<size_t>(got);
    size_t n = it->second->Handle(in_.data(), len, out_.data());
    // The socket does not block: a client that leaves its replies unread
    // would otherwise stop the whole server; it loses its connection.
    if (db::WireSend(fd, out_.data(), n, nullptr, 0) != 0) {
        Drop(fd);
        return false;
    }
    hot_ = fd;
    return true;
}

bool Server::Dispatch(const epoll_event* evs, int n) {
    for (int i = 0; i < n; ++i) {
        int fd = evs[i].data.fd;
        if (fd == listen_) {
            AcceptAll();
        } else if (fd == sig_) {
            Shutdown();
            return false;
        } else {
            Serve(fd);
        }
    }
    return true;
}

// Polls without blocking for a while after an answer. The connection that
// was answered last is read directly, which saves the readiness round of
// epoll for a client in a loop of requests; every few of its requests, and
// whenever it has none, the others get their turn through epoll.
bool Server::Spin() {
    const auto spin = std::chrono::microseconds(db::WireSpinMicros());
    if (spin.count() == 0) return true;
    auto until = Clock::now() + spin;
    epoll_event evs[64];
    int streak = 0;
    while (Clock::now() < until) {
        if (hot_ >= 0 && streak < 4 && Serve(hot_)) {
            ++streak;
            until = Clock::now() + spin;
            continue;
        }
        streak = 0;
        int n = epoll_wait(ep_, evs, 64, 0);
        if (n > 0) {
            if (!Dispatch(evs, n)) return false;
            until = Clock::now() + spin;
        }
    }
    return true;
}

bool Server::TryExit() {
    if (flock(lock_, LOCK_EX | LOCK_NB) != 0) return false;  // a client is starting up
    AcceptAll();  // one that connected before the lock was taken is served
    if (!conns_.empty()) {
        flock(lock_, LOCK_UN);
        return false;
    }
    unlink(opt_.socketPath.c_str());
    close(listen_);
    listen_ = -1;
    host_.CloseDatabase();
    flock(lock_, LOCK_UN);
    return true;
}

void Server::Shutdown() {
    while (!conns_.empty()) Drop(conns_.begin()->first);
    unlink(opt_.socketPath.c_str());
    close(listen_);
    listen_ = -1;
    host_.CloseDatabase();
}

int Server::Run() {
    if (!Setup()) return 1;
    if (opt_.readyFd >= 0) {
        char one = 1;
        ssize_t w;
        do {
            w = write(opt_.readyFd, &one, 1);
        } while (w < 0 && errno == EINTR);
        close(opt_.readyFd);
    }
    const auto start = Clock::now();
    epoll_event evs[64];
    for (;;) {
        int timeout = -1;
        auto now = Clock::now();
        if (conns_.empty()) {
            if (everConnected_ || now - start >= std::chrono::milliseconds(opt_.startTimeoutMs)) {
                if (TryExit()) return 0;
                timeout = conns_.empty() ? kExitRetryMs : -1;
            } else {
                auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    start + std::chrono::milliseconds(opt_.startTimeoutMs) - now);
                timeout = static_cast<int>(left.count()) + 1;
            }
        }
        const bool pending = host_.CheckpointPending();
        if (pending && (timeout < 0 || timeout > kIdleCheckpointMs)) timeout = kIdleCheckpointMs;
        int n = epoll_wait(ep_, evs, 64, timeout);
        if (n == 0 && pending) host_.CheckpointIdle();
        if (n < 0) {
            if (errno == EINTR) continue;
            std::fprintf(stderr, "zumhost: epoll: %s\n", std::strerror(errno));
            host_.CloseDatabase();
            return 1;
        }
        if (!Dispatch(evs, n)) return 0;
        if (n > 0 && !conns_.empty() && !Spin()) return 0;
    }
}

bool ParseNonNegative(const char* s, int* out) {
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(s, &end, 10);
    if (errno != 0 || end == s || *end != '\0' || v < 0 || v > 1 << 20) return false;
    *out = static_cast<int>(v);
    return true;
}

}  // namespace

bool ParseServerArgs(int argc, char** argv, ServerOptions* out) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (i + 1 >= argc) return false;
        const char* v = argv[++i];
        if (a == "--socket" && out->socketPath.empty()) {
            out->socketPath = v;
        } else if (a == "--lock" && out->lockPath.empty()) {
            out->lockPath = v;
        } else if (a == "--ready-fd" && out->readyFd < 0) {
            if (!ParseNonNegative(v, &out->readyFd)) return false;
        } else {
            return false;
        }
    }
    return !out->socketPath.empty() && !out->lockPath.empty();
}

int RunServer(const ServerOptions& opt) {
    // A client that vanishes mid-reply must not end the server.
    std::signal(SIGPIPE, SIG_IGN);
    Server server(opt);
    return server.Run();
}

}  // namespace zumhost
