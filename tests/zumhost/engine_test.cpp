// Engine semantics through the request handler the socket loop uses.
#include "zumhost/engine.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/zumhost/harness.h"

namespace {

using namespace zhtest;
using db::kAddress;
using db::kDetail;
using db::kMessage;
using db::kNameFile;

// One session speaking to the host in process.
struct Conn {
    // Each Conn owns its own Session on the shared Host; its Client sends a request by handing the
    // bytes to Session::Handle with a reply buffer of the wire maximum and parsing the n bytes
    // written back.
    explicit Conn(zumhost::Host& h)
        : session(std::make_unique<zumhost::Session>(h)), client([this](const std::vector<uint8_t>& m) {
              std::vector<uint8_t> out(db::kWireMaxReply);
              size_t n = session->Handle(m.data(), m.size(), out.data());
              return ParseReply(out.data(), n);
          }) {}
    std::unique_ptr<zumhost::Session> session;
    Client client;
};

// Each test starts from a copied schema with session a open on it; the helpers add a record, which
// makes it current, then connect it to whichever owner of that type is current and return the new
// record's address.
class Engine : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.CopySchema();
        ASSERT_EQ(c().Open(dir.Dir()), 0);
    }
    Client& c() { return a.client; }

    // Adds a person and returns its record address.
    uint32_t AddPerson(int32_t nbr, const char* last) {
        auto p = Person(nbr, last);
        EXPECT_EQ(c().Add(kNameFile, p), 0);
        return c().Address(kNameFile);
    }
    // Adds an event to the current person.
    uint32_t AddEvent(const char* date, const char* desc) {
        auto e = Event(date, desc);
        EXPECT_EQ(c().Add(kDetail, e), 0);
        // Connects the just-added event to the current person, so a person must be current first.
        EXPECT_EQ(c().SetAdd(kNameFile, kDetail), 0);
        return c().Address(kDetail);
    }
    uint32_t AddChunk(const char* owner, int32_t seq, const std::string& text) {
        auto m = Chunk(seq, text);
        EXPECT_EQ(c().Add(kMessage, m), 0);
        // owner names the set's owner type, so chunks can hang off a person or an event, whichever
        // of that type is current.
        EXPECT_EQ(c().SetAdd(owner, kMessage), 0);
        return c().Address(kMessage);
    }
    // Descriptions of the current person's events in set order.
    std::vector<std::string> Events() {
        std::vector<std::string> out;
        db::Detail d{};
        // Walks the set with first and then next until any nonzero status, collecting descriptions
        // in set order.
        for (int16_t s = c().SetRead(db::kReqSetGetFirst, kNameFile, kDetail, d); s == 0;
             s = c().SetRead(db::kReqSetGetNext, kNameFile, kDetail, d))
            out.push_back(d.szDesc);
        return out;
    }
    std::vector<int32_t> Chunks(const char* owner) {
        std::vector<int32_t> out;
        db::Message m{};
        for (int16_t s = c().SetRead(db::kReqSetGetFirst, owner, kMessage, m); s == 0;
             s = c().SetRead(db::kReqSetGetNext, owner, kMessage, m))
            out.push_back(m.lSeq);
        return out;
    }

    // Members are built in order, so dir and host exist before a takes host by reference, and a is
    // destroyed before them.
    TempDir dir;
    zumhost::Host host;
    Conn a{host};
};

TEST_F(Engine, LastNameWalkKeepsDuplicatesInStoredOrderAndIgnoresBytesAfterZero) {
    auto smith1 = Person(1, "Smith");
    // The bytes after the name's terminator are filled with junk; the key compares only up to the
    // zero, so both records sort as plain "Smith" and keep the order they were added in.
    std::memset(smith1.szlName + 6, 'x', 14);  // leftovers after the zero
    auto smith2 = Person(2, "Smith");
    std::memset(smith2.szlName + 6, 'y', 14);
    auto adams = Person(3, "Adams");
    auto smithson = Person(4, "Smithson");
    auto empty = Person(5, "");
    for (auto* p : {&smith1, &smithson, &adams, &smith2, &empty}) ASSERT_EQ(c().Add(kNameFile, *p), 0);

    std::vector<int32_t> order;
    db::NameFile r{};
    int16_t s = c().Key(db::kReqRecordGetFirst, kNameFile, db::kKeyLastName, r);
    for (; s == 0; s = c().Key(db::kReqRecordGetNext, kNameFile, db::kKeyLastName, r))
        order.push_back(r.lNbr);
    EXPECT_EQ(s, db::kStatusEndOfKey);
    // The empty name sorts first, then Adams, both Smiths in insertion order, and Smithson last
    // since it is longer than Smith with the same start.
    EXPECT_EQ(order, (std::vector<int32_t>{5, 3, 1, 2, 4}));

    // The failed read left the walk where it was: back from the end.
    EXPECT_EQ(c().Key(db::kReqRecordGetNext, kNameFile, db::kKeyLastName, r), db::kStatusEndOfKey);
    // Prev from the end position returns the last record in key order, Smith number 2.
    EXPECT_EQ(c().Key(db::kReqRecordGetPrev, kNameFile, db::kKeyLastName, r), 0);
    EXPECT_EQ(r.lNbr, 2);
    // memcmp includes the junk after the terminator, so the stored record keeps its trailing bytes
    // even though the key ignores them.
    EXPECT_EQ(std::memcmp(&r, &smith2, sizeof r), 0) << "the record comes back byte for byte";

    // Last and previous walk the other way.
    order.clear();
    s = c().Key(db::kReqRecordGetLast, kNameFile, db::kKeyLastName, r);
    for (; s == 0; s = c().Key(db::kReqRecordGetPrev, kNameFile, db::kKeyLastName, r))
        order.push_back(r.lNbr);
    EXPECT_EQ(s, db::kStatusEndOfKey);
    EXPECT_EQ(order, (std::vector<int32_t>{4, 2, 1, 3, 5}));

    // By key: a value with its own leftovers finds the first stored Smith.
    char key[21];
    std::memset(key, 'z', sizeof key);
    // Copies "Smith" with its zero and leaves 'z' bytes after it in the 21-byte key value.
    std::memcpy(key, "Smith", 6);
    ASSERT_EQ(c().ByKey(kNameFile, db::kKeyLastName, r, key, sizeof key), 0);
    EXPECT_EQ(r.lNbr, 1);
    // Going on from a record found by key follows the key order.
    ASSERT_EQ(c().Key(db::kReqRecordGetNext, kNameFile, db::kKeyLastName, r), 0);
    EXPECT_EQ(r.lNbr, 2);
}

