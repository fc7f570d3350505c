// Test helpers for zumhost: a temporary database directory holding the master
// schema, and a client that builds request messages as the client library
// does and hands them to a transport (a session in process, or a socket).
#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "db/records.h"
#include "db/requests.h"
#include "db/wire.h"

namespace zhtest {

// A fresh directory under /tmp, removed with everything in it at the end.
class TempDir {
  public:
    // mkdtemp replaces the six X's in the local template in place and creates the directory, so
    // each TempDir gets a name no other test shares.
    TempDir() {
        char tmpl[] = "/tmp/zumhost-test-XXXXXX";
        path_ = mkdtemp(tmpl);
    }
    // Removes the whole tree, including files the code under test created there, not only those
    // written through Write.
    ~TempDir() { RemoveTree(path_); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The directory with one trailing '/'.
    std::string Dir() const { return path_ + "/"; }
    // Creates or overwrites the file; binary mode keeps line endings exactly as given.
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(path_ + "/" + name, std::ios::binary) << text;
    }
    // Copies the master schema into the directory.
    void CopySchema() const {
        std::ifstream in(QUVRIX_SCHEMA_PATH, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        Write(db::kSchemaFile, ss.str());
    }
    std::set<std::string> Files() const { return List(path_); }

    // Returns bare names sorted by the set, not full paths; a missing or unreadable directory
    // yields an empty set.
    static std::set<std::string> List(const std::string& dir) {
        std::set<std::string> out;
        if (DIR* d = opendir(dir.c_str())) {
            while (dirent* e = readdir(d)) {
                std::string n = e->d_name;
                if (n != "." && n != "..") out.insert(n);
            }
            closedir(d);
        }
        return out;
    }

  private:
    // lstat keeps a symbolic link from being followed, so only the link is unlinked; directories
    // are emptied depth-first because rmdir fails on a non-empty one.
    static void RemoveTree(const std::string& p) {
        struct stat st;
        if (lstat(p.c_str(), &st) != 0) return;
        if (S_ISDIR(st.st_mode)) {
            for (const auto& n : List(p)) RemoveTree(p + "/" + n);
            rmdir(p.c_str());
        } else {
            unlink(p.c_str());
        }
    }
    std::string path_;
};

// A request message as the client library sends it: the handles carried are
// exactly those the code's argument kind names.
inline std::vector<uint8_t> BuildRequest(uint16_t code, const std::string& n1, const std::string& n2,
                                         const void* b1, size_t l1, const void* b2, size_t l2) {
    // The message is header, block, first buffer, then second buffer; the header carries both
    // lengths so the receiver can split the tail, e.g. an Add of a NameFile has l1 =
    // sizeof(NameFile) and l2 = 0.
    db::WireRequestHeader h{db::kWireRequestMagic, static_cast<uint16_t>(l1), static_cast<uint16_t>(l2)};
    db::RequestBlock blk{};
    blk.code = code;
    // The block is zeroed and at most size - 1 bytes are copied, so each name stays terminated;
    // longer names are cut.
    std::strncpy(blk.name1, n1.c_str(), sizeof blk.name1 - 1);
    std::strncpy(blk.name2, n2.c_str(), sizeof blk.name2 - 1);
    // Handle 1 or 2 marks a buffer that is present; a zero length sends handle 0.
    blk.handle1 = l1 > 0 ? 1 : 0;
    blk.handle2 = l2 > 0 ? 2 : 0;
    std::vector<uint8_t> m(sizeof h + sizeof blk + l1 + l2);
    std::memcpy(m.data(), &h, sizeof h);
    std::memcpy(m.data() + sizeof h, &blk, sizeof blk);
    if (l1) std::memcpy(m.data() + sizeof h + sizeof blk, b1, l1);
    if (l2) std::memcpy(m.data() + sizeof h + sizeof blk + l1, b2, l2);
    return m;
}

struct Reply {
    // Stays -1 when ParseReply rejects the bytes or the transport gets no reply.
    int32_t result = -1;
    std::vector<uint8_t> b1, b2;
};

inline Reply ParseReply(const uint8_t* p, size_t n) {
    Reply r;
    db::WireReplyHeader h{};
    if (n < sizeof h) return r;
    std::memcpy(&h, p, sizeof h);
    // A reply is taken only when the magic matches and the length is exactly header plus both
    // buffers; the first len1 payload bytes go to b1 and the rest to b2.
    if (h.magic != db::kWireReplyMagic || n != sizeof h + h.len1 + h.len2) return r;
    r.result = h.result;
    r.b1.assign(p + sizeof h, p + sizeof h + h.len1);
    r.b2.assign(p + sizeof h + h.len1, p + n);
    return r;
}

// Request helpers over any transport. Each returns the 32-bit result and,
// on success, copies the returned buffers back as the client library does.
class Client {
  public:
    using Transport = std::function<Reply(const std::vector<uint8_t>&)>;
    explicit Client(Transport t) : t_(std::move(t)) {}

