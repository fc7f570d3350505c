/*
 * Tests the db wire layer over a Unix seqpacket socket pair. A result word must split back into
 * the status and extended halves it was made from. A header, request block and payload sent in one
 * gathered call must arrive as one message. A message too big for the receive buffer must be
 * reported as -EMSGSIZE and dropped, so the next one reads normally. A closed peer must read as 0,
 * and sending to it must fail. SocketPair owns both descriptors and closes those still open.
 */
#include "db/wire.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

struct SocketPair {
    // -1 marks a descriptor the test has already closed, so the destructor skips it.
    int fd[2] = {-1, -1};
    SocketPair() { EXPECT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET, 0, fd), 0); }
    ~SocketPair() {
        for (int f : fd)
            if (f >= 0) close(f);
    }
};

TEST(Result, HalvesRoundTrip) {
    const struct {
        int16_t status, extended;
    } cases[] = {{0, 0}, {5, 0}, {9, 0}, {-3, 2}, {20, -1}, {-4, -1}, {32767, -32768}};
    for (auto c : cases) {
        int32_t r = db::MakeResult(c.status, c.extended);
        EXPECT_EQ(db::ResultStatus(r), c.status);
        EXPECT_EQ(db::ResultExtended(r), c.extended);
    }
    // The library's plain negative results read as code -N, extended -1.
    EXPECT_EQ(db::ResultStatus(db::kLibNoMemory), -4);
    EXPECT_EQ(db::ResultExtended(db::kLibNoMemory), -1);
}

TEST(Wire, GatheredMessageArrivesWhole) {
    SocketPair sp;
    db::WireRequestHeader hdr{db::kWireRequestMagic, 3, 0};
    db::RequestBlock block{};
    block.code = db::kReqRecordAdd;
    std::strcpy(block.name1, "setup");
    const char payload[3] = {'a', 'b', 'c'};
    ASSERT_EQ(db::WireSend(sp.fd[0], &hdr, sizeof hdr, &block, sizeof block, payload, 3), 0);

    std::vector<char> buf(db::kWireMaxRequest);
    long got = db::WireRecv(sp.fd[1], buf.data(), buf.size(), 10);
    ASSERT_EQ(got, static_cast<long>(sizeof hdr + sizeof block + 3));
    db::RequestBlock back;
    std::memcpy(&back, buf.data() + sizeof hdr, sizeof back);
    EXPECT_EQ(back.code, db::kReqRecordAdd);
    EXPECT_STREQ(back.name1, "setup");
    EXPECT_EQ(std::memcmp(buf.data() + sizeof hdr + sizeof block, "abc", 3), 0);
}

TEST(Wire, OversizedMessageIsReportedAndConsumed) {
    SocketPair sp;
    std::vector<char> big(200, 'x');
    // The 200-byte message is queued ahead of "ok". Seqpacket keeps message boundaries, so each
    // WireRecv sees exactly one of them.
    ASSERT_EQ(db::WireSend(sp.fd[0], big.data(), big.size(), nullptr, 0), 0);
    ASSERT_EQ(db::WireSend(sp.fd[0], "ok", 2, nullptr, 0), 0);
    char small[16];
    EXPECT_EQ(db::WireRecv(sp.fd[1], small, sizeof small, 0), -EMSGSIZE);
    EXPECT_EQ(db::WireRecv(sp.fd[1], small, sizeof small, 0), 2);
}

TEST(Wire, ClosedPeerReadsAsZeroAndSendFails) {
    SocketPair sp;
    close(sp.fd[0]);
    // Marked closed so ~SocketPair does not close it a second time.
    sp.fd[0] = -1;
    char buf[8];
    EXPECT_EQ(db::WireRecv(sp.fd[1], buf, sizeof buf, 10), 0);
    EXPECT_NE(db::WireSend(sp.fd[1], "x", 1, nullptr, 0), 0);
}

}  // namespace