TEST_F(Engine, NumberKeyHitMissDuplicateAndSignedOrder) {
    // With 1000, -7 and 1001 stored, signed comparison must put -7 first, which the check at the
    // end of the test relies on.
    for (int32_t n : {1000, -7, 1001}) AddPerson(n, "P");
    db::NameFile r{};
    int32_t nbr = 1001;
    ASSERT_EQ(c().ByKey(kNameFile, db::kKeyNumber, r, &nbr, 4), 0);
    EXPECT_EQ(r.lNbr, 1001);
    nbr = 1002;
    r = Person(77, "untouched");
    // Raw sends a hand-built request so the reply's buffers can be inspected directly; r is filled
    // with a marker person first.
    Reply miss =
        c().Raw(BuildRequest(db::kReqRecordGetByKey, kNameFile, db::kKeyNumber, &r, sizeof r, &nbr, 4));
    EXPECT_EQ(miss.result, db::kStatusNotFound);
    EXPECT_TRUE(miss.b1.empty()) << "no contents travel back on a failure";
    // The miss left the current record as it was.
    ASSERT_EQ(c().Current(kNameFile, r), 0);
    EXPECT_EQ(r.lNbr, 1001);

    auto dup = Person(1000, "Dup");
    EXPECT_EQ(c().Add(kNameFile, dup), db::kStatusDuplicate);
    // Updating a person onto another's number is refused as well, onto its
    // own number it is not.
    r.lNbr = 1000;
    // 1000 belongs to another person, so the unique number key refuses the change.
    EXPECT_EQ(c().Update(kNameFile, r), db::kStatusDuplicate);
    r.lNbr = 1001;
    std::strcpy(r.szlName, "Renamed");
    // r still holds person 1001 from Current, so keeping its own number and changing only the name
    // is accepted.
    EXPECT_EQ(c().Update(kNameFile, r), 0);
    // The key entries followed the update: the new name finds the person,
    // and a walk meets everyone once.
    ASSERT_EQ(c().ByKey(kNameFile, db::kKeyLastName, r, "Renamed", 8), 0);
    EXPECT_EQ(r.lNbr, 1001);
    nbr = 1001;
    r = db::NameFile{};
    ASSERT_EQ(c().ByKey(kNameFile, db::kKeyNumber, r, &nbr, 4), 0);
    EXPECT_STREQ(r.szlName, "Renamed") << "a lookup by number reads the updated record";
    // Moving the number to 1005 must drop the old key entry: 1001 then misses and 1005 finds the
    // same record.
    r.lNbr = 1005;
    ASSERT_EQ(c().Update(kNameFile, r), 0);
    EXPECT_EQ(c().ByKey(kNameFile, db::kKeyNumber, r, &nbr, 4), db::kStatusNotFound);
    nbr = 1005;
    ASSERT_EQ(c().ByKey(kNameFile, db::kKeyNumber, r, &nbr, 4), 0);
    EXPECT_STREQ(r.szlName, "Renamed");
    std::vector<std::string> names;
    for (int16_t s = c().Key(db::kReqRecordGetFirst, kNameFile, db::kKeyLastName, r); s == 0;
         s = c().Key(db::kReqRecordGetNext, kNameFile, db::kKeyLastName, r))
        names.push_back(r.szlName);
    // Two "P"s and one "Renamed": the changed record appears once in the walk after both its name
    // and number changed.
    EXPECT_EQ(names, (std::vector<std::string>{"P", "P", "Renamed"}));

    ASSERT_EQ(c().Key(db::kReqRecordGetFirst, kNameFile, db::kKeyNumber, r), 0);
    EXPECT_EQ(r.lNbr, -7) << "long keys compare as signed numbers";
    db::Setup setup{};
    // First on the setup type's next-number key finds nothing and reports not found rather than
    // end of key.
    EXPECT_EQ(c().Key(db::kReqRecordGetFirst, db::kSetup, db::kKeyNextNumber, setup), db::kStatusNotFound);
}

