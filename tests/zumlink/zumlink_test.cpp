// The client library against a fake server: what each export puts in the
// request block, what it copies back, how it refuses arguments and handles,
// and how DBOPEN finds, attaches to or starts a server.
#include "zumlink/zumlink.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "db/requests.h"
#include "tests/zumlink/fake_server.h"
#include "win/memory.h"

namespace {

namespace fs = std::filesystem;
using zumlink_test::FakeServer;
using zumlink_test::Reply;
using zumlink_test::Request;

// The schema name is passed to DBOPEN and also hashed into the socket name, so the two must agree.
constexpr const char* kSchema = "quvrix.dbd";

// Gives exactly 16 lowercase hex digits, zero-padded: 255 becomes "00000000000000ff", and s holds
// these 16 digits plus the terminator.
std::string Hex64(uint64_t v) {
    char s[17];
    std::snprintf(s, sizeof s, "%016llx", static_cast<unsigned long long>(v));
    return s;
}

// The socket of the server titled "ZUMHOST <dir><schema>": FNV-1a, 64 bits.
std::string SocketName(const std::string& canonicalDir, const std::string& schema) {
    // Starts from the FNV-1a 64-bit offset basis; each byte is XORed in and then multiplied by the
    // FNV prime.
    uint64_t h = 14695981039346656037ull;
    // Iterating a std::string leaves out the terminating zero, so only the title's visible bytes
    // are hashed; the directory passed in already ends with '/'.
    for (unsigned char c : "ZUMHOST " + canonicalDir + schema) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return Hex64(h);
}

// mkdtemp rewrites the XXXXXX in place and returns null on failure, which becomes an empty string;
// canonical resolves symlinks such as a linked /tmp, so the path matches the one the library
// computes.
std::string MakeTempDir(const char* tag) {
    std::string t = std::string("/tmp/zumlink-") + tag + "-XXXXXX";
    char* made = mkdtemp(t.data());
    return made ? fs::canonical(made).string() : std::string();
}

// Gives every test its own runtime directory and database directory, and points XDG_RUNTIME_DIR at
// the runtime one, so the socket directory and socket path are private to that test.
class LinkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        runtime_ = MakeTempDir("rt");
        dbdir_ = MakeTempDir("db");
        ASSERT_FALSE(runtime_.empty());
        ASSERT_FALSE(dbdir_.empty());
        ASSERT_EQ(setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1), 0);
        // These tests never start a real server.
        ASSERT_EQ(setenv("ZUMHOST", "/nonexistent/zumhost", 1), 0);
        // The socket directory is made 0700 up front so that DBOPEN accepts it; the tests about
        // that directory remove or replace it first.
        ASSERT_EQ(mkdir(SocketDir().c_str(), 0700), 0);
    }
    void TearDown() override {
        // The handle is closed while the fake server still exists, so DBCLOSE has somewhere to
        // send; a test that closes the handle itself sets hdb_ to 0 so it is not closed twice.
        if (hdb_ != 0) DBCLOSE(hdb_);
        // The server goes before the directories holding its socket are removed.
        server_.reset();
        fs::remove_all(runtime_);
        fs::remove_all(dbdir_);
    }
    std::string SocketDir() const { return runtime_ + "/zumhost"; }
    // This gives <runtime>/zumhost/<16 hex digits>.sock, where the hash covers the canonical
    // database directory with a trailing '/' and the schema.
    std::string SocketPath() const { return SocketDir() + "/" + SocketName(dbdir_ + "/", kSchema) + ".sock"; }

    // Opens the database on a fake server that answers every request with 0.
    void OpenOnFake() {
        // The listener must exist before DBOPEN, so the library finds it and attaches instead of
        // starting a server.
        server_ = std::make_unique<FakeServer>(SocketPath());
        ASSERT_TRUE(server_->ok());
        // A default Reply has result 0, so the attach succeeds.
        server_->SetHandler([](const Request&) { return Reply{}; });
        ASSERT_EQ(DBOPEN(nullptr, dbdir_.c_str(), kSchema, &hdb_), 0);
        ASSERT_NE(hdb_, 0);
    }
    void Answer(std::function<Reply(const Request&)> h) { server_->SetHandler(std::move(h)); }

    std::string runtime_, dbdir_;
    std::unique_ptr<FakeServer> server_;
    HDB hdb_ = 0;
};

// A field of the block holds exactly `text` followed by zeros.
::testing::AssertionResult FieldHolds(const char* field, size_t width, const std::string& text) {
    // Builds width zero bytes with text written at the start: width 8 and "ab" give "ab" followed
    // by six zeros. A text longer than the field grows expect, so the comparison fails.
    std::string expect(width, '\0');
    expect.replace(0, text.size(), text);
    if (std::string(field, width) == expect) return ::testing::AssertionSuccess();
    // The message shows the field only up to its first zero byte, or the whole width when it has
    // none.
    return ::testing::AssertionFailure() << "field holds \"" << std::string(field, strnlen(field, width))
                                         << "\", expected \"" << text << "\"";
}

// Wraps a movable global memory block; every access locks it and unlocks it again, so no pointer
// into it is kept.
struct GlobalBlock {
    explicit GlobalBlock(size_t n, uint8_t fill) : h(GlobalAlloc(GMEM_MOVEABLE, n)) {
        // The comma operator fills and then unlocks in one statement; a zero size skips both.
        if (n > 0) std::memset(GlobalLock(h), fill, n), GlobalUnlock(h);
    }
    ~GlobalBlock() { GlobalFree(h); }
    std::vector<uint8_t> Bytes() {
        auto* p = static_cast<uint8_t*>(GlobalLock(h));
        // The copy spans the size GlobalSize reports for the handle.
        std::vector<uint8_t> v(p, p + GlobalSize(h));
        GlobalUnlock(h);
        return v;
    }
    HGLOBAL h;
};

