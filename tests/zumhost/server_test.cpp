// The real zumhost process, reached over its socket as the client library
// reaches it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

#include "tests/zumhost/harness.h"

namespace {

using namespace zhtest;

// A connection over the server socket.
class Link {
  public:
    explicit Link(const std::string& path) {
        fd_ = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
        connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        timeval tv{20, 0};  // a hung server fails the test instead of hanging it
        setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    }
    ~Link() { Hangup(); }
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    bool connected() const { return connected_; }
    int fd() const { return fd_; }
    void Hangup() {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }
    Client client{[this](const std::vector<uint8_t>& m) {
        if (db::WireSend(fd_, m.data(), m.size(), nullptr, 0) != 0) return Reply{};
        std::vector<uint8_t> buf(db::kWireMaxReply);
        long n = db::WireRecv(fd_, buf.data(), buf.size(), 0);
        if (n <= 0) return Reply{};
        return ParseReply(buf.data(), static_cast<size_t>(n));
    }};

  private:
    int fd_ = -1;
    bool connected_ = false;
};

class ServerProcess : public ::testing::Test {
  protected:
    void SetUp() override {
        data.CopySchema();
        sock = run.Dir() + "db.sock";
        lock = run.Dir() + "db.lock";
        lockFd = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(lockFd, 0);
    }
    void TearDown() override {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        close(lockFd);
    }