TEST_F(Engine, EventsInDateOrderMessagesInConnectionOrder) {
    AddPerson(1, "A");
    // Events added out of date order come back sorted by date, and the two on 990105 keep their
    // insertion order.
    AddEvent("990105", "late-1");
    AddEvent("980101", "early");
    AddEvent("990105", "late-2");
    AddEvent("970707", "earliest");
    EXPECT_EQ(Events(), (std::vector<std::string>{"earliest", "early", "late-1", "late-2"}));

    std::vector<std::string> back;
    db::Detail d{};
    for (int16_t s = c().SetRead(db::kReqSetGetLast, kNameFile, kDetail, d); s == 0;
         s = c().SetRead(db::kReqSetGetPrev, kNameFile, kDetail, d))
        back.push_back(d.szDesc);
    EXPECT_EQ(back, (std::vector<std::string>{"late-2", "late-1", "early", "earliest"}));

    AddPerson(2, "B");
    // Message chunks keep connection order, not sequence order, so 3, 1, 2 come back as added.
    for (int32_t seq : {3, 1, 2}) AddChunk(kNameFile, seq, "t");
    EXPECT_EQ(Chunks(kNameFile), (std::vector<int32_t>{3, 1, 2}));
}

TEST_F(Engine, AnotherOwnerBecomingCurrentClearsThePosition) {
    uint32_t first = AddPerson(1, "A");
    AddEvent("990101", "a1");
    AddEvent("990102", "a2");
    AddPerson(2, "B");
    db::Detail d{};
    // Adding person 2 made it the owner; its set is empty, so first reports not found and next,
    // with no position, end of set.
    EXPECT_EQ(c().SetRead(db::kReqSetGetFirst, kNameFile, kDetail, d), db::kStatusNotFound) << "empty set";
    EXPECT_EQ(c().SetRead(db::kReqSetGetNext, kNameFile, kDetail, d), db::kStatusEndOfSet);

    // MakeCurrent by address brings person 1 back as owner with no set position yet.
    ASSERT_EQ(c().MakeCurrent(kNameFile, first), 0);
    ASSERT_EQ(c().SetRead(db::kReqSetGetFirst, kNameFile, kDetail, d), 0);
    EXPECT_STREQ(d.szDesc, "a1");
    // Reading the other person moves the owner; coming back to the first
    // person does not bring the old position back.
    db::NameFile p{};
    int32_t nbr = 2;
    ASSERT_EQ(c().ByKey(kNameFile, db::kKeyNumber, p, &nbr, 4), 0);
    EXPECT_EQ(c().SetRead(db::kReqSetGetNext, kNameFile, kDetail, d), db::kStatusEndOfSet);
    nbr = 1;
    ASSERT_EQ(c().ByKey(kNameFile, db::kKeyNumber, p, &nbr, 4), 0);
    EXPECT_EQ(c().SetRead(db::kReqSetGetNext, kNameFile, kDetail, d), db::kStatusEndOfSet);
    // With no position there is no member to disconnect, so SetDel reports not connected.
    EXPECT_EQ(c().SetDel(kNameFile, kDetail), db::kStatusNotConnected);

    // Updating the owner keeps its position.
    ASSERT_EQ(c().SetRead(db::kReqSetGetFirst, kNameFile, kDetail, d), 0);
    std::strcpy(p.szfName, "Ann");
    ASSERT_EQ(c().Update(kNameFile, p), 0);
    ASSERT_EQ(c().SetRead(db::kReqSetGetNext, kNameFile, kDetail, d), 0);
    EXPECT_STREQ(d.szDesc, "a2");
}

TEST_F(Engine, ShrinkingCommentDeletesFromTheGapAndFailedReadsDoNotStartOver) {
    AddPerson(1, "A");
    // Four chunks of 256 bytes, letters 'b' to 'e', with sequences 1 to 4.
    for (int32_t n = 1; n <= 4; ++n) AddChunk(kNameFile, n, std::string(256, static_cast<char>('a' + n)));

    // A save of one chunk over four: update chunk 1, then for chunks 2 to 4
    // next, disconnect and delete.
    db::Message m{};
    ASSERT_EQ(c().SetRead(db::kReqSetGetFirst, kNameFile, kMessage, m), 0);
    m = Chunk(1, "short");
    ASSERT_EQ(c().Update(kMessage, m), 0);
    for (int32_t n = 2; n <= 4; ++n) {
        ASSERT_EQ(c().SetRead(db::kReqSetGetNext, kNameFile, kMessage, m), 0) << n;
        EXPECT_EQ(m.lSeq, n);
        // SetDel leaves a gap at the chunk's place in the set; the chunk itself stays current as a
        // record until it is deleted.
        ASSERT_EQ(c().SetDel(kNameFile, kMessage), 0);
        db::Message cur{};
        ASSERT_EQ(c().Current(kMessage, cur), 0) << "the disconnected chunk stays current";
        EXPECT_EQ(cur.lSeq, n);
        // Deleting the record clears currency for messages, but the set position survives as the
        // gap, so the next SetRead still goes on from there.
        ASSERT_EQ(c().Delete(kMessage), 0);
        EXPECT_EQ(c().Current(kMessage, cur), db::kStatusNoCurrent);
    }
    EXPECT_EQ(c().SetRead(db::kReqSetGetNext, kNameFile, kMessage, m), db::kStatusEndOfSet);
    EXPECT_EQ(c().SetRead(db::kReqSetGetNext, kNameFile, kMessage, m), db::kStatusEndOfSet)
        << "a second next after the end must not start over";
    ASSERT_EQ(c().SetRead(db::kReqSetGetPrev, kNameFile, kMessage, m), 0)
        << "the position outlived the failures";
    EXPECT_EQ(m.lSeq, 1);
    EXPECT_EQ(Chunks(kNameFile), std::vector<int32_t>{1});

    // A save growing to three chunks: next fails twice in a row, and each
    // failure keeps the position, so chunks 2 and 3 go after chunk 1.
    ASSERT_EQ(c().SetRead(db::kReqSetGetFirst, kNameFile, kMessage, m), 0);
    for (int32_t n = 2; n <= 3; ++n) {
        ASSERT_EQ(c().SetRead(db::kReqSetGetNext, kNameFile, kMessage, m), db::kStatusEndOfSet);
        // Each chunk added and connected after a failed next goes after the chunk the position
        // held, then the position moves onto it, giving 1, 2, 3.
        AddChunk(kNameFile, n, "more");
    }
    EXPECT_EQ(c().SetRead(db::kReqSetGetNext, kNameFile, kMessage, m), db::kStatusEndOfSet);
    EXPECT_EQ(Chunks(kNameFile), (std::vector<int32_t>{1, 2, 3}));
}

