// A stand-in for zumhost in the library's tests: listens on the socket the
// library computes for a database, records every request message whole and
// answers each with what the test's handler says.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "db/wire.h"

namespace zumlink_test {

struct Request {
    db::WireRequestHeader hdr{};
    db::RequestBlock block{};
    std::vector<uint8_t> p1, p2;
    size_t length = 0;  // of the whole message
};

struct Reply {
    Reply() = default;
    Reply(int32_t r, std::vector<uint8_t> a, std::vector<uint8_t> b)
        : result(r), p1(std::move(a)), p2(std::move(b)) {}
    int32_t result = 0;
    std::vector<uint8_t> p1, p2;
    bool hangUp = false;       // close the connection instead of answering
    std::vector<uint8_t> raw;  // when not empty: sent as the whole reply message
};

class FakeServer {
  public:
    using Handler = std::function<Reply(const Request&)>;

    // Listens at socketPath (removing a stale file there).
    explicit FakeServer(const std::string& socketPath) {
        // Removing any file left at the path first lets bind succeed; bind on an existing path
        // fails even when nothing listens there.
        unlink(socketPath.c_str());
        // SOCK_SEQPACKET keeps message boundaries, so one receive yields exactly one request
        // message as the client sent it.
        listen_ = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        // Copying at most sizeof sun_path - 1 bytes leaves the last byte as zeroed by addr{}, so
        // the path stays terminated; a longer path is cut short.
        std::strncpy(addr.sun_path, socketPath.c_str(), sizeof addr.sun_path - 1);
        // The && chain stops at the first failing step, so ok_ is true only when the socket, bind,
        // listen and stop pipe all succeeded, and only then does the serving thread start.
        ok_ = listen_ >= 0 && bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
              listen(listen_, 8) == 0 && pipe2(stop_, O_CLOEXEC) == 0;
        if (ok_) thread_ = std::thread([this] { Run(); });
    }
    // Writing a byte to the stop pipe wakes Wait in the serving thread, which then returns false
    // and ends Run, so join returns; the descriptors are closed only after that, so the thread
    // never polls a closed descriptor.
    ~FakeServer() {
        if (thread_.joinable()) {
            (void)!write(stop_[1], "x", 1);
            thread_.join();
        }
        // Entries still at -1, never created, are skipped.
        for (int fd : {listen_, stop_[0], stop_[1]})
            if (fd >= 0) close(fd);
    }
    bool ok() const { return ok_; }

    // mutex_ guards handler_ and requests_, which the serving thread also uses; the handler runs
    // under this lock, so SetHandler waits for a handler call in progress to finish.
    void SetHandler(Handler h) {
        std::lock_guard lock(mutex_);
        handler_ = std::move(h);
    }
    // Returns a copy, so the caller can inspect it while the server keeps recording.
    std::vector<Request> Requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    size_t Count() {
        std::lock_guard lock(mutex_);
        return requests_.size();
    }
    Request Last() {
        std::lock_guard lock(mutex_);
        // With nothing recorded, a default Request is returned: all zero, with empty buffers.
        return requests_.empty() ? Request{} : requests_.back();
    }

  private:
    // Waits for fd or the stop pipe; false on stop.
    bool Wait(int fd) {
        // A timeout of -1 waits without limit; a failing poll, for example one interrupted by a
        // signal, is simply retried.
        pollfd p[2] = {{fd, POLLIN, 0}, {stop_[0], POLLIN, 0}};
        while (poll(p, 2, -1) < 0) {
        }
        // The stop pipe wins: when both are readable, this returns false.
        return (p[1].revents & POLLIN) == 0;
    }
    void Run() {
        // One buffer, sized to kWireMaxRequest, is reused for every message of every connection.
        std::vector<uint8_t> buf(db::kWireMaxRequest);
        while (Wait(listen_)) {
            int c = accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0) continue;
            // Connections are served one at a time; the next accept happens only after this client
            // leaves or a stop arrives.
            while (Wait(c)) {
                long got = db::WireRecv(c, buf.data(), buf.size(), 0);
                // Zero means the peer closed the connection and a negative value means an error;
                // either one ends this connection.
                if (got <= 0) break;
                Request req;
                req.length = static_cast<size_t>(got);
                std::memcpy(&req.hdr, buf.data(), sizeof req.hdr);
                std::memcpy(&req.block, buf.data() + sizeof req.hdr, sizeof req.block);
                const uint8_t* p = buf.data() + sizeof req.hdr + sizeof req.block;
                // The first buffer starts right after the block and the second right after the
                // first, with their sizes taken from the header's len1 and len2.
                req.p1.assign(p, p + req.hdr.len1);
                req.p2.assign(p + req.hdr.len1, p + req.hdr.len1 + req.hdr.len2);
                Reply rep;
                {
                    std::lock_guard lock(mutex_);
                    // The request is recorded before the handler runs, so it is counted even when
                    // the reply is a hang-up.
                    requests_.push_back(req);
                    if (handler_) rep = handler_(req);
                }
                // Breaking out goes to close(c), so the client sees the connection end with no
                // reply.
                if (rep.hangUp) break;
                // A raw reply is sent exactly as given, with no header added; this is how a test
                // sends a reply that breaks the protocol.
                if (!rep.raw.empty()) {
                    db::WireSend(c, rep.raw.data(), rep.raw.size(), nullptr, 0);
                    continue;
                }
                // The buffer sizes are cast to 16 bits to fill the header's length fields; the
                // header is followed by the two buffers, in that order.
                db::WireReplyHeader h{db::kWireReplyMagic, rep.result, static_cast<uint16_t>(rep.p1.size()),
                                      static_cast<uint16_t>(rep.p2.size())};
                db::WireSend(c, &h, sizeof h, rep.p1.data(), rep.p1.size(), rep.p2.data(), rep.p2.size());
            }
            close(c);
        }
    }

    int listen_ = -1;
    // [0] is the read end polled by Wait, and [1] is the write end the destructor writes to.
    int stop_[2] = {-1, -1};
    bool ok_ = false;
    std::mutex mutex_;
    Handler handler_;
    std::vector<Request> requests_;
    std::thread thread_;
};

}  // namespace zumlink_test