    Reply Raw(const std::vector<uint8_t>& m) { return t_(m); }

    int32_t Call(uint16_t code, const std::string& n1 = "", const std::string& n2 = "", void* b1 = nullptr,
                 size_t l1 = 0, void* b2 = nullptr, size_t l2 = 0) {
        Reply r = t_(BuildRequest(code, n1, n2, b1, l1, b2, l2));
        // Buffers are copied back only on result 0 and only when the returned size equals the size
        // sent, so any other reply leaves the caller's record untouched.
        if (r.result == 0) {
            if (r.b1.size() == l1 && l1) std::memcpy(b1, r.b1.data(), l1);
            if (r.b2.size() == l2 && l2) std::memcpy(b2, r.b2.data(), l2);
        }
        return r.result;
    }
    int16_t St(uint16_t code, const std::string& n1 = "", const std::string& n2 = "", void* b1 = nullptr,
               size_t l1 = 0, void* b2 = nullptr, size_t l2 = 0) {
        // Reduces the 32-bit result to its status part, dropping the extended code.
        return db::ResultStatus(Call(code, n1, n2, b1, l1, b2, l2));
    }

    // The directory goes in name1 and the schema file name in name2; unlike the other helpers it
    // returns the full 32-bit result.
    int32_t Open(const std::string& dir) { return Call(db::kReqOpen, dir, db::kSchemaFile); }
    int16_t Close() { return St(db::kReqClose); }

    template <class T>
    int16_t Add(const char* type, T& rec) {
        return St(db::kReqRecordAdd, type, "", &rec, sizeof rec);
    }
    template <class T>
    int16_t Update(const char* type, T& rec) {
        return St(db::kReqRecordUpdate, type, "", &rec, sizeof rec);
    }
    int16_t Delete(const char* type) { return St(db::kReqRecordDelete, type); }
    template <class T>
    int16_t Current(const char* type, T& rec) {
        return St(db::kReqRecordGetCurrent, type, "", &rec, sizeof rec);
    }
    template <class T>
    int16_t Key(uint16_t code, const char* type, const char* key, T& rec) {
        return St(code, type, key, &rec, sizeof rec);
    }
    template <class T>
    int16_t ByKey(const char* type, const char* key, T& rec, const void* kv, size_t kl) {
        // The key value is copied because Call takes a non-const pointer and may write a
        // same-sized reply buffer back into it; the copy keeps the caller's key unchanged.
        std::vector<uint8_t> k(static_cast<const uint8_t*>(kv), static_cast<const uint8_t*>(kv) + kl);
        return St(db::kReqRecordGetByKey, type, key, &rec, sizeof rec, k.data(), k.size());
    }
    template <class T>
    int16_t SetRead(uint16_t code, const char* owner, const char* member, T& rec) {
        // The owner type goes in name1 and the member type in name2, and the read record comes
        // back in the single buffer.
        return St(code, owner, member, &rec, sizeof rec);
    }
    int16_t SetAdd(const char* owner, const char* member) { return St(db::kReqSetAdd, owner, member); }
    int16_t SetDel(const char* owner, const char* member) { return St(db::kReqSetDelete, owner, member); }
    // The record address of the current record of a type, or 0.
    uint32_t Address(const char* type) {
        uint32_t a = 0;
        // a starts at 0 and is overwritten only on success, so any failure returns 0.
        return St(db::kReqRecordGetCurrency, type, "", &a, sizeof a) == 0 ? a : 0;
    }
    int16_t MakeCurrent(const char* type, uint32_t address) {
        return St(db::kReqRecordUpdCurrency, type, "", &address, sizeof address);
    }

  private:
    Transport t_;
};

// Record builders.
inline db::NameFile Person(int32_t nbr, const char* last) {
    // The record is zeroed first so unused bytes are zero; the name is cut to leave room for its
    // terminator.
    db::NameFile p{};
    p.lNbr = nbr;
    std::strncpy(p.szlName, last, sizeof p.szlName - 1);
    return p;
}
inline db::Detail Event(const char* date, const char* desc) {
    db::Detail d{};
    std::strncpy(d.szDate, date, sizeof d.szDate - 1);
    std::strncpy(d.szDesc, desc, sizeof d.szDesc - 1);
    return d;
}
inline db::Message Chunk(int32_t seq, const std::string& text) {
    db::Message m{};
    m.lSeq = seq;
    std::strncpy(m.szText, text.c_str(), sizeof m.szText - 1);
    return m;
}

}  // namespace zhtest