// After e2 is disconnected the gap keeps e2's place between e1 and e3, so giving e2 a date that
// sorts first does not move the walk: next still gives e3.
TEST_F(Engine, GapIsKeptByItsPlaceAfterTheRecordChangesOrGoes) {
    AddPerson(1, "A");
    AddEvent("970101", "e1");
    AddEvent("980101", "e2");
    AddEvent("990101", "e3");
    db::Detail d{};
    ASSERT_EQ(c().SetRead(db::kReqSetGetFirst, kNameFile, kDetail, d), 0);
    ASSERT_EQ(c().SetRead(db::kReqSetGetNext, kNameFile, kDetail, d), 0);
    ASSERT_STREQ(d.szDesc, "e2");
    ASSERT_EQ(c().SetDel(kNameFile, kDetail), 0);
    // The disconnected event gets a date that would sort first.
    std::strcpy(d.szDate, "000101");
    ASSERT_EQ(c().Update(kDetail, d), 0);
    ASSERT_EQ(c().SetRead(db::kReqSetGetNext, kNameFile, kDetail, d), 0);
    EXPECT_STREQ(d.szDesc, "e3");

    // Gap again, this time the record is deleted: previous goes on from it.
    ASSERT_EQ(c().SetDel(kNameFile, kDetail), 0);
    // With e3 disconnected and deleted, prev from its gap reaches e1, and the set then holds only
    // e1.
    ASSERT_EQ(c().Delete(kDetail), 0);
    ASSERT_EQ(c().SetRead(db::kReqSetGetPrev, kNameFile, kDetail, d), 0);
    EXPECT_STREQ(d.szDesc, "e1");
    EXPECT_EQ(Events(), std::vector<std::string>{"e1"});
}

TEST_F(Engine, ChangedDateMovesTheEventWhenReconnectedAndOrderStaysAscending) {
    AddPerson(1, "A");
    AddEvent("970101", "e1");
    AddEvent("980101", "e2");
    AddEvent("990101", "e3");
    db::Detail d{};
    ASSERT_EQ(c().SetRead(db::kReqSetGetFirst, kNameFile, kDetail, d), 0);
    // Updating a connected event reorders it at once: its new date puts e1 last.
    std::strcpy(d.szDate, "991231");
    ASSERT_EQ(c().Update(kDetail, d), 0);
    // Updated in place, the event already reads at its new date's place.
    EXPECT_EQ(Events(), (std::vector<std::string>{"e2", "e3", "e1"}));

    // The event dialog's way: find it, update, disconnect and connect again.
    ASSERT_EQ(c().SetRead(db::kReqSetGetFirst, kNameFile, kDetail, d), 0);
    ASSERT_STREQ(d.szDesc, "e2");
    // Equal dates keep connection order, so reconnecting e2 puts it after e3.
    std::strcpy(d.szDate, "990101");  // ties with e3: goes after it
    ASSERT_EQ(c().Update(kDetail, d), 0);
    ASSERT_EQ(c().SetDel(kNameFile, kDetail), 0);
    ASSERT_EQ(c().SetAdd(kNameFile, kDetail), 0);
    // Connecting an already connected record is refused with kStatusConnected.
    EXPECT_EQ(c().SetAdd(kNameFile, kDetail), db::kStatusConnected);
    // The position is on the reconnected event.
    ASSERT_EQ(c().SetRead(db::kReqSetGetPrev, kNameFile, kDetail, d), 0);
    EXPECT_STREQ(d.szDesc, "e3");
    EXPECT_EQ(Events(), (std::vector<std::string>{"e3", "e2", "e1"}));
}

// lSeq plus 256 characters and their zero make one chunk, which must come back byte for byte.
TEST_F(Engine, CommentChunkTravelsAs261Bytes) {
    AddPerson(1, "A");
    db::Message m{};
    m.lSeq = 1;
    std::memset(m.szText, 'q', 256);
    m.szText[256] = 0;
    ASSERT_EQ(c().Add(kMessage, m), 0);
    ASSERT_EQ(c().SetAdd(kNameFile, kMessage), 0);
    db::Message back{};
    ASSERT_EQ(c().SetRead(db::kReqSetGetFirst, kNameFile, kMessage, back), 0);
    EXPECT_EQ(std::memcmp(&back, &m, sizeof m), 0);

    char big[db::kMessageBufferSize] = {};
    // A buffer of kMessageBufferSize bytes does not match the record size; the extended part of
    // the result carries the size the engine expects, 261.
    int32_t r = c().Call(db::kReqSetGetFirst, kNameFile, kMessage, big, sizeof big);
    EXPECT_EQ(db::ResultStatus(r), db::kStatusBadSize);
    EXPECT_EQ(db::ResultExtended(r), 261);
}

