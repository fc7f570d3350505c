// quvrix_bench: the database round trip, measured in one run and printed
// side by side with ratios to the bare transport.
//
//   bare round trip   a request and a reply of the sizes a get-by-key uses,
//                     over a SOCK_SEQPACKET pair to an echo process that
//                     receives the way zumhost does (the same busy poll)
//   add               the requests of an import: XDbRecordAdd "namefile",
//                     XDbRecordAdd "address", DbSetAdd namefile->address
//   get by key        XDbRecordGetByKey "namefile" by "lNbr", random numbers
//   last-name walk    XDbRecordGetFirst/Next on "szlName" over everyone
//
// Usage: quvrix_bench [--people N]   (default 100000)
// The server is $ZUMHOST, else the one built with this program.
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "db/records.h"
#include "db/wire.h"
#include "zumlink/zumlink.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// Message sizes of a get-by-key: a 160-byte record and a 4-byte key value.
constexpr size_t kRequestBytes = sizeof(db::WireRequestHeader) + db::kBlockSize + 160 + 4;
constexpr size_t kReplyBytes = sizeof(db::WireReplyHeader) + 160 + 4;

// Runs in the echo process: answers every message with a reply-sized one.
[[noreturn]] void Echo(int fd) {
    std::vector<char> in(db::kWireMaxRequest), out(kReplyBytes, 'r');
    const int spin = db::WireSpinMicros();
    while (db::WireRecv(fd, in.data(), in.size(), spin) > 0) {
        if (db::WireSend(fd, out.data(), out.size(), nullptr, 0) != 0) break;
    }
    _exit(0);
}

// Microseconds per bare round trip over `rounds` round trips.
double BareRoundTrip(int rounds) {
    int sv[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, sv) != 0) return -1;
    pid_t child = fork();
    if (child == 0) {
        close(sv[0]);
        Echo(sv[1]);
    }
    close(sv[1]);
    std::vector<char> req(kRequestBytes, 'q'), rep(db::kWireMaxReply);
    const int spin = db::WireSpinMicros();
    auto once = [&] {
        db::WireSend(sv[0], req.data(), req.size(), nullptr, 0);
        return db::WireRecv(sv[0], rep.data(), rep.size(), spin) == static_cast<long>(kReplyBytes);
    };
    for (int i = 0; i < rounds / 10; ++i) once();  // warm up
    auto t0 = Clock::now();
    int ok = 0;
    for (int i = 0; i < rounds; ++i) ok += once();
    double per = Micros(Clock::now() - t0) / rounds;
    close(sv[0]);
    waitpid(child, nullptr, 0);
    return ok == rounds ? per : -1;
}

const char* const kLastNames[] = {"Smith",   "Johnson", "Williams", "Brown",  "Jones",  "Garcia", "Miller",
                                  "Davis",   "Wilson",  "Anderson", "Taylor", "Thomas", "Moore",  "Martin",
                                  "Jackson", "White",   "Harris",   "Clark",  "Lewis",  "Young"};

db::NameFile MakePerson(int32_t number, std::mt19937& rng) {
    db::NameFile p{};
    p.lNbr = number;
    std::snprintf(p.szlName, sizeof p.szlName, "%s%03u", kLastNames[rng() % 20],
                  static_cast<unsigned>(rng() % 500));
    std::snprintf(p.szfName, sizeof p.szfName, "First%d", number);
    std::memcpy(p.szChecks, "NYNNNNNNNNNNNNNNNNNN", 21);
    p.dAmount = number * 0.5;
    return p;
}

db::Address MakeAddress(int32_t number) {
    db::Address a{};
    std::snprintf(a.szCompanyName, sizeof a.szCompanyName, "Company %d", number);
    std::snprintf(a.szStreet1, sizeof a.szStreet1, "%d Main Street", number);
    std::strcpy(a.szCity, "Springfield");
    std::strcpy(a.szState, "IL");
    std::strcpy(a.szZip, "62701");
    std::snprintf(a.szHomePhone, sizeof a.szHomePhone, "555-%04d", number % 10000);
    return a;
}

struct Row {
    const char* what;
    double micros;
    double bare;  // the bare round trip measured right before
    double goal;  // ratio to the bare round trip; 0: none
};

