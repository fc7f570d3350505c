// The transport between the client library and zumhost.
//
// A connection is a Unix SOCK_SEQPACKET socket, so each message arrives
// whole. The client sends one request message and waits for its reply; the
// server answers each request before it reads the next of that connection.
//
// Request message:  WireRequestHeader, the 105-byte RequestBlock, then the
//                   contents of the first handle's block (len1 bytes) and of
//                   the second handle's block (len2 bytes).
//                   In the block, handle1/handle2 are non-zero exactly when the
//                   request carries that handle (the client writes 1 and 2);
//                   a handle that is not carried has length 0.
// Reply message:    WireReplyHeader, then the new contents of the first and
//                   second blocks. The server sends contents only when the
//                   status is 0; on any other result len1 = len2 = 0 and the
//                   client leaves the caller's buffers as they were.
#pragma once

#include <cstddef>
#include <cstdint>

#include "db/requests.h"

namespace db {

inline constexpr uint32_t kWireRequestMagic = 0x574D555Au;  // "ZUMW"
inline constexpr uint32_t kWireReplyMagic = 0x524D555Au;    // "ZUMR"

// A buffer travels with a positive 16-bit size.
inline constexpr size_t kWireMaxPayload = 32767;

#pragma pack(push, 1)
struct WireRequestHeader {
    uint32_t magic;
    uint16_t len1;
    uint16_t len2;
};
struct WireReplyHeader {
    uint32_t magic;
    int32_t result;
    uint16_t len1;
    uint16_t len2;
};
#pragma pack(pop)
static_assert(sizeof(WireRequestHeader) == 8);
static_assert(sizeof(WireReplyHeader) == 12);

inline constexpr size_t kWireMaxRequest = sizeof(WireRequestHeader) + kBlockSize + 2 * kWireMaxPayload;
inline constexpr size_t kWireMaxReply = sizeof(WireReplyHeader) + 2 * kWireMaxPayload;

// Sends one message gathered from up to four pieces (null pieces with size 0
// are skipped). Retries on EINTR. Returns 0, or errno on failure (EPIPE when
// the peer is gone). Never raises SIGPIPE.
int WireSend(int fd, const void* p0, size_t n0, const void* p1, size_t n1, const void* p2 = nullptr,
             size_t n2 = 0, const void* p3 = nullptr, size_t n3 = 0);

// Receives one message into buf (capacity cap). Polls the socket without
// blocking for up to spinMicros microseconds first (skipped on a single
// processor), then blocks. Returns the message length (> 0); 0 when the peer
// closed the connection; -errno on failure; -EMSGSIZE when the message was
// longer than cap (the message is consumed).
long WireRecv(int fd, void* buf, size_t cap, int spinMicros);

// How long either side busy-polls before it blocks, in microseconds. A
// blocking wake-up across cores costs several times a whole round trip, so a
// short spin pays; on a single processor spinning only delays the peer.
// QUVRIX_SPIN_US overrides the default (0 turns spinning off).
int WireSpinMicros();

}  // namespace db