// Person Gone owns a comment chunk, an address and two events with two chunks each; deleting it
// must remove all of them while person 2 and its event stay linked.
TEST_F(Engine, DeletingAPersonTakesEventsAndTheirChunksWithIt) {
    uint32_t other = AddPerson(2, "Other");
    AddEvent("990101", "other-event");
    uint32_t otherEvent = c().Address(kDetail);

    uint32_t person = AddPerson(1, "Gone");
    std::vector<uint32_t> gone;
    gone.push_back(AddChunk(kNameFile, 1, "person comment"));
    auto addr = db::Address{};
    ASSERT_EQ(c().Add(kAddress, addr), 0);
    ASSERT_EQ(c().SetAdd(kNameFile, kAddress), 0);
    gone.push_back(c().Address(kAddress));
    for (const char* date : {"990101", "990202"}) {
        gone.push_back(AddEvent(date, "ev"));
        gone.push_back(AddChunk(kDetail, 1, "event comment"));
        gone.push_back(AddChunk(kDetail, 2, "more"));
    }
    ASSERT_EQ(c().MakeCurrent(kNameFile, person), 0);
    ASSERT_EQ(c().Delete(kNameFile), 0);

    // Every address in gone is tried as each listed type; no second session may make any of them
    // current.
    const char* types[] = {kMessage, kAddress, kDetail, kDetail, kMessage, kMessage};
    Conn b(host);
    // Attach joins the database already open on this host without naming a directory.
    ASSERT_EQ(db::ResultStatus(b.client.Call(db::kReqAttach)), 0);
    for (uint32_t g : gone) {
        bool found = false;
        for (const char* t : types) found = found || b.client.MakeCurrent(t, g) == 0;
        EXPECT_FALSE(found) << "record " << g << " survived";
    }
    EXPECT_EQ(b.client.MakeCurrent(kNameFile, person), db::kStatusNotFound);
    ASSERT_EQ(b.client.MakeCurrent(kNameFile, other), 0);
    ASSERT_EQ(b.client.MakeCurrent(kDetail, otherEvent), 0);
    db::NameFile owner{};
    // GetOwner from the surviving event reads its owner, person 2.
    ASSERT_EQ(b.client.SetRead(db::kReqSetGetOwner, kNameFile, kDetail, owner), 0);
    EXPECT_EQ(owner.lNbr, 2);
}

TEST_F(Engine, DeletedRecordLeavesNoCurrent) {
    AddPerson(1, "A");
    ASSERT_EQ(c().Delete(kNameFile), 0);
    db::NameFile p = Person(1, "A");
    EXPECT_EQ(c().Current(kNameFile, p), db::kStatusNoCurrent);
    EXPECT_EQ(c().Update(kNameFile, p), db::kStatusNoCurrent);
    EXPECT_EQ(c().Delete(kNameFile), db::kStatusNoCurrent);
    // Next on a key needs a current record to start from, so it too reports no current.
    EXPECT_EQ(c().Key(db::kReqRecordGetNext, kNameFile, db::kKeyLastName, p), db::kStatusNoCurrent);
    EXPECT_EQ(c().Add(kNameFile, p), 0) << "the number is free again";
}

TEST_F(Engine, SessionsKeepTheirOwnCurrency) {
    AddPerson(1, "A");
    AddPerson(2, "B");
    Conn b(host);
    ASSERT_EQ(b.client.Open(dir.Dir()), 0) << "a second open of the same database attaches";
    uint16_t count = 0;
    // St with a buffer receives the client count, 2 after b's open.
    ASSERT_EQ(c().St(db::kReqGetNbrClients, "", "", &count, sizeof count), 0);
    EXPECT_EQ(count, 2);

    db::NameFile p{};
    ASSERT_EQ(b.client.Key(db::kReqRecordGetFirst, kNameFile, db::kKeyNumber, p), 0);
    EXPECT_EQ(p.lNbr, 1);
    ASSERT_EQ(c().Current(kNameFile, p), 0);
    EXPECT_EQ(p.lNbr, 2) << "b's read did not move a's current person";

    // One session deletes the other's current record.
    ASSERT_EQ(b.client.MakeCurrent(kNameFile, c().Address(kNameFile)), 0);
    ASSERT_EQ(b.client.Delete(kNameFile), 0);
    EXPECT_EQ(c().Current(kNameFile, p), db::kStatusNoCurrent);

    ASSERT_EQ(b.client.Close(), 0);
    ASSERT_EQ(c().St(db::kReqGetNbrClients, "", "", &count, sizeof count), 0);
    EXPECT_EQ(count, 1);
}