// What one export puts in the block: code, names, the two carried buffers.
struct PackCase {
    const char* what;
    uint16_t code;
    const char* name1;
    const char* name2;
    // The expected sizes of the first and second carried buffers, where 0 means that buffer does
    // not travel.
    size_t len1, len2;
    // Each call receives both the pointer form and the handle form of the record and key buffers,
    // and uses whichever its export takes.
    std::function<int32_t(HDB, void* buf, HGLOBAL hbuf, void* key, HGLOBAL hkey)> call;
};

TEST_F(LinkTest, EveryExportPacksExactlyTheFieldsOfItsRequest) {
    OpenOnFake();
    // The table, key, owner, member and file names shared by the cases; the table name and the
    // owner name are the same text.
    const char* T = "namefile";
    const char* K = "szlName";
    const char* O = "namefile";
    const char* M = "detail";
    const char* F = "quv.ini";
    // One case per export, giving the request code, both names and the buffer sizes; each X form
    // is expected to send the same code and sizes as its handle form.
    const std::vector<PackCase> cases = {
        {"DBFLUSH", 2, "", "", 0, 0, [](HDB h, auto, auto, auto, auto) { return DBFLUSH(h); }},
        {"DBRECORDGETCURRENCY", 3, T, "", 4, 0,
         [&](HDB h, void*, HGLOBAL hb, void*, HGLOBAL) { return DBRECORDGETCURRENCY(h, T, hb); }},
        {"XDBRECORDGETCURRENCY", 3, T, "", 4, 0,
         [&](HDB h, void* b, HGLOBAL, void*, HGLOBAL) { return XDBRECORDGETCURRENCY(h, T, b, 4); }},
        {"DBRECORDUPDCURRENCY", 4, T, "", 4, 0,
         [&](HDB h, void*, HGLOBAL hb, void*, HGLOBAL) { return DBRECORDUPDCURRENCY(h, T, hb); }},
        {"XDBRECORDUPDCURRENCY", 4, T, "", 4, 0,
         [&](HDB h, void* b, HGLOBAL, void*, HGLOBAL) { return XDBRECORDUPDCURRENCY(h, T, b, 4); }},
        {"DBRECORDFINDFIRST", 5, T, K, 0, 0,
         [&](HDB h, auto, auto, auto, auto) { return DBRECORDFINDFIRST(h, T, K); }},
        {"DBRECORDFINDLAST", 6, T, K, 0, 0,
         [&](HDB h, auto, auto, auto, auto) { return DBRECORDFINDLAST(h, T, K); }},
        {"DBRECORDFINDNEXT", 7, T, K, 0, 0,
         [&](HDB h, auto, auto, auto, auto) { return DBRECORDFINDNEXT(h, T, K); }},
        {"DBRECORDFINDPREV", 8, T, K, 0, 0,
         [&](HDB h, auto, auto, auto, auto) { return DBRECORDFINDPREV(h, T, K); }},
        {"DBRECORDFINDBYKEY", 9, T, K, 4, 0,
         [&](HDB h, void*, HGLOBAL, void*, HGLOBAL hk) { return DBRECORDFINDBYKEY(h, T, K, hk); }},
        {"XDBRECORDFINDBYKEY", 9, T, K, 4, 0,
         [&](HDB h, void*, HGLOBAL, void* k, HGLOBAL) { return XDBRECORDFINDBYKEY(h, T, K, k, 4); }},
        {"DBRECORDGETFIRST", 10, T, K, 160, 0,
         [&](HDB h, void*, HGLOBAL hb, void*, HGLOBAL) { return DBRECORDGETFIRST(h, T, K, hb); }},
        {"DBRECORDGETLAST", 11, T, K, 160, 0,
         [&](HDB h, void*, HGLOBAL hb, void*, HGLOBAL) { return DBRECORDGETLAST(h, T, K, hb); }},
        {"DBRECORDGETNEXT", 12, T, K, 160, 0,
         [&](HDB h, void*, HGLOBAL hb, void*, HGLOBAL) { return DBRECORDGETNEXT(h, T, K, hb); }},
        {"DBRECORDGETPREV", 13, T, K, 160, 0,
         [&](HDB h, void*, HGLOBAL hb, void*, HGLOBAL) { return DBRECORDGETPREV(h, T, K, hb); }},
        {"XDBRECORDGETFIRST", 10, T, K, 160, 0,
         [&](HDB h, void* b, HGLOBAL, void*, HGLOBAL) { return XDbRecordGetFirst(h, T, K, b, 160); }},
        {"XDBRECORDGETLAST", 11, T, K, 160, 0,
         [&](HDB h, void* b, HGLOBAL, void*, HGLOBAL) { return XDBRECORDGETLAST(h, T, K, b, 160); }},
        {"XDBRECORDGETNEXT", 12, T, K, 160, 0,
         [&](HDB h, void* b, HGLOBAL, void*, HGLOBAL) { return XDbRecordGetNext(h, T, K, b, 160); }},
        {"XDBRECORDGETPREV", 13, T, K, 160, 0,
         [&](HDB h, void* b, HGLOBAL, void*, HGLOBAL) { return XDBRECORDGETPREV(h, T, K, b, 160); }},
        {"DBRECORDGETBYKEY", 14, T, K, 160, 4,
         [&](HDB h, void*, HGLOBAL hb, void*, HGLOBAL hk) { return DBRECORDGETBYKEY(h, T, K, hb, hk); }},
        {"XDBRECORDGETBYKEY", 14, T, K, 160, 4,
         [&](HDB h, void* b, HGLOBAL, void* k, HGLOBAL) { return XDbRecordGetByKey(h, T, K, b, 160, k, 4); }},
        {"DBRECORDGETCURRENT", 15, T, "", 160, 0,
         [&](HDB h, void*, HGLOBAL hb, void*, HGLOBAL) { return DBRECORDGETCURRENT(h, T, hb); }},
        {"XDBRECORDGETCURRENT", 15, T, "", 160, 0,
         [&](HDB h, void* b, HGLOBAL, void*, HGLOBAL) { return XDBRECORDGETCURRENT(h, T, b, 160); }},
        {"DBRECORDADD", 16, T, "", 160, 0,
         [&](HDB h, void*, HGLOBAL hb, void*, HGLOBAL) { return DBRECORDADD(h, T, hb); }},
        {"XDBRECORDADD", 16, T, "", 160, 0,
         [&](HDB h, void* b, HGLOBAL, void*, HGLOBAL) { return XDbRecordAdd(h, T, b, 160); }},
        {"DBRECORDUPDATE", 17, T, "", 160, 0,
         [&](HDB h, void*, HGLOBAL hb, void*, HGLOBAL) { return DBRECORDUPDATE(h, T, hb); }},
        {"XDBRECORDUPDATE", 17, T, "", 160, 0,
         [&](HDB h, void* b, HGLOBAL, void*, HGLOBAL) { return XDbRecordUpdate(h, T, b, 160); }},
        {"DBRECORDDELETE", 18, T, "", 0, 0,
         [&](HDB h, auto, auto, auto, auto) { return DbRecordDelete(h, T); }},
        {"DBSETFINDFIRST", 19, O, M, 0, 0,
         [&](HDB h, auto, auto, auto, auto) { return DBSETFINDFIRST(h, O, M); }},
        {"DBSETFINDLAST", 20, O, M, 0, 0,
         [&](HDB h, auto, auto, auto, auto) { return DBSETFINDLAST(h, O, M); }},
        {"DBSETFINDNEXT", 21, O, M, 0, 0,
         [&](HDB h, auto, auto, auto, auto) { return DBSETFINDNEXT(h, O, M); }},
        {"DBSETFINDPREV", 22, O, M, 0, 0,
         [&](HDB h, auto, auto, auto, auto) { return DBSETFINDPREV(h, O, M); }},
        {"DBSETGETFIRST", 23, O, M, 160, 0,
         [&](HDB h, void*, HGLOBAL hb, void*, HGLOBAL) { return DBSETGETFIRST(h, O, M, hb); }},
        {"DBSETGETLAST", 24, O, M, 160, 0,
         [&](HDB h, void*, HGLOBAL hb, void*, HGLOBAL) { return DBSETGETLAST(h, O, M, hb); }},
        {"DBSETGETNEXT", 25, O, M, 160, 0,
         [&](HDB h, void*, HGLOBAL hb, void*, HGLOBAL) { return DBSETGETNEXT(h, O, M, hb); }},
        {"DBSETGETPREV", 26, O, M, 160, 0,
         [&](HDB h, void*, HGLOBAL hb, void*, HGLOBAL) { return DBSETGETPREV(h, O, M, hb); }},
        {"XDBSETGETFIRST", 23, O, M, 160, 0,
         [&](HDB h, void* b, HGLOBAL, void*, HGLOBAL) { return XDbSetGetFirst(h, O, M, b, 160); }},
        {"XDBSETGETLAST", 24, O, M, 160, 0,
         [&](HDB h, void* b, HGLOBAL, void*, HGLOBAL) { return XDbSetGetLast(h, O, M, b, 160); }},
        {"XDBSETGETNEXT", 25, O, M, 160, 0,
         [&](HDB h, void* b, HGLOBAL, void*, HGLOBAL) { return XDbSetGetNext(h, O, M, b, 160); }},
        {"XDBSETGETPREV", 26, O, M, 160, 0,
         [&](HDB h, void* b, HGLOBAL, void*, HGLOBAL) { return XDbSetGetPrev(h, O, M, b, 160); }},
        {"DBSETGETOWNER", 27, O, M, 160, 0,
         [&](HDB h, void*, HGLOBAL hb, void*, HGLOBAL) { return DBSETGETOWNER(h, O, M, hb); }},
        {"XDBSETGETOWNER", 27, O, M, 160, 0,
         [&](HDB h, void* b, HGLOBAL, void*, HGLOBAL) { return XDBSETGETOWNER(h, O, M, b, 160); }},
        {"DBSETADD", 28, O, M, 0, 0, [&](HDB h, auto, auto, auto, auto) { return DbSetAdd(h, O, M); }},
        {"DBSETDELETE", 29, O, M, 0, 0, [&](HDB h, auto, auto, auto, auto) { return DbSetDelete(h, O, M); }},
        {"DBFILELOCK", 30, F, "", 0, 0, [&](HDB h, auto, auto, auto, auto) { return DBFILELOCK(h, F); }},
        {"DBFILEUNLOCK", 31, F, "", 0, 0, [&](HDB h, auto, auto, auto, auto) { return DBFILEUNLOCK(h, F); }},
        {"DBFILEGETLOCKSTATUS", 32, F, "", 1, 0,
         [&](HDB h, void* b, HGLOBAL, void*,
             HGLOBAL) { return DBFILEGETLOCKSTATUS(h, F, static_cast<uint8_t*>(b)); }},
        {"DBGETNBRCLIENTS", 34, "", "", 2, 0,
         [&](HDB h, void* b, HGLOBAL, void*,
             HGLOBAL) { return DBGETNBRCLIENTS(h, static_cast<int16_t*>(b)); }},
    };
    for (const PackCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The record buffer is filled with 0x5A and the key with 0xC3, so the received payload
        // shows which buffer went into which slot.
        std::vector<uint8_t> buf(c.len1, 0x5A);
        std::vector<uint8_t> key(4, 0xC3);
        GlobalBlock hbuf(c.len1, 0x5A), hkey(4, 0xC3);
        // Comparing the count before and after proves that each call sent exactly one message.
        size_t before = server_->Count();
        ASSERT_EQ(c.call(hdb_, buf.data(), hbuf.h, key.data(), hkey.h), 0);
        ASSERT_EQ(server_->Count(), before + 1);
        Request r = server_->Last();
        // The unary + promotes the small integer fields, so gtest prints them as numbers rather
        // than characters.
        EXPECT_EQ(+r.block.code, c.code);
        EXPECT_TRUE(FieldHolds(r.block.name1, sizeof r.block.name1, c.name1));
        EXPECT_TRUE(FieldHolds(r.block.name2, sizeof r.block.name2, c.name2));
        // A carried block is named by handle 1 or 2 and its contents follow.
        const bool keyOnly = c.code == 9;  // find by key carries the key value as its only block
        // A handle field is 1 or 2 only when its buffer travels, and 0 otherwise.
        EXPECT_EQ(+r.block.handle1, c.len1 ? 1 : 0);
        EXPECT_EQ(+r.block.handle2, c.len2 ? 2 : 0);
        EXPECT_EQ(+r.hdr.len1, c.len1);
        EXPECT_EQ(+r.hdr.len2, c.len2);
        // For DBRECORDGETBYKEY the expected length is the header, plus kBlockSize, plus 160, plus
        // 4; calls that carry nothing send only the header and the block.
        EXPECT_EQ(r.length, sizeof(db::WireRequestHeader) + db::kBlockSize + c.len1 + c.len2);
        // For find-by-key (code 9), the 4 key bytes filled with 0xC3 travel in the first slot.
        EXPECT_EQ(r.p1, std::vector<uint8_t>(c.len1, keyOnly ? 0xC3 : 0x5A));
        EXPECT_EQ(r.p2, std::vector<uint8_t>(c.len2, 0xC3));
    }
}