    // Starts the server as the client library does and waits for its ready
    // byte.
    void Start() {
        int p[2];
        ASSERT_EQ(pipe2(p, O_CLOEXEC), 0);
        pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int ready = dup(p[1]);  // the copy survives exec
            std::string fd = std::to_string(ready);
            execl(ZUMHOST_PATH, "zumhost", "--socket", sock.c_str(), "--lock", lock.c_str(), "--ready-fd",
                  fd.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(p[1]);
        char one = 0;
        pollfd pfd{p[0], POLLIN, 0};
        ASSERT_EQ(poll(&pfd, 1, 20000), 1);
        ASSERT_EQ(read(p[0], &one, 1), 1);
        close(p[0]);
    }
    // Starts a server and opens the database on a first link, holding the
    // start lock meanwhile.
    std::unique_ptr<Link> StartAndOpen() {
        flock(lockFd, LOCK_EX);
        Start();
        auto l = std::make_unique<Link>(sock);
        EXPECT_TRUE(l->connected());
        EXPECT_EQ(l->client.Open(data.Dir()), 0);
        flock(lockFd, LOCK_UN);
        return l;
    }
    // Waits for the server to end; returns its exit status or -1.
    int Wait() {
        int status = 0;
        if (waitpid(pid, &status, 0) != pid) return -1;
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    bool Running() { return pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0; }

    TempDir data;
    TempDir run;
    std::string sock, lock;
    int lockFd = -1;
    pid_t pid = -1;
};

TEST_F(ServerProcess, TwoConnectionsThenExitLeavingOnlyTheDatabaseFiles) {
    auto a = StartAndOpen();
    auto p1 = Person(1, "One"), p2 = Person(2, "Two");
    ASSERT_EQ(a->client.Add(db::kNameFile, p1), 0);
    ASSERT_EQ(a->client.Add(db::kNameFile, p2), 0);

    Link b(sock);
    ASSERT_EQ(b.client.Open(data.Dir()), 0);
    uint16_t count = 0;
    ASSERT_EQ(b.client.St(db::kReqGetNbrClients, "", "", &count, sizeof count), 0);
    EXPECT_EQ(count, 2);
    db::NameFile r{};
    ASSERT_EQ(b.client.Key(db::kReqRecordGetFirst, db::kNameFile, db::kKeyNumber, r), 0);
    EXPECT_EQ(r.lNbr, 1);
    ASSERT_EQ(a->client.Current(db::kNameFile, r), 0);
    EXPECT_EQ(r.lNbr, 2) << "each connection has its own current record";

    EXPECT_EQ(a->client.Close(), 0);
    a->Hangup();
    EXPECT_TRUE(Running()) << "a client is still there";
    EXPECT_EQ(b.client.Close(), 0);
    b.Hangup();
    EXPECT_EQ(Wait(), 0);
    EXPECT_EQ(access(sock.c_str(), F_OK), -1) << "the socket is removed";
    EXPECT_EQ(data.Files(), (std::set<std::string>{"quvr0000.dat", "quvrix.dbd"}));

    // The data is there for the next server.
    auto c = StartAndOpen();
    int32_t nbr = 2;
    ASSERT_EQ(c->client.ByKey(db::kNameFile, db::kKeyNumber, r, &nbr, 4), 0);
    EXPECT_STREQ(r.szlName, "Two");
}

TEST_F(ServerProcess, AcknowledgedWriteSurvivesKill9) {
    auto a = StartAndOpen();
    auto p = Person(7, "Kept");
    ASSERT_EQ(a->client.Add(db::kNameFile, p), 0);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
    a.reset();

    auto b = StartAndOpen();  // over the stale socket file
    db::NameFile r{};
    int32_t nbr = 7;
    ASSERT_EQ(b->client.ByKey(db::kNameFile, db::kKeyNumber, r, &nbr, 4), 0);
    EXPECT_STREQ(r.szlName, "Kept");
    EXPECT_EQ(b->client.Close(), 0);
    b->Hangup();
    EXPECT_EQ(Wait(), 0);
    EXPECT_EQ(data.Files(), (std::set<std::string>{"quvr0000.dat", "quvrix.dbd"}));
}

// The log is copied into the data file while no request comes, not on the
// way of a write: after an idle moment the data file alone holds every
// acknowledged write. The log file keeps its size for reuse, and the writes
// after the copy are as durable as before.
TEST_F(ServerProcess, IdleServerCopiesTheLogIntoTheDataFile) {
    auto a = StartAndOpen();
    // Far fewer log pages than SQLite's own checkpoint would wait for; the
    // last name of the last one marks its bytes in the data file.
    constexpr int kPeople = 40;
    const std::string marker = "Lastcopied";
    for (int i = 1; i <= kPeople; ++i) {
        auto p = Person(i, i == kPeople ? marker.c_str() : "Burst");
        ASSERT_EQ(a->client.Add(db::kNameFile, p), 0);
    }
    const std::string file = data.Dir() + "quvr0000.dat";
    const std::string wal = file + "-wal";
    struct stat st {};
    ASSERT_EQ(stat(wal.c_str(), &st), 0);
    ASSERT_GT(st.st_size, 0) << "the writes went to the log";
    auto inDataFile = [&] {
        std::ifstream in(file, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return bytes.find(marker) != std::string::npos;
    };
    // Waits without sending anything, as a request would keep the server
    // busy; a copy that never comes ends the wait after 20 s.
    bool copied = false;
    for (int tries = 0; tries < 10000 && !copied; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        copied = inDataFile();
    }
    ASSERT_TRUE(copied) << "the idle server left the last write in the log only";
    // The server answers one thing at a time: this reply comes after the copy
    // that has begun is done.
    uint16_t count = 0;
    ASSERT_EQ(a->client.St(db::kReqGetNbrClients, "", "", &count, sizeof count), 0);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
    a.reset();
    ASSERT_EQ(unlink(wal.c_str()), 0);

    auto b = StartAndOpen();
    db::NameFile r{};
    for (int32_t nbr = 1; nbr <= kPeople; ++nbr) {
        ASSERT_EQ(b->client.ByKey(db::kNameFile, db::kKeyNumber, r, &nbr, 4), 0) << "person " << nbr;
        EXPECT_STREQ(r.szlName, nbr == kPeople ? marker.c_str() : "Burst");
    }
    // A write after the copy starts the log over; a kill -9 keeps it too.
    auto last = Person(kPeople + 1, "After");
    ASSERT_EQ(b->client.Add(db::kNameFile, last), 0);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
    b.reset();

    auto c = StartAndOpen();
    int32_t nbr = kPeople + 1;
    ASSERT_EQ(c->client.ByKey(db::kNameFile, db::kKeyNumber, r, &nbr, 4), 0);
    EXPECT_STREQ(r.szlName, "After");
    nbr = kPeople;
    ASSERT_EQ(c->client.ByKey(db::kNameFile, db::kKeyNumber, r, &nbr, 4), 0);
    EXPECT_STREQ(r.szlName, marker.c_str());
}

TEST_F(ServerProcess, TerminationClosesTheDatabaseInOrder) {
    auto a = StartAndOpen();
    auto p = Person(8, "Term");
    ASSERT_EQ(a->client.Add(db::kNameFile, p), 0);
    ASSERT_TRUE(data.Files().count("quvr0000.dat-wal")) << "the write went to the log";
    kill(pid, SIGTERM);
    EXPECT_EQ(Wait(), 0);
    EXPECT_EQ(data.Files(), (std::set<std::string>{"quvr0000.dat", "quvrix.dbd"}));
}

TEST_F(ServerProcess, StaysWhileAClientHoldsTheStartLock) {
    auto a = StartAndOpen();
    ASSERT_EQ(flock(lockFd, LOCK_EX), 0);  // a client starting up
    a->Hangup();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_TRUE(Running()) << "exited under a client's start lock";
    Link b(sock);
    ASSERT_TRUE(b.connected());
    ASSERT_EQ(b.client.Open(data.Dir()), 0);
    ASSERT_EQ(flock(lockFd, LOCK_UN), 0);
    b.Hangup();
    EXPECT_EQ(Wait(), 0);
}

TEST_F(ServerProcess, RefusesAPeerOfAnotherUser) {
    if (getuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    auto a = StartAndOpen();
    // Open the socket file to everyone, so only the peer check stands.
    ASSERT_EQ(chmod(run.Dir().c_str(), 0755), 0);
    ASSERT_EQ(chmod(sock.c_str(), 0666), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(10);
        Link other(sock);
        if (!other.connected()) _exit(11);
        Reply r = other.client.Raw(BuildRequest(db::kReqAttach, "", "", nullptr, 0, nullptr, 0));
        _exit(r.result == -1 ? 0 : 12);  // no reply: the connection was closed
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    uint16_t count = 0;
    ASSERT_EQ(a->client.St(db::kReqGetNbrClients, "", "", &count, sizeof count), 0);
    EXPECT_EQ(count, 1);
}

TEST_F(ServerProcess, BadAndAbandonedRequestsDoNotStopTheServer) {
    auto a = StartAndOpen();
    {
        Link b(sock);
        ASSERT_EQ(b.client.Open(data.Dir()), 0);
        // A request sent, then the client is gone before the reply.
        auto p = Person(3, "Dying");
        auto m = BuildRequest(db::kReqRecordAdd, db::kNameFile, "", &p, sizeof p, nullptr, 0);
        ASSERT_EQ(db::WireSend(b.fd(), m.data(), m.size(), nullptr, 0), 0);
    }
    std::vector<uint8_t> huge(db::kWireMaxRequest + 100, 0);
    EXPECT_EQ(db::ResultStatus(a->client.Raw(huge).result), db::kStatusBadRequest);
    EXPECT_EQ(db::ResultStatus(a->client.Raw({1, 2, 3}).result), db::kStatusBadRequest);

    db::NameFile r{};
    int32_t nbr = 3;
    ASSERT_EQ(a->client.ByKey(db::kNameFile, db::kKeyNumber, r, &nbr, 4), 0);
    EXPECT_STREQ(r.szlName, "Dying") << "the write of the vanished client was done";
    uint16_t count = 0;
    ASSERT_EQ(a->client.St(db::kReqGetNbrClients, "", "", &count, sizeof count), 0);
    EXPECT_EQ(count, 1) << "the vanished client counts as closed";
}

}  // namespace
