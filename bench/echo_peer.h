// The bare round trip: a request and a reply of the sizes a record read
// uses, over a SOCK_SEQPACKET pair to an echo process that receives the way
// zumhost does (the same busy poll). Benchmarks set library figures beside
// it, so a ratio shows what the library and the server add to the transport.
#pragma once

#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "db/wire.h"

namespace bench {

using Clock = std::chrono::steady_clock;

inline double Micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// Message sizes of a get-by-key: a 160-byte record and a 4-byte key value.
inline constexpr size_t kRequestBytes = sizeof(db::WireRequestHeader) + db::kBlockSize + 160 + 4;
inline constexpr size_t kReplyBytes = sizeof(db::WireReplyHeader) + 160 + 4;

class EchoPeer {
  public:
    EchoPeer() {
        int sv[2];
        if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, sv) != 0) return;
        child_ = fork();
        if (child_ == 0) {
            close(sv[0]);
            std::vector<char> in(db::kWireMaxRequest), out(kReplyBytes, 'r');
            const int spin = db::WireSpinMicros();
            while (db::WireRecv(sv[1], in.data(), in.size(), spin) > 0) {
                if (db::WireSend(sv[1], out.data(), out.size(), nullptr, 0) != 0) break;
            }
            _exit(0);
        }
        close(sv[1]);
        fd_ = sv[0];
    }
    ~EchoPeer() {
        if (fd_ >= 0) close(fd_);
        if (child_ > 0) waitpid(child_, nullptr, 0);
    }
    EchoPeer(const EchoPeer&) = delete;
    EchoPeer& operator=(const EchoPeer&) = delete;

    bool ok() const { return fd_ >= 0 && child_ > 0; }

    // Microseconds per round trip over `rounds` round trips; -1 on failure.
    double Slice(int rounds) {
        std::vector<char> req(kRequestBytes, 'q'), rep(db::kWireMaxReply);
        const int spin = db::WireSpinMicros();
        auto t0 = Clock::now();
        for (int i = 0; i < rounds; ++i) {
            db::WireSend(fd_, req.data(), req.size(), nullptr, 0);
            if (db::WireRecv(fd_, rep.data(), rep.size(), spin) != static_cast<long>(kReplyBytes)) return -1;
        }
        return Micros(Clock::now() - t0) / rounds;
    }

  private:
    int fd_ = -1;
    pid_t child_ = -1;
};

inline double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace bench