TEST_F(LinkTest, CloseSendsTheBareCodeAndFreesTheHandle) {
    OpenOnFake();
    ASSERT_EQ(DBCLOSE(hdb_), 0);
    Request r = server_->Last();
    EXPECT_EQ(+r.block.code, db::kReqClose);
    EXPECT_TRUE(FieldHolds(r.block.name1, sizeof r.block.name1, ""));
    EXPECT_TRUE(FieldHolds(r.block.name2, sizeof r.block.name2, ""));
    EXPECT_EQ(+r.block.handle1, 0);
    EXPECT_EQ(+r.block.handle2, 0);
    // The close message is only the header and the block, with no payload.
    EXPECT_EQ(r.length, sizeof(db::WireRequestHeader) + db::kBlockSize);
    char buf[160] = {};
    // Once closed, the handle is refused by the library itself with kLibBadHandle, both by other
    // calls and by a second close.
    EXPECT_EQ(XDbRecordGetFirst(hdb_, "namefile", "szlName", buf, sizeof buf), db::kLibBadHandle);
    EXPECT_EQ(DBCLOSE(hdb_), db::kLibBadHandle);
    // Zeroed so that TearDown does not close the handle again.
    hdb_ = 0;
}

TEST_F(LinkTest, NamesUpToTheFieldWidthTravelWholeLongerOnesAreRefusedUnsent) {
    OpenOnFake();
    // 66 and 31 are the longest lengths accepted, while 67 and 32 are one byte too long for the
    // first and second name fields.
    const std::string n66(66, 't'), n67(67, 't'), n31(31, 'k'), n32(32, 'k');
    char buf[16] = {};
    struct Case {
        std::string name1, name2;
        int32_t expect;
    } cases[] = {
        {n66, n31, 0},
        {n67, "szlName", db::kLibNameTooLong},
        {"namefile", n32, db::kLibNameTooLong},
    };
    for (const Case& c : cases) {
        // The trace packs both lengths into one number, so 66 and 31 show as 6631.
        SCOPED_TRACE(c.name1.size() * 100 + c.name2.size());
        size_t before = server_->Count();
        EXPECT_EQ(XDBRECORDGETFIRST(hdb_, c.name1.c_str(), c.name2.c_str(), buf, sizeof buf), c.expect);
        EXPECT_EQ(DBSETADD(hdb_, c.name1.c_str(), c.name2.c_str()), c.expect);
        // A refused name leaves the count unchanged, so nothing was sent.
        if (c.expect != 0) {
            EXPECT_EQ(server_->Count(), before);
            continue;
        }
        // Both calls went out, so the last request is the DBSETADD, and its two names must arrive
        // whole.
        ASSERT_EQ(server_->Count(), before + 2);
        Request r = server_->Last();
        EXPECT_TRUE(FieldHolds(r.block.name1, sizeof r.block.name1, c.name1));
        EXPECT_TRUE(FieldHolds(r.block.name2, sizeof r.block.name2, c.name2));
    }
    // A name the request does not carry is not looked at.
    EXPECT_EQ(DBRECORDDELETE(hdb_, n66.c_str()), 0);
    // DBFILELOCK does carry its name, so a 67-byte name is refused.
    EXPECT_EQ(DBFILELOCK(hdb_, n67.c_str()), db::kLibNameTooLong);
}