TEST_F(Engine, KeyWalkSeesWritesMadeMeanwhile) {
    // Names A, C, E and G leave room for D between C and E.
    for (auto [n, name] : {std::pair{1, "A"}, {2, "C"}, {3, "E"}, {4, "G"}}) AddPerson(n, name);
    Conn b(host);
    ASSERT_EQ(db::ResultStatus(b.client.Call(db::kReqAttach)), 0);
    db::NameFile r{};
    auto next = [&] {
        return c().Key(db::kReqRecordGetNext, kNameFile, db::kKeyLastName, r) == 0 ? std::string(r.szlName)
                                                                                   : std::string("end");
    };
    ASSERT_EQ(c().Key(db::kReqRecordGetFirst, kNameFile, db::kKeyLastName, r), 0);
    EXPECT_EQ(next(), "C");
    // Another session adds a person right after the walk's place and
    // deletes the one after that.
    auto d = Person(5, "D");
    ASSERT_EQ(b.client.Add(kNameFile, d), 0);
    int32_t nbr = 3;
    ASSERT_EQ(b.client.ByKey(kNameFile, db::kKeyNumber, r, &nbr, 4), 0);
    ASSERT_EQ(b.client.Delete(kNameFile), 0);
    // The walk sits on C; D, added meanwhile, comes next, and E, deleted by b as number 3, is
    // skipped.
    EXPECT_EQ(next(), "D");
    EXPECT_EQ(next(), "G");
    // The walker renames its own current record: the walk goes on from the
    // record's new place.
    ASSERT_EQ(c().Key(db::kReqRecordGetFirst, kNameFile, db::kKeyLastName, r), 0);
    // Renaming A to F moves the walker's record between E's old place and G, so next gives G, and
    // prev from the end finds F.
    std::strcpy(r.szlName, "F");
    ASSERT_EQ(c().Update(kNameFile, r), 0);
    EXPECT_EQ(next(), "G");
    EXPECT_EQ(next(), "end");
    // Repeated next at the end stays at the end.
    EXPECT_EQ(next(), "end");
    ASSERT_EQ(c().Key(db::kReqRecordGetPrev, kNameFile, db::kKeyLastName, r), 0);
    EXPECT_STREQ(r.szlName, "F");
}

// Find requests move currency like the get requests but return no record, so results are checked
// through Address and Current.
TEST_F(Engine, FindRequestsMoveCurrencyWithoutReading) {
    AddPerson(2, "B");
    uint32_t a = AddPerson(1, "A");
    AddEvent("990101", "e1");
    uint32_t e2 = AddEvent("990202", "e2");
    db::NameFile p{};
    db::Detail d{};

    // By last name A sorts before B, so find first lands on person 1, the address saved as a.
    ASSERT_EQ(c().St(db::kReqRecordFindFirst, kNameFile, db::kKeyLastName), 0);
    EXPECT_EQ(c().Address(kNameFile), a);
    ASSERT_EQ(c().St(db::kReqRecordFindNext, kNameFile, db::kKeyLastName), 0);
    ASSERT_EQ(c().Current(kNameFile, p), 0);
    EXPECT_EQ(p.lNbr, 2);
    EXPECT_EQ(c().St(db::kReqRecordFindNext, kNameFile, db::kKeyLastName), db::kStatusEndOfKey);
    ASSERT_EQ(c().St(db::kReqRecordFindPrev, kNameFile, db::kKeyLastName), 0);
    EXPECT_EQ(c().Address(kNameFile), a);
    int32_t nbr = 2;
    ASSERT_EQ(c().St(db::kReqRecordFindByKey, kNameFile, db::kKeyNumber, &nbr, 4), 0);
    ASSERT_EQ(c().Current(kNameFile, p), 0);
    EXPECT_EQ(p.lNbr, 2);
    nbr = 9;
    EXPECT_EQ(c().St(db::kReqRecordFindByKey, kNameFile, db::kKeyNumber, &nbr, 4), db::kStatusNotFound);
    // By number the last person is 2.
    ASSERT_EQ(c().St(db::kReqRecordFindLast, kNameFile, db::kKeyNumber), 0);
    ASSERT_EQ(c().Current(kNameFile, p), 0);
    EXPECT_EQ(p.lNbr, 2);

    ASSERT_EQ(c().MakeCurrent(kNameFile, a), 0);
    ASSERT_EQ(c().St(db::kReqSetFindLast, kNameFile, kDetail), 0);
    EXPECT_EQ(c().Address(kDetail), e2);
    ASSERT_EQ(c().St(db::kReqSetFindPrev, kNameFile, kDetail), 0);
    ASSERT_EQ(c().Current(kDetail, d), 0);
    EXPECT_STREQ(d.szDesc, "e1");
    EXPECT_EQ(c().St(db::kReqSetFindPrev, kNameFile, kDetail), db::kStatusEndOfSet);
    ASSERT_EQ(c().St(db::kReqSetFindNext, kNameFile, kDetail), 0);
    EXPECT_EQ(c().Address(kDetail), e2);

    // The owner of an event, found from the event alone.
    ASSERT_EQ(c().MakeCurrent(kNameFile, 0), 0);
    EXPECT_EQ(c().Address(kNameFile), 0u);
    // GetOwner works from the current event alone, making person 1 current again and putting the
    // set position on the event.
    ASSERT_EQ(c().SetRead(db::kReqSetGetOwner, kNameFile, kDetail, p), 0);
    EXPECT_EQ(p.lNbr, 1);
    ASSERT_EQ(c().SetRead(db::kReqSetGetPrev, kNameFile, kDetail, d), 0) << "the position is on the event";
    EXPECT_STREQ(d.szDesc, "e1");
    auto loose = Event("990303", "loose");
    ASSERT_EQ(c().Add(kDetail, loose), 0);
    // A freshly added event is current but in no set, so it has no owner.
    EXPECT_EQ(c().SetRead(db::kReqSetGetOwner, kNameFile, kDetail, p), db::kStatusNotConnected);
}

