// The database contract as the program uses it, through the real client
// library and the real zumhost, on a temporary database.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "db/records.h"
#include "db/requests.h"
#include "zumlink/zumlink.h"

namespace {

namespace fs = std::filesystem;

std::string MakeTempDir(const char* tag) {
    // mkdtemp fills in the XXXXXX in place. canonical makes the path absolute and free of
    // symlinks, and an empty result signals failure, which SetUp asserts against.
    std::string t = std::string("/tmp/quv-e2e-") + tag + "-XXXXXX";
    char* made = mkdtemp(t.data());
    return made ? fs::canonical(made).string() : std::string();
}

// Running zumhost processes that this test process started.
std::vector<pid_t> ServerPids() {
    std::vector<pid_t> pids;
    // Each /proc/<pid>/exe link is compared with this path, so the server path is resolved the
    // same way first.
    const std::string server = fs::canonical(ZUMHOST_PATH).string();
    DIR* d = opendir("/proc");
    if (d == nullptr) return pids;
    while (dirent* e = readdir(d)) {
        // Non-numeric entries of /proc read as 0 and are skipped.
        pid_t pid = std::atoi(e->d_name);
        if (pid <= 0) continue;
        std::error_code ec;
        fs::path exe = fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec);
        if (ec || exe != server) continue;
        FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
        if (f == nullptr) continue;
        int self = 0, parent = 0;
        char state = 0;
        // pid (comm) state ppid; the server's comm holds no spaces or ')'.
        if (std::fscanf(f, "%d %*s %c %d", &self, &state, &parent) == 3 && parent == getpid() &&
            state != 'Z') {
            pids.push_back(pid);
        }
        std::fclose(f);
    }
    closedir(d);
    return pids;
}

db::NameFile Person(int32_t number, const char* last, const char* first) {
    db::NameFile p{};
    p.lNbr = number;
    std::strcpy(p.szlName, last);
    std::strcpy(p.szfName, first);
    std::strcpy(p.szChecks, "NNNNNNNNNNNNNNNNNNNN");
    return p;
}

db::Detail Event(const char* date, const char* desc) {
    db::Detail e{};
    std::strcpy(e.szDate, date);
    std::strcpy(e.szDesc, desc);
    return e;
}

class DatabaseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        runtime_ = MakeTempDir("rt");
        dir_ = MakeTempDir("db");
        ASSERT_FALSE(runtime_.empty());
        ASSERT_FALSE(dir_.empty());
        // Each test gets fresh runtime and database directories, so nothing carries over between
        // tests. ZUMHOST is set to the same binary that ServerPids looks for.
        ASSERT_EQ(setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1), 0);
        ASSERT_EQ(setenv("ZUMHOST", ZUMHOST_PATH, 1), 0);
        // dir_ gains its trailing slash only after the schema copy, and Open passes it with the
        // slash.
        fs::copy_file(QUVRIX_SCHEMA_PATH, dir_ + "/" + db::kSchemaFile);
        dir_ += "/";
    }
    void TearDown() override {
        // Handles still open are closed first. A server left running fails the check below. The
        // wait polls every 10 ms for at most 500 rounds, about 5 seconds.
        for (HDB h : open_) DBCLOSE(h);
        // The server leaves when its last client has gone.
        for (int i = 0; i < 500 && !ServerPids().empty(); ++i) usleep(10000);
        EXPECT_TRUE(ServerPids().empty());
        fs::remove_all(runtime_);
        fs::remove_all(dir_);
    }
    HDB Open() {
        HDB h = 0;
        EXPECT_EQ(DbOpen(nullptr, dir_.c_str(), db::kSchemaFile, &h), 0);
        // Only successful opens are tracked for TearDown.
        if (h != 0) open_.push_back(h);
        return h;
    }
    void Close(HDB h) {
        // The handle is removed from open_ before closing, so TearDown does not close it twice.
        std::erase(open_, h);
        DBCLOSE(h);
    }
    void AddPerson(HDB h, const db::NameFile& p) {
        db::NameFile copy = p;
        ASSERT_EQ(XDbRecordAdd(h, db::kNameFile, &copy, db::kNameFileSize), 0);
    }
    void AddEvent(HDB h, const db::Detail& e) {
        db::Detail copy = e;
        ASSERT_EQ(XDbRecordAdd(h, db::kDetail, &copy, db::kDetailSize), 0);
        // The event just added is connected to the current person's set, which after AddPerson is
        // the person just added. Without this, EventDates would not return it.
        ASSERT_EQ(DbSetAdd(h, db::kNameFile, db::kDetail), 0);
    }
    // The dates of the current person's events in set order.
    std::vector<std::string> EventDates(HDB h) {
        std::vector<std::string> dates;
        db::Detail e{};
        // Reading stops at the first nonzero status, whether it is the end of the set or an error.
        for (int32_t r = XDbSetGetFirst(h, db::kNameFile, db::kDetail, &e, db::kDetailSize); r == 0;
             r = XDbSetGetNext(h, db::kNameFile, db::kDetail, &e, db::kDetailSize)) {
            dates.push_back(e.szDate);
        }
        return dates;
    }

    std::string runtime_, dir_;
    std::vector<HDB> open_;
};