int Fail(const char* what, int32_t r) {
    std::fprintf(stderr, "quvrix_bench: %s failed: status %d, extended %d\n", what, db::ResultStatus(r),
                 db::ResultExtended(r));
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    int people = 100000;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--people") == 0 && i + 1 < argc) {
            people = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: quvrix_bench [--people N]\n");
            return 2;
        }
    }
    if (people < 1) people = 1;
    if (std::getenv("ZUMHOST") == nullptr) setenv("ZUMHOST", ZUMHOST_PATH, 1);

    // A private runtime directory and database, removed at the end.
    char rtTemplate[] = "/tmp/quvrix-bench-rt-XXXXXX";
    char dbTemplate[] = "/tmp/quvrix-bench-db-XXXXXX";
    if (mkdtemp(rtTemplate) == nullptr || mkdtemp(dbTemplate) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    setenv("XDG_RUNTIME_DIR", rtTemplate, 1);
    const std::string dir = std::string(dbTemplate) + "/";
    fs::copy_file(QUVRIX_SCHEMA_PATH, dir + db::kSchemaFile);

    // The bare round trip is measured right before each library figure, so
    // each ratio compares like with like on a machine whose load may vary.
    const int bareRounds = 100000;
    auto bareNow = [&] {
        double b = BareRoundTrip(bareRounds);
        if (b <= 0) {
            std::fprintf(stderr, "quvrix_bench: the echo round trip failed\n");
            std::exit(1);
        }
        return b;
    };

    HDB h = 0;
    if (int32_t r = DbOpen(nullptr, dir.c_str(), db::kSchemaFile, &h); r != 0) return Fail("DbOpen", r);

    std::mt19937 rng(12345);
    const double bareAdd = bareNow();
    // Each request of the import is timed on its own too, to show where
    // the time of an add goes.
    Clock::duration part[3] = {};
    auto t0 = Clock::now();
    for (int i = 0; i < people; ++i) {
        db::NameFile p = MakePerson(db::kFirstPersonNumber + i, rng);
        db::Address a = MakeAddress(i);
        auto ta = Clock::now();
        if (int32_t r = XDbRecordAdd(h, db::kNameFile, &p, db::kNameFileSize); r != 0)
            return Fail("add person", r);
        auto tb = Clock::now();
        if (int32_t r = XDbRecordAdd(h, db::kAddress, &a, db::kAddressSize); r != 0)
            return Fail("add address", r);
        auto tc = Clock::now();
        if (int32_t r = DbSetAdd(h, db::kNameFile, db::kAddress); r != 0) return Fail("connect address", r);
        auto td = Clock::now();
        part[0] += tb - ta;
        part[1] += tc - tb;
        part[2] += td - tc;
    }
    const double addTotal = Micros(Clock::now() - t0);

    // A request with no storage work: the library, the transport and the
    // server's loop alone.
    const double bareNull = bareNow();
    t0 = Clock::now();
    for (int i = 0; i < people; ++i) {
        int16_t clients = 0;
        if (int32_t r = DbGetNbrClients(h, &clients); r != 0) return Fail("DbGetNbrClients", r);
    }
    const double nullRequest = Micros(Clock::now() - t0) / people;

    const int lookups = people;
    std::uniform_int_distribution<int32_t> pick(db::kFirstPersonNumber, db::kFirstPersonNumber + people - 1);
    const double bareByKey = bareNow();
    t0 = Clock::now();
    for (int i = 0; i < lookups; ++i) {
        db::NameFile p{};
        int32_t key = pick(rng);
        if (int32_t r = XDbRecordGetByKey(h, db::kNameFile, db::kKeyNumber, &p, db::kNameFileSize, &key, 4);
            r != 0) {
            return Fail("get by key", r);
        }
        if (p.lNbr != key) return Fail("get by key (wrong person)", 0);
    }
    const double byKey = Micros(Clock::now() - t0) / lookups;

    const double bareWalk = bareNow();
    t0 = Clock::now();
    int walked = 0;
    db::NameFile p{};
    int32_t r = XDbRecordGetFirst(h, db::kNameFile, db::kKeyLastName, &p, db::kNameFileSize);
    for (; r == 0; r = XDbRecordGetNext(h, db::kNameFile, db::kKeyLastName, &p, db::kNameFileSize)) ++walked;
    const double walk = Micros(Clock::now() - t0) / (walked + 1);
    if (r != db::kStatusEndOfKey || walked != people) return Fail("last-name walk", r);

    DbClose(h);
    // The server, started by the library as this process's child, leaves
    // after its last client; wait for it before removing its files.
    while (waitpid(-1, nullptr, 0) > 0) {
    }
    std::error_code ec;
    fs::remove_all(dbTemplate, ec);
    fs::remove_all(rtTemplate, ec);

    const Row rows[] = {
        {"XDbRecordGetByKey namefile by lNbr", byKey, bareByKey, 1.5},
        {"last-name walk, XDbRecordGetFirst/Next", walk, bareWalk, 1.5},
        {"import add, per request", addTotal / (3.0 * people), bareAdd, 5.0},
        {"import add, per person (3 requests)", addTotal / people, bareAdd, 0},
        {"  of which XDbRecordAdd namefile", Micros(part[0]) / people, bareAdd, 0},
        {"  of which XDbRecordAdd address", Micros(part[1]) / people, bareAdd, 0},
        {"  of which DbSetAdd namefile->address", Micros(part[2]) / people, bareAdd, 0},
        {"DbGetNbrClients (no storage work)", nullRequest, bareNull, 0},
    };
    std::printf("QUVRIX database round trip: %d people, busy poll %d us, %ld processors\n", people,
                db::WireSpinMicros(), sysconf(_SC_NPROCESSORS_ONLN));
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        // Other work on the processors shows in every figure; say how much.
        char load[64] = {};
        if (std::fgets(load, sizeof load, f) != nullptr) std::printf("load average: %s", load);
        std::fclose(f);
    }
    std::printf(
        "bare: a %zu-byte request and a %zu-byte reply to an echo process, same transport and poll\n\n",
        kRequestBytes, kReplyBytes);
    std::printf("%-40s %11s %11s %8s %8s\n", "", "us/request", "bare us", "x bare", "goal");
    bool allMet = true;
    for (const Row& row : rows) {
        double ratio = row.micros / row.bare;
        std::printf("%-40s %11.2f %11.2f %8.2f", row.what, row.micros, row.bare, ratio);
        if (row.goal > 0) {
            bool met = ratio <= row.goal;
            allMet = allMet && met;
            std::printf("  <= %.1f %s", row.goal, met ? "met" : "MISSED");
        }
        std::printf("\n");
    }
    std::printf("\nadding %d people took %.2f s; %s\n", people, addTotal / 1e6,
                allMet ? "every goal met" : "goals missed");
    return 0;
}