// A session may lock a file it already holds; another is refused and cannot unlock it, and the
// status byte reads 1 for the holder and 2 for the other session. Names that are empty, dot
// entries or contain '/' are refused.
TEST_F(Engine, FileLocksBelongToOneSession) {
    Conn b(host);
    ASSERT_EQ(db::ResultStatus(b.client.Call(db::kReqAttach)), 0);
    uint8_t st = 9;
    EXPECT_EQ(c().St(db::kReqFileLock, "quvr0001.dat"), 0);
    EXPECT_EQ(c().St(db::kReqFileLock, "quvr0001.dat"), 0);
    EXPECT_EQ(b.client.St(db::kReqFileLock, "quvr0001.dat"), db::kStatusLocked);
    ASSERT_EQ(b.client.St(db::kReqFileGetLockStatus, "quvr0001.dat", "", &st, 1), 0);
    EXPECT_EQ(st, 2);
    ASSERT_EQ(c().St(db::kReqFileGetLockStatus, "quvr0001.dat", "", &st, 1), 0);
    EXPECT_EQ(st, 1);
    EXPECT_EQ(b.client.St(db::kReqFileUnlock, "quvr0001.dat"), db::kStatusNotLocked);
    for (const char* bad : {"", ".", "..", "../x", "a/b", "/etc/passwd"})
        EXPECT_EQ(c().St(db::kReqFileLock, bad), db::kStatusBadName) << bad;
    ASSERT_EQ(c().Close(), 0);  // closing releases the lock
    EXPECT_EQ(b.client.St(db::kReqFileLock, "quvr0001.dat"), 0);
}

TEST(EngineOpen, FailedOpensLeaveTheServerFreeToOpenLater) {
    TempDir dir;
    zumhost::Host host;
    Conn a(host);
    // The extended part carries the errno, ENOENT for a missing directory.
    int32_t r = a.client.Open(dir.Dir() + "missing/");
    EXPECT_EQ(db::ResultStatus(r), db::kStatusNoDirectory);
    EXPECT_EQ(db::ResultExtended(r), ENOENT);
    r = a.client.Open(dir.Dir());
    // Without a schema file the extended code is 0; a malformed schema gives a nonzero code
    // instead.
    EXPECT_EQ(db::ResultStatus(r), db::kStatusSchema);
    EXPECT_EQ(db::ResultExtended(r), 0) << "no schema file";
    dir.Write(db::kSchemaFile, "record namefile 160\n\n  key lNbr 0 5 long unique\n");
    r = a.client.Open(dir.Dir());
    EXPECT_EQ(db::ResultStatus(r), db::kStatusSchema);
    EXPECT_EQ(db::ResultExtended(r), 3);
    // A schema name with a path part is refused before any file is touched.
    EXPECT_EQ(a.client.Call(db::kReqOpen, dir.Dir(), "../quvrix.dbd"), db::kStatusBadName);
    // Attach needs an open database on the host, so it fails too.
    EXPECT_EQ(db::ResultStatus(a.client.Call(db::kReqAttach)), db::kStatusNotOpen);
    EXPECT_FALSE(host.HasDatabase());
    EXPECT_EQ(dir.Files(), std::set<std::string>{db::kSchemaFile}) << "nothing created by failed opens";

    dir.CopySchema();
    // The directory without its trailing '/' and with a detour is the same
    // database once made canonical.
    ASSERT_EQ(a.client.Open(dir.Dir() + "."), 0);
    // The title shows the canonical directory, with its trailing '/', and the schema file name.
    EXPECT_EQ(host.Title(), "ZUMHOST " + dir.Dir() + "quvrix.dbd");
    EXPECT_EQ(a.client.Open(dir.Dir()), db::kStatusAlreadyOpen);
    Conn b(host);
    // A path with a .. detour back to the same directory attaches to the database already open.
    EXPECT_EQ(b.client.Open(dir.Dir() + "../" + dir.Dir().substr(5)), 0);
    TempDir other;
    other.CopySchema();
    Conn c(host);
    // A different directory on the same host is refused while the first is open.
    EXPECT_EQ(c.client.Open(other.Dir()), db::kStatusWrongDatabase);
}

TEST(EngineOpen, KeysAndSetOrdersFollowAChangedSchema) {
    TempDir dir;
    dir.CopySchema();
    {
        zumhost::Host host;
        Conn a(host);
        ASSERT_EQ(a.client.Open(dir.Dir()), 0);
        for (auto [n, first] : {std::pair{1, "Zoe"}, {2, "Al"}, {3, "Al"}}) {
            auto p = Person(n, "Same");
            std::strcpy(p.szfName, first);
            ASSERT_EQ(a.client.Add(db::kNameFile, p), 0);
        }
        // Closing here lets each case below open the stored records from a new Host.
        host.CloseDatabase();
    }
    const std::string base = "record namefile 160\n  key lNbr 0 4 long unique\n";
    const struct {
        std::string schema;
        int16_t status, ext;
    } cases[] = {
        {"record namefile 161\n", db::kStatusSchema, 1},
        {"\nrecord namefile 160\n  key szlName 4 21 text unique\n", db::kStatusSchema, 2},
        {base + "  key szfName 25 21 text duplicates\n", 0, 0},
    };
    for (const auto& c : cases) {
        dir.Write(db::kSchemaFile, c.schema);
        zumhost::Host host;
        Conn a(host);
        int32_t r = a.client.Open(dir.Dir());
        EXPECT_EQ(db::ResultStatus(r), c.status) << c.schema;
        EXPECT_EQ(db::ResultExtended(r), c.ext) << c.schema;
        if (r != 0) continue;
        std::vector<int32_t> order;
        db::NameFile p{};
        for (int16_t s = a.client.Key(db::kReqRecordGetFirst, kNameFile, "szfName", p); s == 0;
             s = a.client.Key(db::kReqRecordGetNext, kNameFile, "szfName", p))
            order.push_back(p.lNbr);
        // The new key is built from the stored records: the two Als, 2 and 3, in storage order
        // before Zoe, 1.
        EXPECT_EQ(order, (std::vector<int32_t>{2, 3, 1})) << "records stored before the key existed";
    }
}

