/*
 * Moves whole messages over a connected socket. WireSend gathers up to four pieces into one
 * sendmsg call. WireRecv takes one message, first polling without blocking for the time
 * WireSpinMicros gives, then blocking. Both retry calls cut short by a signal.
 */
#include "db/wire.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

namespace db {

int WireSend(int fd, const void* p0, size_t n0, const void* p1, size_t n1, const void* p2, size_t n2,
             const void* p3, size_t n3) {
    iovec iov[4];
    int count = 0;
    const void* ptrs[4] = {p0, p1, p2, p3};
    const size_t sizes[4] = {n0, n1, n2, n3};
    // Non-empty pieces are packed to the front in order, so msg_iovlen ends up anywhere from 0 to
    // 4.
    for (int i = 0; i < 4; ++i) {
        if (ptrs[i] != nullptr && sizes[i] > 0) {
            iov[count].iov_base = const_cast<void*>(ptrs[i]);
            iov[count].iov_len = sizes[i];
            ++count;
        }
    }
    msghdr msg{};
    msg.msg_iov = iov;
    msg.msg_iovlen = static_cast<size_t>(count);
    for (;;) {
        // MSG_NOSIGNAL makes a closed peer come back as EPIPE instead of raising SIGPIPE.
        ssize_t sent = sendmsg(fd, &msg, MSG_NOSIGNAL);
        if (sent >= 0) return 0;  // SEQPACKET sends a message whole or not at all
        if (errno != EINTR) return errno;
    }
}

long WireRecv(int fd, void* buf, size_t cap, int spinMicros) {
    auto take = [&](int flags) -> long {
        for (;;) {
            // MSG_TRUNC makes recv report the full message length even when it exceeds cap, which
            // is how a message that is too long is detected.
            ssize_t got = recv(fd, buf, cap, flags | MSG_TRUNC);
            if (got >= 0) {
                if (static_cast<size_t>(got) > cap) return -EMSGSIZE;
                return static_cast<long>(got);
            }
            if (errno != EINTR) return -errno;
        }
    };
    if (spinMicros > 0) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(spinMicros);
        do {
            long got = take(MSG_DONTWAIT);
            // Only "nothing waiting yet" keeps the spin going; data, a close (0) or a real error
            // returns at once.
            if (got != -EAGAIN && got != -EWOULDBLOCK) return got;
        } while (std::chrono::steady_clock::now() < until);
    }
    return take(0);
}

int WireSpinMicros() {
    static const int spin = [] {
        if (const char* env = std::getenv("QUVRIX_SPIN_US")) {
            char* end = nullptr;
            long v = std::strtol(env, &end, 10);
            // Text with no digits, such as "abc", leaves end at env, and values outside 0 to
            // 100000 are rejected; both fall through to the default.
            if (end != env && v >= 0 && v <= 100000) return static_cast<int>(v);
        }
        return sysconf(_SC_NPROCESSORS_ONLN) > 1 ? 50 : 0;
    }();
    return spin;
}

}  // namespace db