TEST_F(DatabaseTest, LastNameWalkKeepsDuplicatesInStoredOrderAndNumbersFindEachPerson) {
    HDB h = Open();
    AddPerson(h, Person(1000, "Smith", "Ann"));
    AddPerson(h, Person(1001, "Adams", "Bob"));
    AddPerson(h, Person(1002, "Smith", "Cid"));
    AddPerson(h, Person(1003, "Jones", "Dee"));

    std::vector<int32_t> order;
    db::NameFile p{};
    int32_t r = XDbRecordGetFirst(h, db::kNameFile, db::kKeyLastName, &p, db::kNameFileSize);
    for (; r == 0; r = XDbRecordGetNext(h, db::kNameFile, db::kKeyLastName, &p, db::kNameFileSize)) {
        order.push_back(p.lNbr);
    }
    EXPECT_EQ(r, db::kStatusEndOfKey);
    // Key order is Adams, then Jones, then the two Smiths in the order they were added, 1000
    // before 1002.
    EXPECT_EQ(order, (std::vector<int32_t>{1001, 1003, 1000, 1002}));
    // The failed read at the end left the last person in the buffer.
    EXPECT_EQ(p.lNbr, 1002);

    for (int32_t number : {1000, 1002}) {
        db::NameFile found{};
        int32_t key = number;
        // The key buffer is the four-byte person number.
        ASSERT_EQ(XDbRecordGetByKey(h, db::kNameFile, db::kKeyNumber, &found, db::kNameFileSize, &key, 4), 0);
        EXPECT_EQ(found.lNbr, number);
        EXPECT_STREQ(found.szlName, "Smith");
        EXPECT_STREQ(found.szfName, number == 1000 ? "Ann" : "Cid");
    }
    // A miss reports nothing found and leaves the caller's buffer as it was.
    db::NameFile kept = Person(7, "Kept", "Buffer");
    // A nonzero reserved byte lets the whole-struct memcmp below catch any write, even into
    // reserved space.
    kept.reserved2[3] = 'r';
    db::NameFile before = kept;
    int32_t missing = 4242;
    EXPECT_EQ(XDbRecordGetByKey(h, db::kNameFile, db::kKeyNumber, &kept, db::kNameFileSize, &missing, 4),
              db::kStatusNotFound);
    EXPECT_EQ(std::memcmp(&kept, &before, sizeof kept), 0);
    EXPECT_EQ(missing, 4242);
}