TEST_F(LinkTest, BadBuffersAreRefusedUnsent) {
    OpenOnFake();
    char buf[8] = {};
    // A zero-sized block and one of 32768 bytes, one more than the 32767 the library accepts.
    GlobalBlock empty(0, 0), huge(32768, 0);
    struct Case {
        const char* what;
        std::function<int32_t()> call;
        int32_t expect;
    } cases[] = {
        {"size 0", [&] { return XDbRecordAdd(hdb_, "setup", buf, 0); }, db::kLibBadSize},
        {"size -1", [&] { return XDbRecordAdd(hdb_, "setup", buf, -1); }, db::kLibBadSize},
        {"null buffer", [&] { return XDbRecordAdd(hdb_, "setup", nullptr, 4); }, db::kLibNoBuffer},
        {"null key value", [&] { return XDbRecordGetByKey(hdb_, "setup", "lNextNbr", buf, 4, nullptr, 4); },
         db::kLibNoBuffer},
        {"key size 0", [&] { return XDbRecordGetByKey(hdb_, "setup", "lNextNbr", buf, 4, buf, 0); },
         db::kLibBadSize},
        {"empty block", [&] { return DBRECORDADD(hdb_, "setup", empty.h); }, db::kLibBadSize},
        {"null block", [&] { return DBRECORDADD(hdb_, "setup", nullptr); }, db::kLibBadSize},
        {"block over 32767", [&] { return DBRECORDADD(hdb_, "setup", huge.h); }, db::kLibBadSize},
        {"null count", [&] { return DBGETNBRCLIENTS(hdb_, nullptr); }, db::kLibNoBuffer},
    };
    // Each refusal must come from the library with no message sent, so the count must not move.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        size_t before = server_->Count();
        EXPECT_EQ(c.call(), c.expect);
        EXPECT_EQ(server_->Count(), before);
    }
}