// Requests that must be refused, each on a freshly opened database with one
// person current.
TEST_F(Engine, MalformedAndMisdirectedRequestsAreRefused) {
    AddPerson(1, "A");
    db::NameFile p{};
    db::Detail d{};
    int32_t nbr = 1;
    char longKey[22] = "A";
    // good is a valid get-current request; with() copies it and applies one edit, so each case
    // breaks exactly one thing.
    auto good = BuildRequest(db::kReqRecordGetCurrent, kNameFile, "", &p, sizeof p, nullptr, 0);
    auto with = [&](auto edit) {
        auto m = good;
        edit(m);
        return m;
    };
    // blk is the header size; fields of the request body are indexed from it, as the case names
    // describe.
    const size_t blk = sizeof(db::WireRequestHeader);
    struct Case {
        const char* what;
        std::vector<uint8_t> msg;
        int16_t status;
        int16_t ext;
    } cases[] = {
        {"empty", {}, db::kStatusBadRequest, 1},
        {"short", std::vector<uint8_t>(good.begin(), good.begin() + 50), db::kStatusBadRequest, 1},
        {"bad magic", with([](auto& m) { m[0] ^= 1; }), db::kStatusBadRequest, 2},
        {"trailing byte", with([](auto& m) { m.push_back(0); }), db::kStatusBadRequest, 1},
        {"unknown code", with([&](auto& m) { m[blk] = 35; }), db::kStatusBadRequest, 3},
        {"name1 unterminated", with([&](auto& m) { std::memset(&m[blk + 2], 'a', 67); }),
         db::kStatusBadRequest, 4},
        {"name2 set for a kind without it",
         [&] {
             auto m = BuildRequest(db::kReqRecordDelete, kNameFile, "", nullptr, 0, nullptr, 0);
             m[blk + 69] = 'k';
             return m;
         }(),
         db::kStatusBadRequest, 4},
        {"handle2 set", with([&](auto& m) { m[blk + 103] = 2; }), db::kStatusBadRequest, 5},
        {"handle1 missing", with([&](auto& m) { m[blk + 101] = 0; }), db::kStatusBadRequest, 5},
        {"buffer without handle", BuildRequest(db::kReqRecordDelete, kNameFile, "", &p, sizeof p, nullptr, 0),
         db::kStatusBadRequest, 5},
        {"unknown type", BuildRequest(db::kReqRecordGetCurrent, "person", "", &p, sizeof p, nullptr, 0),
         db::kStatusUnknownType, 0},
        {"unknown key", BuildRequest(db::kReqRecordGetFirst, kNameFile, "szfName", &p, sizeof p, nullptr, 0),
         db::kStatusUnknownKey, 0},
        {"key of no record",
         BuildRequest(db::kReqRecordGetFirst, kDetail, "szDate", &d, sizeof d, nullptr, 0),
         db::kStatusUnknownKey, 0},
        {"unknown set", BuildRequest(db::kReqSetGetFirst, kAddress, kDetail, &d, sizeof d, nullptr, 0),
         db::kStatusUnknownSet, 0},
        {"record one short", BuildRequest(db::kReqRecordAdd, kNameFile, "", &p, sizeof p - 1, nullptr, 0),
         db::kStatusBadSize, 160},
        {"member size for owner",
         BuildRequest(db::kReqSetGetFirst, kNameFile, kDetail, &p, sizeof p, nullptr, 0), db::kStatusBadSize,
         170},
        {"long key of 3 bytes",
         BuildRequest(db::kReqRecordGetByKey, kNameFile, db::kKeyNumber, &p, sizeof p, &nbr, 3),
         db::kStatusBadSize, 4},
        {"text key wider than its field",
         BuildRequest(db::kReqRecordGetByKey, kNameFile, db::kKeyLastName, &p, sizeof p, longKey, 22),
         db::kStatusBadSize, 21},
        {"currency of 2 bytes", BuildRequest(db::kReqRecordGetCurrency, kNameFile, "", &nbr, 2, nullptr, 0),
         db::kStatusBadSize, 4},
        {"no current event", BuildRequest(db::kReqSetAdd, kNameFile, kDetail, nullptr, 0, nullptr, 0),
         db::kStatusNoCurrent, 0},
        {"disconnect with no position",
         BuildRequest(db::kReqSetDelete, kNameFile, kMessage, nullptr, 0, nullptr, 0),
         db::kStatusNotConnected, 0},
    };
    // Each case must fail with its status and extended code and return no buffers. For size errors
    // the extended code is the size expected: 160 for a person, 170 for an event, 4 for a long
    // key, 21 for the last-name field.
    for (const auto& k : cases) {
        Reply r = c().Raw(k.msg);
        EXPECT_EQ(db::ResultStatus(r.result), k.status) << k.what;
        EXPECT_EQ(db::ResultExtended(r.result), k.ext) << k.what;
        EXPECT_TRUE(r.b1.empty() && r.b2.empty()) << k.what;
    }
    // The session still serves, and nothing above moved its currency.
    ASSERT_EQ(c().Current(kNameFile, p), 0);
    EXPECT_EQ(p.lNbr, 1);

    // A session that never opened or attached reports not open for reads and for close alike.
    Conn fresh(host);
    EXPECT_EQ(fresh.client.Current(kNameFile, p), db::kStatusNotOpen);
    EXPECT_EQ(fresh.client.Close(), db::kStatusNotOpen);
}

}  // namespace