TEST_F(DatabaseTest, EventsComeInDateOrderAndChunksInOrderOfConnection) {
    HDB h = Open();
    AddPerson(h, Person(1000, "Smith", "Ann"));
    // Events are added out of date order, and the set must return them by date.
    AddEvent(h, Event("230105", "third"));
    AddEvent(h, Event("221231", "first"));
    AddEvent(h, Event("230101", "second"));
    EXPECT_EQ(EventDates(h), (std::vector<std::string>{"221231", "230101", "230105"}));

    // Comment chunks of the person: 261 bytes each, the text filling all 256.
    std::vector<db::Message> chunks(3);
    for (int i = 0; i < 3; ++i) {
        chunks[i].lSeq = i + 1;
        std::memset(chunks[i].szText, 'a' + i, 256);
        chunks[i].szText[256] = '\0';
        db::Message copy = chunks[i];
        ASSERT_EQ(XDbRecordAdd(h, db::kMessage, &copy, db::kMessageSize), 0);
        ASSERT_EQ(DbSetAdd(h, db::kNameFile, db::kMessage), 0);
    }
    // The program's chunk buffer is 262 bytes; 261 travel and the last stays.
    unsigned char buf[db::kMessageBufferSize];
    // The 0x7F fill shows whether a read wrote past kMessageSize: buf[261], the byte after the 261
    // read, must keep it.
    std::memset(buf, 0x7F, sizeof buf);
    int n = 0;
    for (int32_t r = XDbSetGetFirst(h, db::kNameFile, db::kMessage, buf, db::kMessageSize); r == 0;
         r = XDbSetGetNext(h, db::kNameFile, db::kMessage, buf, db::kMessageSize), ++n) {
        // Fails if the set returns more chunks than were added.
        ASSERT_LT(n, 3);
        EXPECT_EQ(std::memcmp(buf, &chunks[n], db::kMessageSize), 0) << "chunk " << n + 1;
        EXPECT_EQ(buf[261], 0x7F);
    }
    EXPECT_EQ(n, 3);
}

TEST_F(DatabaseTest, SetReadsFollowThePersonLastFetched) {
    HDB h = Open();
    AddPerson(h, Person(1000, "Smith", "Ann"));
    AddEvent(h, Event("230101", "ann-1"));
    AddEvent(h, Event("230102", "ann-2"));
    AddPerson(h, Person(1001, "Jones", "Bob"));
    AddEvent(h, Event("220101", "bob-1"));

    db::NameFile p{};
    db::Detail e{};
    int32_t number = 1000;
    ASSERT_EQ(XDbRecordGetByKey(h, db::kNameFile, db::kKeyNumber, &p, db::kNameFileSize, &number, 4), 0);
    // Set reads follow the person last fetched by key, here 1000.
    ASSERT_EQ(XDbSetGetFirst(h, db::kNameFile, db::kDetail, &e, db::kDetailSize), 0);
    EXPECT_STREQ(e.szDesc, "ann-1");

    // Another person made current: the old position does not carry over.
    number = 1001;
    ASSERT_EQ(XDbRecordGetByKey(h, db::kNameFile, db::kKeyNumber, &p, db::kNameFileSize, &number, 4), 0);
    // Next right after fetching 1001 ends at once, and the failed read leaves e holding Ann's
    // event.
    EXPECT_EQ(XDbSetGetNext(h, db::kNameFile, db::kDetail, &e, db::kDetailSize), db::kStatusEndOfSet);
    EXPECT_STREQ(e.szDesc, "ann-1");
    EXPECT_EQ(EventDates(h), (std::vector<std::string>{"220101"}));

    // A failed read keeps the position: next after the end stays at the end,
    // and previous goes back from the last member.
    number = 1000;
    ASSERT_EQ(XDbRecordGetByKey(h, db::kNameFile, db::kKeyNumber, &p, db::kNameFileSize, &number, 4), 0);
    ASSERT_EQ(XDbSetGetLast(h, db::kNameFile, db::kDetail, &e, db::kDetailSize), 0);
    EXPECT_EQ(XDbSetGetNext(h, db::kNameFile, db::kDetail, &e, db::kDetailSize), db::kStatusEndOfSet);
    // After GetLast, e held ann-2 and the failed Next kept it. Previous from the last member then
    // gives ann-1.
    ASSERT_EQ(XDbSetGetPrev(h, db::kNameFile, db::kDetail, &e, db::kDetailSize), 0);
    EXPECT_STREQ(e.szDesc, "ann-1");
}