TEST_F(LinkTest, XFunctionsCopyBackOnlyWhatTheServerReturned) {
    OpenOnFake();
    std::vector<uint8_t> rec(160, 0x11), key(4, 0x22);

    // A failed read returns nothing: the caller's buffers stay as they were.
    Answer([](const Request&) { return Reply{db::MakeResult(db::kStatusNotFound, 0), {}, {}}; });
    // The server's result, built from kStatusNotFound and 0, reaches the caller as the plain
    // status code.
    EXPECT_EQ(XDbRecordGetByKey(hdb_, "namefile", "lNbr", rec.data(), 160, key.data(), 4),
              db::kStatusNotFound);
    EXPECT_EQ(rec, std::vector<uint8_t>(160, 0x11));
    EXPECT_EQ(key, std::vector<uint8_t>(4, 0x22));

    // A success returns both blocks.
    Answer([](const Request&) {
        return Reply{0, std::vector<uint8_t>(160, 0xAA), std::vector<uint8_t>(4, 0xBB)};
    });
    // On success, both the record and the key buffers are overwritten with what the server sent.
    EXPECT_EQ(XDbRecordGetByKey(hdb_, "namefile", "lNbr", rec.data(), 160, key.data(), 4), 0);
    EXPECT_EQ(rec, std::vector<uint8_t>(160, 0xAA));
    EXPECT_EQ(key, std::vector<uint8_t>(4, 0xBB));

    // A shorter answer changes only the bytes it holds.
    Answer([](const Request&) { return Reply{0, std::vector<uint8_t>(10, 0xCC), {}}; });
    EXPECT_EQ(XDbRecordGetFirst(hdb_, "namefile", "szlName", rec.data(), 160), 0);
    // Only the first 10 bytes become 0xCC; the other 150 keep the 0xAA of the previous success.
    std::vector<uint8_t> expect(160, 0xAA);
    std::fill(expect.begin(), expect.begin() + 10, 0xCC);
    EXPECT_EQ(rec, expect);

    // The 16-bit count and the 1-byte status come back the same way.
    Answer([](const Request& r) {
        // The two reply bytes 2 and 0 must come back as a count of 2; any other request gets a
        // single status byte of 1.
        if (r.block.code == db::kReqGetNbrClients) return Reply{0, {2, 0}, {}};
        return Reply{0, {1}, {}};
    });
    // The count and status start at values the reply never holds, so a copy that did not happen
    // would show.
    int16_t count = -1;
    uint8_t status = 9;
    EXPECT_EQ(DbGetNbrClients(hdb_, &count), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(DbFileGetLockStatus(hdb_, "quv.ini", &status), 0);
    EXPECT_EQ(status, 1);
}

TEST_F(LinkTest, HandleFunctionsRefreshTheCallersBlock) {
    OpenOnFake();
    // 261 bytes rather than 160, to show that the size carried follows the block's own size.
    GlobalBlock rec(261, 0x33);
    Answer([](const Request&) { return Reply{db::MakeResult(db::kStatusEndOfSet, 0), {}, {}}; });
    EXPECT_EQ(DbSetGetNext(hdb_, "detail", "message", rec.h), db::kStatusEndOfSet);
    // A non-zero result leaves the caller's block as it was.
    EXPECT_EQ(rec.Bytes(), std::vector<uint8_t>(261, 0x33));
    Answer([](const Request&) { return Reply{0, std::vector<uint8_t>(261, 0x44), {}}; });
    EXPECT_EQ(DbSetGetNext(hdb_, "detail", "message", rec.h), 0);
    EXPECT_EQ(rec.Bytes(), std::vector<uint8_t>(261, 0x44));
    // The request carried the whole block: len1 is 261.
    EXPECT_EQ(+server_->Last().hdr.len1, 261);
}

// Builds a reply header with the given magic, result and first length (second length 0), followed
// by bodyBytes bytes of 0xEE; for example, len1 160 with a body of 100 announces more than it
// carries.
std::vector<uint8_t> RawReply(uint32_t magic, int32_t result, uint16_t len1, size_t bodyBytes) {
    db::WireReplyHeader h{magic, result, len1, 0};
    std::vector<uint8_t> v(sizeof h + bodyBytes, 0xEE);
    std::memcpy(v.data(), &h, sizeof h);
    return v;
}

TEST_F(LinkTest, AReplyOutsideTheProtocolEndsTheConnection) {
    struct Case {
        const char* what;
        std::vector<uint8_t> raw;
    } cases[] = {
        {"more than was sent", RawReply(db::kWireReplyMagic, 0, 200, 200)},
        {"length disagrees", RawReply(db::kWireReplyMagic, 0, 160, 100)},
        {"wrong magic", RawReply(0x12345678, 0, 0, 0)},
        {"short message", std::vector<uint8_t>(5, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs its own server and handle, because the bad reply costs the connection.
        OpenOnFake();
        Answer([&](const Request&) {
            Reply r;
            r.raw = c.raw;
            return r;
        });
        std::vector<uint8_t> rec(160, 0x11);
        EXPECT_EQ(XDbRecordGetFirst(hdb_, "namefile", "szlName", rec.data(), 160), db::kLibServerGone);
        // The caller's buffer is not touched by a reply that was refused.
        EXPECT_EQ(rec, std::vector<uint8_t>(160, 0x11));
        size_t before = server_->Count();
        EXPECT_EQ(DbFlush(hdb_), db::kLibServerGone);
        // After the connection is given up, later calls fail in the library and send nothing.
        EXPECT_EQ(server_->Count(), before);
        // Close still reports the lost server, yet the handle is released; hdb_ is zeroed so that
        // TearDown leaves it alone.
        EXPECT_EQ(DBCLOSE(hdb_), db::kLibServerGone);
        hdb_ = 0;
        // The server is dropped before the next case's OpenOnFake binds the same path again.
        server_.reset();
    }
}

TEST_F(LinkTest, AServerThatHangsUpFailsEveryLaterRequestUntilClosed) {
    OpenOnFake();
    Answer([](const Request&) {
        Reply r;
        r.hangUp = true;
        return r;
    });
    char buf[160];
    // The buffer is filled with 7, so any write to it shows.
    std::memset(buf, 7, sizeof buf);
    EXPECT_EQ(XDbRecordGetNext(hdb_, "namefile", "szlName", buf, sizeof buf), db::kLibServerGone);
    // A loop that reads until a non-zero result ends.
    EXPECT_EQ(XDbRecordGetNext(hdb_, "namefile", "szlName", buf, sizeof buf), db::kLibServerGone);
    EXPECT_EQ(DbSetAdd(hdb_, "namefile", "detail"), db::kLibServerGone);
    EXPECT_EQ(buf[0], 7);
    EXPECT_EQ(DBCLOSE(hdb_), db::kLibServerGone);
    // The close after the hang-up released the handle, so it is now unknown.
    EXPECT_EQ(DbFlush(hdb_), db::kLibBadHandle);
    hdb_ = 0;
}

TEST_F(LinkTest, HandlesNeverOpenedFail) {
    char buf[4] = {};
    // No database is opened in this test, so none of these values, 0 included, names an open
    // handle.
    for (HDB h : {HDB{0}, HDB{1}, HDB{500}, HDB{65535}}) {
        SCOPED_TRACE(h);
        EXPECT_EQ(XDbRecordGetFirst(h, "setup", "lNextNbr", buf, 4), db::kLibBadHandle);
        EXPECT_EQ(DbSetAdd(h, "namefile", "detail"), db::kLibBadHandle);
        EXPECT_EQ(DBCLOSE(h), db::kLibBadHandle);
    }
}

TEST_F(LinkTest, OpenAttachesToARunningServer) {
    OpenOnFake();
    // Only one message is expected: the attach, carrying no names and no payload.
    auto reqs = server_->Requests();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(+reqs[0].block.code, db::kReqAttach);
    EXPECT_TRUE(FieldHolds(reqs[0].block.name1, sizeof reqs[0].block.name1, ""));
    EXPECT_TRUE(FieldHolds(reqs[0].block.name2, sizeof reqs[0].block.name2, ""));
    EXPECT_EQ(reqs[0].length, sizeof(db::WireRequestHeader) + db::kBlockSize);
}

TEST_F(LinkTest, OpenSendsTheCanonicalDirectoryWhenTheServerHoldsNoDatabase) {
    server_ = std::make_unique<FakeServer>(SocketPath());
    server_->SetHandler([](const Request& r) {
        // The attach is answered kStatusNotOpen, so the library goes on to send an open request;
        // every other request succeeds.
        return Reply{r.block.code == db::kReqAttach ? db::MakeResult(db::kStatusNotOpen, 0) : 0, {}, {}};
    });
    ASSERT_EQ(mkdir((dbdir_ + "/sub").c_str(), 0700), 0);
    // A link inside sub that points back at dbdir_, so one spelling reaches the same directory
    // through a symlink.
    ASSERT_EQ(symlink(dbdir_.c_str(), (dbdir_ + "/sub/link").c_str()), 0);
    // Each spelling of the directory reaches the same server.
    for (std::string spelling : {dbdir_, dbdir_ + "/", dbdir_ + "/sub/..", dbdir_ + "/sub/link/"}) {
        SCOPED_TRACE(spelling);
        size_t before = server_->Count();
        ASSERT_EQ(DBOPEN(nullptr, spelling.c_str(), kSchema, &hdb_), 0);
        auto reqs = server_->Requests();
        // Each DBOPEN sends two messages, the attach and then the open; the DBCLOSE message of the
        // previous round is already counted in before.
        ASSERT_EQ(reqs.size(), before + 2);
        const Request& open = reqs.back();
        EXPECT_EQ(+open.block.code, db::kReqOpen);
        // Every spelling must arrive as the same canonical path with a trailing '/', which is also
        // why all of them hash to the same socket.
        EXPECT_TRUE(FieldHolds(open.block.name1, sizeof open.block.name1, dbdir_ + "/"));
        EXPECT_TRUE(FieldHolds(open.block.name2, sizeof open.block.name2, kSchema));
        EXPECT_EQ(+open.block.handle1, 0);
        EXPECT_EQ(+open.block.handle2, 0);
        EXPECT_EQ(DBCLOSE(hdb_), 0);
        hdb_ = 0;
    }
}

TEST_F(LinkTest, AFailedOpenGivesTheServersResultAndNoHandle) {
    server_ = std::make_unique<FakeServer>(SocketPath());
    // The refusal value is not one the library makes itself, so seeing it returned shows it came
    // from the server.
    const int32_t refusal = db::MakeResult(db::kStatusSchema, 12);
    server_->SetHandler([&](const Request& r) {
        return Reply{
            r.block.code == db::kReqAttach ? db::MakeResult(db::kStatusNotOpen, 0) : refusal, {}, {}};
    });
    // Preset to 77, so the test can check that a failed open writes 0 back.
    HDB h = 77;
    EXPECT_EQ(DBOPEN(nullptr, dbdir_.c_str(), kSchema, &h), refusal);
    EXPECT_EQ(h, 0);
}

TEST_F(LinkTest, AServerOnItsWayOutIsReplacedByANewStart) {
    server_ = std::make_unique<FakeServer>(SocketPath());
    server_->SetHandler([](const Request&) {
        Reply r;
        r.hangUp = true;
        return r;
    });
    HDB h = 77;
    // The dead attach makes the library start a server of its own, which
    // here cannot be found.
    EXPECT_EQ(DBOPEN(nullptr, dbdir_.c_str(), kSchema, &h), db::MakeResult(db::kLibStartFailed, ENOENT));
    EXPECT_EQ(h, 0);
    // Only the attach reached the fake server; no open request followed.
    EXPECT_EQ(server_->Count(), 1u);
}

TEST_F(LinkTest, OpenRefusesWhatDoesNotFitOrDoesNotExist) {
    // A real directory whose canonical path, the database directory plus 70 characters, is longer
    // than the 66 the first name field takes.
    const std::string longDir = dbdir_ + "/" + std::string(70, 'd');
    ASSERT_EQ(mkdir(longDir.c_str(), 0700), 0);
    // Reached through this short link, only the resolved path is too long, so the refusal shows
    // the length check is made after canonicalization.
    const std::string shortLink = runtime_ + "/l";  // short spelling, long canonical path
    ASSERT_EQ(symlink(longDir.c_str(), shortLink.c_str()), 0);
    // A plain file, so that opening it as a directory fails with ENOTDIR.
    ASSERT_EQ(std::ofstream(dbdir_ + "/plain").good(), true);
    struct Case {
        std::string dir, schema;
        int32_t expect;
    } cases[] = {
        {std::string(67, 'x'), kSchema, db::kLibNameTooLong},
        {dbdir_, std::string(32, 's'), db::kLibNameTooLong},
        {shortLink, kSchema, db::kLibNameTooLong},
        {dbdir_ + "/missing", kSchema, db::MakeResult(db::kStatusNoDirectory, ENOENT)},
        {dbdir_ + "/plain", kSchema, db::MakeResult(db::kStatusNoDirectory, ENOTDIR)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dir);
        HDB h = 77;
        EXPECT_EQ(DBOPEN(nullptr, c.dir.c_str(), c.schema.c_str(), &h), c.expect);
        EXPECT_EQ(h, 0);
    }
    // A null place for the handle is refused with kLibNoBuffer.
    EXPECT_EQ(DBOPEN(nullptr, dbdir_.c_str(), kSchema, nullptr), db::kLibNoBuffer);
}

TEST_F(LinkTest, AnUnsafeSocketDirectoryIsRefused) {
    const std::string dir = SocketDir();
    const std::string elsewhere = runtime_ + "/elsewhere";
    ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
    struct Case {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        {"open to the group", [&] { mkdir(dir.c_str(), 0700), chmod(dir.c_str(), 0750); }},
        {"open to all", [&] { mkdir(dir.c_str(), 0700), chmod(dir.c_str(), 0777); }},
        {"symbolic link", [&] { (void)!symlink(elsewhere.c_str(), dir.c_str()); }},
        {"plain file", [&] { std::ofstream(dir).put('x'); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing the path first means each case builds its one kind of bad entry from nothing;
        // remove_all removes a symlink without following it.
        fs::remove_all(dir);
        c.make();
        HDB h = 77;
        // Each unsafe form is refused with kLibNoSocketDir, and no handle is given.
        EXPECT_EQ(DBOPEN(nullptr, dbdir_.c_str(), kSchema, &h), db::kLibNoSocketDir);
        EXPECT_EQ(h, 0);
    }
}

TEST_F(LinkTest, AMissingSocketDirectoryIsMadePrivate) {
    fs::remove_all(SocketDir());
    // With the umask at 0, the 0700 checked below must come from the library itself; the old umask
    // is put back right after the open.
    mode_t old = umask(0);
    HDB h = 0;
    // No server program: the start fails after the directory is made.
    EXPECT_EQ(DBOPEN(nullptr, dbdir_.c_str(), kSchema, &h), db::MakeResult(db::kLibStartFailed, ENOENT));
    umask(old);
    struct stat st;
    ASSERT_EQ(lstat(SocketDir().c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // Masking with 07777 keeps the permission bits and the setuid, setgid and sticky bits, so
    // anything other than exactly 0700 fails.
    EXPECT_EQ(st.st_mode & 07777, 0700u);
}

TEST_F(LinkTest, AServerThatCannotStartGivesTheReason) {
    struct Case {
        const char* program;
        int reason;
    } cases[] = {
        {"/nonexistent/zumhost", ENOENT},
        {"/bin/false", ECHILD},  // ends before it is ready
        {"no-such-zumhost-on-path", ENOENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        // Each case points ZUMHOST at a different program; the error code inside the result tells
        // why the start failed.
        ASSERT_EQ(setenv("ZUMHOST", c.program, 1), 0);
        HDB h = 77;
        EXPECT_EQ(DBOPEN(nullptr, dbdir_.c_str(), kSchema, &h),
                  db::MakeResult(db::kLibStartFailed, c.reason));
        EXPECT_EQ(h, 0);
    }
}

TEST_F(LinkTest, TheServerIsStartedWithItsPathsAndOnlyTheReadyPipe) {
    const std::string out = runtime_ + "/probe.txt";
    // ZUMLINK_PROBE_PATH and ZUMLINK_LIBRARY_PATH are macros that must be defined when this file
    // is built.
    ASSERT_EQ(setenv("ZUMHOST", ZUMLINK_PROBE_PATH, 1), 0);
    ASSERT_EQ(setenv("ZUMLINK_PROBE_OUT", out.c_str(), 1), 0);
    HDB h = 77;
    // The probe reports and ends without a ready byte.
    EXPECT_EQ(DBOPEN(nullptr, dbdir_.c_str(), kSchema, &h), db::MakeResult(db::kLibStartFailed, ECHILD));
    // Removed so that later tests do not pass it on to a started program.
    unsetenv("ZUMLINK_PROBE_OUT");
    std::ifstream in(out);
    std::stringstream got;
    got << in.rdbuf();
    // Strips ".sock", the last 5 characters, so both the socket and lock paths can be built from
    // the same base.
    const std::string base = SocketPath().substr(0, SocketPath().size() - 5);
    // The server must get the socket path, the lock path and ready fd 3, and must have only
    // descriptors 0 to 3 open, with 3 a pipe and standard input on /dev/null.
    EXPECT_EQ(got.str(), "args --socket " + base + ".sock --lock " + base +
                             ".lock --ready-fd 3\nfds 0 1 2 3\nfd3 pipe\nfd0 /dev/null\n");
}

TEST(LinkExports, TheLibraryExportsExactlyTheRequestFunctions) {
    const std::set<std::string> expected = {
        "DBCLOSE",
        "DBFILEGETLOCKSTATUS",
        "DBFILELOCK",
        "DBFILEUNLOCK",
        "DBFLUSH",
        "DBGETNBRCLIENTS",
        "DBOPEN",
        "DBRECORDADD",
        "DBRECORDDELETE",
        "DBRECORDFINDBYKEY",
        "DBRECORDFINDFIRST",
        "DBRECORDFINDLAST",
        "DBRECORDFINDNEXT",
        "DBRECORDFINDPREV",
        "DBRECORDGETBYKEY",
        "DBRECORDGETCURRENCY",
        "DBRECORDGETCURRENT",
        "DBRECORDGETFIRST",
        "DBRECORDGETLAST",
        "DBRECORDGETNEXT",
        "DBRECORDGETPREV",
        "DBRECORDUPDATE",
        "DBRECORDUPDCURRENCY",
        "DBSETADD",
        "DBSETDELETE",
        "DBSETFINDFIRST",
        "DBSETFINDLAST",
        "DBSETFINDNEXT",
        "DBSETFINDPREV",
        "DBSETGETFIRST",
        "DBSETGETLAST",
        "DBSETGETNEXT",
        "DBSETGETOWNER",
        "DBSETGETPREV",
        "WEP",
        "XDBRECORDADD",
        "XDBRECORDFINDBYKEY",
        "XDBRECORDGETBYKEY",
        "XDBRECORDGETCURRENCY",
        "XDBRECORDGETCURRENT",
        "XDBRECORDGETFIRST",
        "XDBRECORDGETLAST",
        "XDBRECORDGETNEXT",
        "XDBRECORDGETPREV",
        "XDBRECORDUPDATE",
        "XDBRECORDUPDCURRENCY",
        "XDBSETGETFIRST",
        "XDBSETGETLAST",
        "XDBSETGETNEXT",
        "XDBSETGETOWNER",
        "XDBSETGETPREV",
    };
    // nm -D --defined-only lists only the dynamic symbols the library defines, one per line as
    // address, kind and name.
    FILE* p = popen("nm -D --defined-only '" ZUMLINK_LIBRARY_PATH "'", "r");
    ASSERT_NE(p, nullptr);
    std::set<std::string> exported;
    char line[512];
    while (std::fgets(line, sizeof line, p) != nullptr) {
        std::istringstream fields(line);
        std::string addr, kind, name;
        // Lines that do not have all three fields are skipped.
        if (fields >> addr >> kind >> name) exported.insert(name);
    }
    // A pclose result of 0 means nm ran and exited with status 0.
    ASSERT_EQ(pclose(p), 0);
    EXPECT_EQ(exported, expected);

    // RTLD_NOW resolves every symbol at load time, so a library with unresolved references fails
    // here.
    void* lib = dlopen(ZUMLINK_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    for (const std::string& name : expected) EXPECT_NE(dlsym(lib, name.c_str()), nullptr) << name;
    // The mixed-case names are the program's own, not the library's.
    EXPECT_EQ(dlsym(lib, "DbOpen"), nullptr);
    dlclose(lib);
    // WEP is expected to return 1.
    EXPECT_EQ(WEP(), 1);
}

}  // namespace
