// The client library: the table of connections, request packing and the
// exported functions.
#include "zumlink/zumlink.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "db/requests.h"
#include "db/wire.h"
#include "win/memory.h"
#include "zumlink/start.h"

namespace {

using db::kLibBadHandle;
using db::kLibBadSize;
using db::kLibNameTooLong;
using db::kLibNoBuffer;
using db::kLibNoMemory;
using db::kLibNoSocketDir;
using db::kLibServerGone;

// One byte of each name field is kept for the terminating zero. PackBlock zero-fills the block, so
// a name of at most this length always ends in zero.
constexpr size_t kMaxName1 = db::kBlockName1Width - 1;
constexpr size_t kMaxName2 = db::kBlockName2Width - 1;
// Found servers that turn out to be on their way out are replaced; a bound
// keeps a server that dies at every start from looping forever.
constexpr int kOpenAttempts = 4;

// Held through shared_ptr so Close can clear the table slot while a Transact on another thread
// still holds the connection. That Transact then sees closed once it gets the mutex.
struct Connection {
    std::mutex mutex;  // one request at a time per connection
    int fd = -1;
    bool gone = false;    // the server closed or broke the connection
    bool closed = false;  // DBCLOSE has run
    // One reply buffer per connection, sized for the largest reply and reused by every request
    // under the connection's mutex.
    std::vector<unsigned char> reply = std::vector<unsigned char>(db::kWireMaxReply);
};

// The table of connections: HDB n is slot n - 1.
std::mutex gTableMutex;
// An empty slot is reused by the next Open, so handle numbers recycle after DBCLOSE. HDB 0 never
// names a slot.
std::vector<std::shared_ptr<Connection>> gTable;
// Servers this process started, reaped once they have ended.
std::vector<pid_t> gChildren;

// A block's contents as they travel: the data, its size, and how many bytes
// the server returned into it.
struct Payload {
    void* data = nullptr;
    size_t size = 0;
    // RoundTrip sets this to at most size, because it rejects replies longer than what was sent.
    size_t returned = 0;
};

const char* Text(const char* s) {
    // Null names are treated as empty, so strlen and memcpy always get a string.
    return s == nullptr ? "" : s;
}

// Sends one request on fd and waits for its reply; returned contents go into
// the payloads. False when the connection is dead or the reply breaks the
// protocol.
bool RoundTrip(int fd, const db::RequestBlock& block, Payload* p1, Payload* p2,
               std::vector<unsigned char>& buf, int32_t* result) {
    // The header carries each payload's length in 16 bits. An absent payload travels as length 0
    // with a null pointer.
    db::WireRequestHeader hdr{db::kWireRequestMagic, static_cast<uint16_t>(p1 ? p1->size : 0),
                              static_cast<uint16_t>(p2 ? p2->size : 0)};
    if (db::WireSend(fd, &hdr, sizeof hdr, &block, sizeof block, p1 ? p1->data : nullptr, hdr.len1,
                     p2 ? p2->data : nullptr, hdr.len2) != 0) {
        return false;
    }
    long got = db::WireRecv(fd, buf.data(), buf.size(), db::WireSpinMicros());
    // Any receive that does not even hold a reply header counts as a dead connection, including a
    // negative error result.
    if (got < static_cast<long>(sizeof(db::WireReplyHeader))) return false;
    db::WireReplyHeader rep;
    std::memcpy(&rep, buf.data(), sizeof rep);
    // Each returned length must not exceed what was sent, and header plus both lengths must equal
    // the bytes received. Then the copies below stay inside the caller's payloads, and rep.len1 >
    // 0 implies p1 is present. Example: 100 bytes sent in p1, reply len1 40 with got equal to
    // header size plus 40, so 40 bytes are copied and p1->returned is 40.
    if (rep.magic != db::kWireReplyMagic || rep.len1 > hdr.len1 || rep.len2 > hdr.len2 ||
        sizeof rep + rep.len1 + rep.len2 != static_cast<size_t>(got)) {
        return false;
    }
    if (rep.len1 > 0) std::memcpy(p1->data, buf.data() + sizeof rep, rep.len1);
    if (rep.len2 > 0) std::memcpy(p2->data, buf.data() + sizeof rep + rep.len1, rep.len2);
    if (p1) p1->returned = rep.len1;
    if (p2) p2->returned = rep.len2;
    *result = rep.result;
    return true;
}

// Packs a block for code; names the kind does not carry stay zero. Returns
// 0 or kLibNameTooLong.
int32_t PackBlock(uint16_t code, const char* name1, const char* name2, bool h1, bool h2,
                  db::RequestBlock* block) {
    *block = db::RequestBlock{};
    // The block is zeroed first, so names are zero-padded and fields the kind does not use go out
    // as zero.
    const db::ArgKind kind = db::kArgKinds[code];
    block->code = code;
    if (db::KindHasName1(kind)) {
        size_t n = std::strlen(Text(name1));
        if (n > kMaxName1) return kLibNameTooLong;
        std::memcpy(block->name1, Text(name1), n);
    }
    // For kReqRecordGetCurrent, name2 stays zero even when the kind says it carries one.
    if (db::KindHasName2(kind) && code != db::kReqRecordGetCurrent) {
        size_t n = std::strlen(Text(name2));
        if (n > kMaxName2) return kLibNameTooLong;
        std::memcpy(block->name2, Text(name2), n);
    }
    // The flags tell the server which payloads follow the block.
    block->handle1 = h1 ? 1 : 0;
    block->handle2 = h2 ? 2 : 0;
    return 0;
}

// One request on a handle: checks the arguments against the code's kind,
// then the handle, then sends and waits.
int32_t Transact(HDB hdb, uint16_t code, const char* name1, const char* name2, Payload* p1 = nullptr,
                 Payload* p2 = nullptr) {
    const db::ArgKind kind = db::kArgKinds[code];
    // A missing or extra buffer is rejected before the handle is looked up, so no connection is
    // touched.
    if ((p1 != nullptr) != db::KindHasHandle1(kind) || (p2 != nullptr) != db::KindHasHandle2(kind)) {
        return kLibNoBuffer;
    }
    db::RequestBlock block;
    if (int32_t r = PackBlock(code, name1, name2, p1 != nullptr, p2 != nullptr, &block); r != 0) return r;

    std::shared_ptr<Connection> conn;
    {
        std::lock_guard lock(gTableMutex);
        // The handle is checked and the pointer copied under the table mutex. The mutex is then
        // released, so a slow round trip on one handle does not block lookups on others.
        if (hdb == 0 || hdb > gTable.size() || !gTable[hdb - 1]) return kLibBadHandle;
        conn = gTable[hdb - 1];
    }
    std::lock_guard lock(conn->mutex);
    // closed is checked first: a handle closed by DBCLOSE reports a bad handle even if its server
    // had also gone.
    if (conn->closed) return kLibBadHandle;
    if (conn->gone) return kLibServerGone;
    int32_t result = 0;
    if (!RoundTrip(conn->fd, block, p1, p2, conn->reply, &result)) {
        // Whatever the server did, this connection's state is lost.
        conn->gone = true;
        close(conn->fd);
        conn->fd = -1;
        return kLibServerGone;
    }
    return result;
}

// A copy of a caller's buffer in a global block of the library's own.
class CopyBlock {
  public:
    CopyBlock() = default;
    CopyBlock(const CopyBlock&) = delete;
    CopyBlock& operator=(const CopyBlock&) = delete;
    // Unlocks only when GlobalLock succeeded, then frees the block even if the lock failed.
    ~CopyBlock() {
        if (handle_ != nullptr) {
            if (payload.data != nullptr) GlobalUnlock(handle_);
            GlobalFree(handle_);
        }
    }
    int32_t Fill(const void* src, int16_t size) {
        if (src == nullptr) return kLibNoBuffer;
        // size is int16_t, so at most 32767 bytes are copied; zero or negative sizes are refused
        // before any allocation.
        if (size < 1) return kLibBadSize;
        handle_ = GlobalAlloc(GMEM_DDESHARE | GMEM_MOVEABLE, static_cast<size_t>(size));
        if (handle_ == nullptr) return kLibNoMemory;
        payload.data = GlobalLock(handle_);
        if (payload.data == nullptr) return kLibNoMemory;
        payload.size = static_cast<size_t>(size);
        std::memcpy(payload.data, src, payload.size);
        return 0;
    }
    // Copies back what the server returned, and nothing else.
    void CopyBack(void* dst) const {
        // Bytes past payload.returned in the caller's buffer are left as they were. When no reply
        // arrived, returned stays 0 and nothing is copied.
        if (payload.returned > 0) std::memcpy(dst, payload.data, payload.returned);
    }
    Payload payload;