TEST_F(DatabaseTest, DisconnectThenNextGoesOnAndAChangedDateIsReconnectedInItsNewPlace) {
    HDB h = Open();
    AddPerson(h, Person(1000, "Smith", "Ann"));
    AddEvent(h, Event("230101", "a"));
    AddEvent(h, Event("230102", "b"));
    AddEvent(h, Event("230103", "c"));

    db::Detail e{};
    ASSERT_EQ(XDbSetGetFirst(h, db::kNameFile, db::kDetail, &e, db::kDetailSize), 0);
    ASSERT_EQ(XDbSetGetNext(h, db::kNameFile, db::kDetail, &e, db::kDetailSize), 0);
    ASSERT_STREQ(e.szDesc, "b");
    // This disconnects b, the member just read. The next read still moves on from b's place to c.
    ASSERT_EQ(DbSetDelete(h, db::kNameFile, db::kDetail), 0);
    ASSERT_EQ(XDbSetGetNext(h, db::kNameFile, db::kDetail, &e, db::kDetailSize), 0);
    EXPECT_STREQ(e.szDesc, "c");

    // The event dialog's save of a changed date: disconnect, write, reconnect.
    ASSERT_EQ(XDbSetGetFirst(h, db::kNameFile, db::kDetail, &e, db::kDetailSize), 0);
    ASSERT_STREQ(e.szDesc, "a");
    ASSERT_EQ(DbSetDelete(h, db::kNameFile, db::kDetail), 0);
    std::strcpy(e.szDate, "230104");
    // The record is written while disconnected so that reconnecting places it by its new date. b
    // has been out of the set since the first disconnect, and 230104 now sorts after c's 230103.
    ASSERT_EQ(XDbRecordUpdate(h, db::kDetail, &e, db::kDetailSize), 0);
    ASSERT_EQ(DbSetAdd(h, db::kNameFile, db::kDetail), 0);
    EXPECT_EQ(EventDates(h), (std::vector<std::string>{"230103", "230104"}));
}

TEST_F(DatabaseTest, TwoClientsShareOneServerWithCurrencyOfTheirOwn) {
    HDB a = Open();
    AddPerson(a, Person(1000, "Adams", "A"));
    AddPerson(a, Person(1001, "Baker", "B"));
    AddPerson(a, Person(1002, "Clark", "C"));
    HDB b = Open();
    ASSERT_NE(a, b);
    EXPECT_EQ(ServerPids().size(), 1u);  // the second open attached
    for (HDB h : {a, b}) {
        int16_t clients = 0;
        EXPECT_EQ(DbGetNbrClients(h, &clients), 0);
        EXPECT_EQ(clients, 2);
    }

    db::NameFile pa{}, pb{};
    // Each handle keeps its own place in the last-name key. a is at Baker when b starts at Adams,
    // b's reads do not move a, and a goes on to Clark.
    ASSERT_EQ(XDbRecordGetFirst(a, db::kNameFile, db::kKeyLastName, &pa, db::kNameFileSize), 0);
    ASSERT_EQ(XDbRecordGetNext(a, db::kNameFile, db::kKeyLastName, &pa, db::kNameFileSize), 0);
    ASSERT_EQ(XDbRecordGetFirst(b, db::kNameFile, db::kKeyLastName, &pb, db::kNameFileSize), 0);
    EXPECT_STREQ(pb.szlName, "Adams");
    ASSERT_EQ(XDbRecordGetNext(a, db::kNameFile, db::kKeyLastName, &pa, db::kNameFileSize), 0);
    EXPECT_STREQ(pa.szlName, "Clark");
    ASSERT_EQ(XDbRecordGetNext(b, db::kNameFile, db::kKeyLastName, &pb, db::kNameFileSize), 0);
    EXPECT_STREQ(pb.szlName, "Baker");

    // After b closes, the count seen through a drops to 1. a stays open for TearDown.
    Close(b);
    int16_t clients = 0;
    EXPECT_EQ(DbGetNbrClients(a, &clients), 0);
    EXPECT_EQ(clients, 1);
}