  private:
    HGLOBAL handle_ = nullptr;
};

// A caller's global block, locked for one request.
class LockedBlock {
  public:
    LockedBlock() = default;
    LockedBlock(const LockedBlock&) = delete;
    LockedBlock& operator=(const LockedBlock&) = delete;
    ~LockedBlock() {
        if (payload.data != nullptr) GlobalUnlock(handle_);
    }
    // The size is checked before locking. handle_ is set only after a successful lock, so the
    // destructor unlocks only a locked block. The server's reply is copied straight into the
    // caller's block.
    int32_t Lock(HGLOBAL h) {
        size_t size = GlobalSize(h);
        if (size < 1 || size > db::kWireMaxPayload) return kLibBadSize;
        payload.data = GlobalLock(h);
        if (payload.data == nullptr) return kLibNoMemory;
        handle_ = h;
        payload.size = size;
        return 0;
    }
    Payload payload;

  private:
    HGLOBAL handle_ = nullptr;
};

// Runs an export's body; no exception leaves the library.
template <typename F>
int32_t Guarded(F&& body) noexcept {
    try {
        // Any exception, such as a failed allocation in a vector, string or make_shared, becomes
        // kLibNoMemory. This keeps every export noexcept across the C interface.
        return body();
    } catch (...) {
        return kLibNoMemory;
    }
}

int32_t CopyRequest(HDB hdb, uint16_t code, const char* n1, const char* n2, void* buf, int16_t size) {
    return Guarded([&] {
        CopyBlock b;
        if (int32_t r = b.Fill(buf, size); r != 0) return r;
        int32_t r = Transact(hdb, code, n1, n2, &b.payload);
        // Copies back even when the result is an error, since the server may have returned bytes
        // with a failing status.
        b.CopyBack(buf);
        return r;
    });
}

int32_t HandleRequest(HDB hdb, uint16_t code, const char* n1, const char* n2, HGLOBAL h) {
    return Guarded([&] {
        LockedBlock b;
        if (int32_t r = b.Lock(h); r != 0) return r;
        return Transact(hdb, code, n1, n2, &b.payload);
    });
}

int32_t PlainRequest(HDB hdb, uint16_t code, const char* n1, const char* n2) {
    return Guarded([&] { return Transact(hdb, code, n1, n2); });
}

void ReapChildren() {
    std::lock_guard lock(gTableMutex);
    // waitpid with WNOHANG returns 0 while the child still runs, so only running children stay
    // listed. Reaped children and failed calls are both dropped. The table mutex also guards
    // gChildren.
    std::erase_if(gChildren, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

// The exchange DBOPEN makes with a server it reached; false when the
// connection turned out dead.
bool OpenExchange(int fd, uint16_t code, const std::string& dir, const char* schema, int32_t* result) {
    db::RequestBlock block;
    // PackBlock's result is ignored because Open has already limited dir and schema to the name
    // widths.
    PackBlock(code, dir.c_str(), schema, false, false, &block);
    // The buffer holds a header plus 64 bytes. No payload is sent here, so a valid reply is
    // exactly a header; anything longer fails RoundTrip's length check.
    std::vector<unsigned char> buf(sizeof(db::WireReplyHeader) + 64);
    return RoundTrip(fd, block, nullptr, nullptr, buf, result);
}

// Reaches the server of the database with the lock file held: attaches to a
// running one or starts one and opens the database. Returns the connected
// descriptor (or -1) and the result.
int OpenLocked(const std::string& dir, const char* schema, const std::string& socketPath,
               const std::string& lockPath, int32_t* result) {
    // Each attempt first tries a running server. Attach succeeds unless the database is not open
    // there, in which case an Open is sent on the same connection. A failed exchange, or no server
    // at all, leads to starting a new one. After kOpenAttempts dead exchanges the result is
    // kLibServerGone.
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        int fd = zumlink::ConnectServer(socketPath);
        if (fd >= 0) {
            if (OpenExchange(fd, db::kReqAttach, dir, schema, result)) {
                // Any status other than not-open, errors included, returns the descriptor. Open
                // then closes it when the result is nonzero.
                if (db::ResultStatus(*result) != db::kStatusNotOpen) return fd;
                if (OpenExchange(fd, db::kReqOpen, dir, schema, result)) return fd;
            }
            close(fd);  // a server on its way out: start a new one
        }
        pid_t pid = -1;
        if (int err = zumlink::StartServer(socketPath, lockPath, &pid); err != 0) {
            *result = db::MakeResult(db::kLibStartFailed, static_cast<int16_t>(err));
            return -1;
        }
        {
            std::lock_guard lock(gTableMutex);
            // Recorded so ReapChildren can collect the server once it ends.
            gChildren.push_back(pid);
        }
        fd = zumlink::ConnectServer(socketPath);
        if (fd < 0) {
            *result = db::MakeResult(db::kLibStartFailed, static_cast<int16_t>(-fd));
            return -1;
        }
        if (OpenExchange(fd, db::kReqOpen, dir, schema, result)) return fd;
        close(fd);
    }
    *result = kLibServerGone;
    return -1;
}

int32_t Open(const char* dirArg, const char* schemaArg, HDB* hdb) {
    if (hdb == nullptr) return kLibNoBuffer;
    *hdb = 0;
    const char* schema = Text(schemaArg);
    // The raw arguments are checked first, then the canonical path again below, because
    // canonicalisation can lengthen it: "data" may become "/srv/data/".
    if (std::strlen(Text(dirArg)) > kMaxName1 || std::strlen(schema) > kMaxName2) return kLibNameTooLong;
    std::string dir;
    if (int err = zumlink::CanonicalDirectory(Text(dirArg), &dir); err != 0) {
        return db::MakeResult(db::kStatusNoDirectory, static_cast<int16_t>(err));
    }
    if (dir.size() > kMaxName1) return kLibNameTooLong;
    ReapChildren();

    std::string socketPath, lockPath;
    // dir ends with '/', so "/srv/data/" and schema "shop" give the title "ZUMHOST
    // /srv/data/shop".
    if (!zumlink::ServerPaths("ZUMHOST " + dir + schema, &socketPath, &lockPath)) return kLibNoSocketDir;
    // The lock keeps two programs from starting two servers for one database
    // and a leaving server from going while a client attaches.
    int lockFd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    // O_NOFOLLOW makes open fail if the lock path is a symbolic link.
    if (lockFd < 0) return db::MakeResult(db::kLibStartFailed, static_cast<int16_t>(errno));
    // Blocks until any other opener of this database releases the lock; an interrupted wait is
    // retried.
    while (flock(lockFd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            int err = errno;
            close(lockFd);
            return db::MakeResult(db::kLibStartFailed, static_cast<int16_t>(err));
        }
    }
    int32_t result = 0;
    int fd = OpenLocked(dir, schema, socketPath, lockPath, &result);
    close(lockFd);  // releases the lock, after the open or attach reply
    if (fd < 0) return result;
    // The server was reached but refused the attach or open, so its connection is closed and its
    // result returned.
    if (result != 0) {
        close(fd);
        return result;
    }

    auto conn = std::make_shared<Connection>();
    conn->fd = fd;
    std::lock_guard lock(gTableMutex);
    size_t slot = 0;
    while (slot < gTable.size() && gTable[slot]) ++slot;
    if (slot >= 0xFFFF) {
        close(fd);
        return kLibNoMemory;
    }
    if (slot == gTable.size()) gTable.emplace_back();
    gTable[slot] = std::move(conn);
    *hdb = static_cast<HDB>(slot + 1);
    return 0;
}

int32_t Close(HDB hdb) {
    std::shared_ptr<Connection> conn;
    {
        std::lock_guard lock(gTableMutex);
        // The slot is emptied under the table mutex, so no later Transact can find the connection.
        // One already holding it waits on conn->mutex and then sees closed.
        if (hdb == 0 || hdb > gTable.size() || !gTable[hdb - 1]) return kLibBadHandle;
        conn = std::move(gTable[hdb - 1]);
        gTable[hdb - 1].reset();
    }
    std::lock_guard lock(conn->mutex);
    // A connection already marked gone sends nothing and reports kLibServerGone. Otherwise the
    // server's answer to the close request is returned.
    int32_t result = kLibServerGone;
    if (!conn->gone) {
        db::RequestBlock block;
        // The close request carries no names, so PackBlock cannot fail here.
        PackBlock(db::kReqClose, nullptr, nullptr, false, false, &block);
        if (!RoundTrip(conn->fd, block, nullptr, nullptr, conn->reply, &result)) result = kLibServerGone;
        close(conn->fd);
    }
    conn->fd = -1;
    conn->closed = true;
    return result;
}

}  // namespace

extern "C" {

// The window argument is accepted and not used.
int32_t DBOPEN(HWND, const char* dir, const char* schema, HDB* hdb) {
    return Guarded([&] { return Open(dir, schema, hdb); });
}
int32_t DBCLOSE(HDB hdb) {
    int32_t r = Guarded([&] { return Close(hdb); });
    // Reaps any server children that have ended, whatever the close returned.
    ReapChildren();
    return r;
}
int32_t DBFLUSH(HDB hdb) {
    return PlainRequest(hdb, db::kReqFlush, nullptr, nullptr);
}

int32_t DBRECORDGETCURRENCY(HDB hdb, const char* type, HGLOBAL h) {
    return HandleRequest(hdb, db::kReqRecordGetCurrency, type, nullptr, h);
}
int32_t XDBRECORDGETCURRENCY(HDB hdb, const char* type, void* buf, int16_t size) {
    return CopyRequest(hdb, db::kReqRecordGetCurrency, type, nullptr, buf, size);
}
int32_t DBRECORDUPDCURRENCY(HDB hdb, const char* type, HGLOBAL h) {
    return HandleRequest(hdb, db::kReqRecordUpdCurrency, type, nullptr, h);
}
int32_t XDBRECORDUPDCURRENCY(HDB hdb, const char* type, void* buf, int16_t size) {
    return CopyRequest(hdb, db::kReqRecordUpdCurrency, type, nullptr, buf, size);
}

int32_t DBRECORDFINDFIRST(HDB hdb, const char* type, const char* key) {
    return PlainRequest(hdb, db::kReqRecordFindFirst, type, key);
}
int32_t DBRECORDFINDLAST(HDB hdb, const char* type, const char* key) {
    return PlainRequest(hdb, db::kReqRecordFindLast, type, key);
}
int32_t DBRECORDFINDNEXT(HDB hdb, const char* type, const char* key) {
    return PlainRequest(hdb, db::kReqRecordFindNext, type, key);
}
int32_t DBRECORDFINDPREV(HDB hdb, const char* type, const char* key) {
    return PlainRequest(hdb, db::kReqRecordFindPrev, type, key);
}
int32_t DBRECORDFINDBYKEY(HDB hdb, const char* type, const char* key, HGLOBAL keyval) {
    return HandleRequest(hdb, db::kReqRecordFindByKey, type, key, keyval);
}
int32_t XDBRECORDFINDBYKEY(HDB hdb, const char* type, const char* key, void* keyval, int16_t keysize) {
    return CopyRequest(hdb, db::kReqRecordFindByKey, type, key, keyval, keysize);
}

int32_t DBRECORDGETFIRST(HDB hdb, const char* type, const char* key, HGLOBAL h) {
    return HandleRequest(hdb, db::kReqRecordGetFirst, type, key, h);
}
int32_t DBRECORDGETLAST(HDB hdb, const char* type, const char* key, HGLOBAL h) {
    return HandleRequest(hdb, db::kReqRecordGetLast, type, key, h);
}
int32_t DBRECORDGETNEXT(HDB hdb, const char* type, const char* key, HGLOBAL h) {
    return HandleRequest(hdb, db::kReqRecordGetNext, type, key, h);
}
int32_t DBRECORDGETPREV(HDB hdb, const char* type, const char* key, HGLOBAL h) {
    return HandleRequest(hdb, db::kReqRecordGetPrev, type, key, h);
}
int32_t XDBRECORDGETFIRST(HDB hdb, const char* type, const char* key, void* buf, int16_t size) {
    return CopyRequest(hdb, db::kReqRecordGetFirst, type, key, buf, size);
}
int32_t XDBRECORDGETLAST(HDB hdb, const char* type, const char* key, void* buf, int16_t size) {
    return CopyRequest(hdb, db::kReqRecordGetLast, type, key, buf, size);
}
int32_t XDBRECORDGETNEXT(HDB hdb, const char* type, const char* key, void* buf, int16_t size) {
    return CopyRequest(hdb, db::kReqRecordGetNext, type, key, buf, size);
}
int32_t XDBRECORDGETPREV(HDB hdb, const char* type, const char* key, void* buf, int16_t size) {
    return CopyRequest(hdb, db::kReqRecordGetPrev, type, key, buf, size);
}

// If locking keyval fails, rec's destructor still unlocks the first block.
int32_t DBRECORDGETBYKEY(HDB hdb, const char* type, const char* key, HGLOBAL h, HGLOBAL keyval) {
    return Guarded([&] {
        LockedBlock rec, val;
        if (int32_t r = rec.Lock(h); r != 0) return r;
        if (int32_t r = val.Lock(keyval); r != 0) return r;
        return Transact(hdb, db::kReqRecordGetByKey, type, key, &rec.payload, &val.payload);
    });
}
int32_t XDBRECORDGETBYKEY(HDB hdb, const char* type, const char* key, void* buf, int16_t size, void* keyval,
                          int16_t keysize) {
    return Guarded([&] {
        CopyBlock rec, val;
        if (int32_t r = rec.Fill(buf, size); r != 0) return r;
        if (int32_t r = val.Fill(keyval, keysize); r != 0) return r;
        // Both buffers are copied back, each limited to what the server returned into it.
        int32_t r = Transact(hdb, db::kReqRecordGetByKey, type, key, &rec.payload, &val.payload);
        rec.CopyBack(buf);
        val.CopyBack(keyval);
        return r;
    });
}
int32_t DBRECORDGETCURRENT(HDB hdb, const char* type, HGLOBAL h) {
    return HandleRequest(hdb, db::kReqRecordGetCurrent, type, nullptr, h);
}
int32_t XDBRECORDGETCURRENT(HDB hdb, const char* type, void* buf, int16_t size) {
    return CopyRequest(hdb, db::kReqRecordGetCurrent, type, nullptr, buf, size);
}

int32_t DBRECORDADD(HDB hdb, const char* type, HGLOBAL h) {
    return HandleRequest(hdb, db::kReqRecordAdd, type, nullptr, h);
}
int32_t XDBRECORDADD(HDB hdb, const char* type, void* buf, int16_t size) {
    return CopyRequest(hdb, db::kReqRecordAdd, type, nullptr, buf, size);
}
int32_t DBRECORDUPDATE(HDB hdb, const char* type, HGLOBAL h) {
    return HandleRequest(hdb, db::kReqRecordUpdate, type, nullptr, h);
}
int32_t XDBRECORDUPDATE(HDB hdb, const char* type, void* buf, int16_t size) {
    return CopyRequest(hdb, db::kReqRecordUpdate, type, nullptr, buf, size);
}
int32_t DBRECORDDELETE(HDB hdb, const char* type) {
    return PlainRequest(hdb, db::kReqRecordDelete, type, nullptr);
}

int32_t DBSETFINDFIRST(HDB hdb, const char* owner, const char* member) {
    return PlainRequest(hdb, db::kReqSetFindFirst, owner, member);
}
int32_t DBSETFINDLAST(HDB hdb, const char* owner, const char* member) {
    return PlainRequest(hdb, db::kReqSetFindLast, owner, member);
}
int32_t DBSETFINDNEXT(HDB hdb, const char* owner, const char* member) {
    return PlainRequest(hdb, db::kReqSetFindNext, owner, member);
}
int32_t DBSETFINDPREV(HDB hdb, const char* owner, const char* member) {
    return PlainRequest(hdb, db::kReqSetFindPrev, owner, member);
}
int32_t DBSETGETFIRST(HDB hdb, const char* owner, const char* member, HGLOBAL h) {
    return HandleRequest(hdb, db::kReqSetGetFirst, owner, member, h);
}
int32_t DBSETGETLAST(HDB hdb, const char* owner, const char* member, HGLOBAL h) {
    return HandleRequest(hdb, db::kReqSetGetLast, owner, member, h);
}
int32_t DBSETGETNEXT(HDB hdb, const char* owner, const char* member, HGLOBAL h) {
    return HandleRequest(hdb, db::kReqSetGetNext, owner, member, h);
}
int32_t DBSETGETPREV(HDB hdb, const char* owner, const char* member, HGLOBAL h) {
    return HandleRequest(hdb, db::kReqSetGetPrev, owner, member, h);
}
int32_t XDBSETGETFIRST(HDB hdb, const char* owner, const char* member, void* buf, int16_t size) {
    return CopyRequest(hdb, db::kReqSetGetFirst, owner, member, buf, size);
}
int32_t XDBSETGETLAST(HDB hdb, const char* owner, const char* member, void* buf, int16_t size) {
    return CopyRequest(hdb, db::kReqSetGetLast, owner, member, buf, size);
}
int32_t XDBSETGETNEXT(HDB hdb, const char* owner, const char* member, void* buf, int16_t size) {
    return CopyRequest(hdb, db::kReqSetGetNext, owner, member, buf, size);
}
int32_t XDBSETGETPREV(HDB hdb, const char* owner, const char* member, void* buf, int16_t size) {
    return CopyRequest(hdb, db::kReqSetGetPrev, owner, member, buf, size);
}
int32_t DBSETGETOWNER(HDB hdb, const char* owner, const char* member, HGLOBAL h) {
    return HandleRequest(hdb, db::kReqSetGetOwner, owner, member, h);
}
int32_t XDBSETGETOWNER(HDB hdb, const char* owner, const char* member, void* buf, int16_t size) {
    return CopyRequest(hdb, db::kReqSetGetOwner, owner, member, buf, size);
}
int32_t DBSETADD(HDB hdb, const char* owner, const char* member) {
    return PlainRequest(hdb, db::kReqSetAdd, owner, member);
}
int32_t DBSETDELETE(HDB hdb, const char* owner, const char* member) {
    return PlainRequest(hdb, db::kReqSetDelete, owner, member);
}

int32_t DBFILELOCK(HDB hdb, const char* file) {
    return PlainRequest(hdb, db::kReqFileLock, file, nullptr);
}
int32_t DBFILEUNLOCK(HDB hdb, const char* file) {
    return PlainRequest(hdb, db::kReqFileUnlock, file, nullptr);
}
int32_t DBFILEGETLOCKSTATUS(HDB hdb, const char* file, uint8_t* status) {
    // The status is a single byte that the server writes and CopyBack returns to the caller.
    return CopyRequest(hdb, db::kReqFileGetLockStatus, file, nullptr, status, 1);
}
int32_t DBGETNBRCLIENTS(HDB hdb, int16_t* count) {
    // The count travels as a 2-byte payload; whatever bytes the server returns land in *count.
    return CopyRequest(hdb, db::kReqGetNbrClients, nullptr, nullptr, count, sizeof *count);
}

int32_t WEP(int16_t) {
    // Returns 1 whatever the argument.
    return 1;
}

}  // extern "C"