TEST_F(DatabaseTest, AKilledServerFailsEveryRequestAndTheNextOpenStartsANewOneWithTheWritesKept) {
    HDB h = Open();
    AddPerson(h, Person(1000, "Smith", "Ann"));
    AddPerson(h, Person(1001, "Jones", "Bob"));
    std::vector<pid_t> pids = ServerPids();
    ASSERT_EQ(pids.size(), 1u);
    ASSERT_EQ(kill(pids[0], SIGKILL), 0);
    // The old server is reaped before the requests below, so it is gone for good.
    waitpid(pids[0], nullptr, 0);

    db::NameFile p = Person(5, "Before", "Kill");
    const db::NameFile before = p;
    // Every request on the handle returns kLibServerGone instead of a database status, and none of
    // them writes into p.
    EXPECT_EQ(XDbRecordGetFirst(h, db::kNameFile, db::kKeyLastName, &p, db::kNameFileSize),
              db::kLibServerGone);
    EXPECT_EQ(XDbRecordGetNext(h, db::kNameFile, db::kKeyLastName, &p, db::kNameFileSize),
              db::kLibServerGone);
    EXPECT_EQ(XDbRecordAdd(h, db::kNameFile, &p, db::kNameFileSize), db::kLibServerGone);
    EXPECT_EQ(DbSetAdd(h, db::kNameFile, db::kDetail), db::kLibServerGone);
    EXPECT_EQ(DbFlush(h), db::kLibServerGone);
    EXPECT_EQ(std::memcmp(&p, &before, sizeof p), 0);
    Close(h);

    HDB again = Open();
    std::vector<pid_t> now = ServerPids();
    ASSERT_EQ(now.size(), 1u);
    // The next open starts a fresh server with a different pid.
    EXPECT_NE(now[0], pids[0]);
    std::vector<std::string> names;
    int32_t r = XDbRecordGetFirst(again, db::kNameFile, db::kKeyLastName, &p, db::kNameFileSize);
    for (; r == 0; r = XDbRecordGetNext(again, db::kNameFile, db::kKeyLastName, &p, db::kNameFileSize)) {
        names.push_back(p.szlName);
    }
    EXPECT_EQ(r, db::kStatusEndOfKey);
    // Both people written before the kill are read back in last-name order. The failed add of
    // "Before" stored nothing.
    EXPECT_EQ(names, (std::vector<std::string>{"Jones", "Smith"}));
}

TEST_F(DatabaseTest, ClosedAndNeverOpenedHandlesFailAndEndReadLoops) {
    HDB h = Open();
    AddPerson(h, Person(1000, "Smith", "Ann"));
    Close(h);
    db::NameFile p{};
    for (HDB bad : {h, HDB{0}, HDB{999}}) {
        SCOPED_TRACE(bad);
        int reads = 0;
        // The reads < 10 cap keeps a loop that wrongly kept returning 0 from running forever. Each
        // bad handle must end the loop before the first read.
        for (int32_t r = XDbRecordGetFirst(bad, db::kNameFile, db::kKeyLastName, &p, db::kNameFileSize);
             r == 0 && reads < 10;
             r = XDbRecordGetNext(bad, db::kNameFile, db::kKeyLastName, &p, db::kNameFileSize)) {
            ++reads;
        }
        EXPECT_EQ(reads, 0);
        EXPECT_EQ(XDbRecordGetFirst(bad, db::kNameFile, db::kKeyLastName, &p, db::kNameFileSize),
                  db::kLibBadHandle);
        // Closing each bad handle reports kLibBadHandle, including a second close of h.
        EXPECT_EQ(DbClose(bad), db::kLibBadHandle);
    }
}

TEST_F(DatabaseTest, ADirectoryTooLongForTheRequestIsRefusedWithoutAServer) {
    const std::string longDir = dir_ + std::string(80, 'x');
    fs::create_directory(longDir);
    HDB h = 5;
    // The overlong directory, dir_ plus 80 characters, is refused before any server starts. h is
    // set from 5 back to 0.
    EXPECT_EQ(DbOpen(nullptr, longDir.c_str(), db::kSchemaFile, &h), db::kLibNameTooLong);
    EXPECT_EQ(h, 0);
    EXPECT_TRUE(ServerPids().empty());
}

}  // namespace
