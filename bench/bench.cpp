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
// The library figures are means over all their requests, slow ones
// included. The bare round trip is measured in slices beside them; the ratio
// is to the median of all bare slices of the run, and the bare slices beside
// each figure are shown too, so a change of load during the run is seen.
//
// Usage: quvrix_bench [--people N]   (default 100000)
// The server is $ZUMHOST, else the one built with this program.
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "db/records.h"
#include "db/wire.h"
#include "echo_peer.h"
#include "zumlink/zumlink.h"

namespace {

namespace fs = std::filesystem;
using bench::Clock;
using bench::EchoPeer;
using bench::kReplyBytes;
using bench::kRequestBytes;
using bench::Median;
using bench::Micros;

// Requests per slice, and bare round trips in the slice beside each.
constexpr int kSlice = 2000;
constexpr int kBareSlice = 2000;

// Other work on the processors shows in every figure. OtherRunnable samples
// how many other tasks are runnable (this one not counted), on average over
// half a second; the load average lags by a minute, so it only describes.
double LoadAverage() {
    double load = -1;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1) load = -1;
        std::fclose(f);
    }
    return load;
}

double OtherRunnable() {
    int sum = 0, samples = 0;
    for (int i = 0; i < 50; ++i) {
        if (FILE* f = std::fopen("/proc/loadavg", "r")) {
            double a, b, c;
            int running = 0, total = 0;
            if (std::fscanf(f, "%lf %lf %lf %d/%d", &a, &b, &c, &running, &total) == 5) {
                sum += running - 1;
                ++samples;
            }
            std::fclose(f);
        }
        usleep(10000);
    }
    return samples > 0 ? static_cast<double>(sum) / samples : 0;
}

// One library figure: its requests and their time, and the bare round
// trips measured beside them.
struct Figure {
    double micros = 0;
    long requests = 0;
    std::vector<double> bare;
    void Add(double spent, long n, double b) {
        micros += spent;
        requests += n;
        bare.push_back(b);
    }
    double Mean() const { return requests > 0 ? micros / requests : 0; }
};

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
    const double loadBefore = LoadAverage();
    const double busyBefore = OtherRunnable();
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

    auto echoPeer = std::make_unique<EchoPeer>();
    EchoPeer& echo = *echoPeer;
    if (!echo.ok() || echo.Slice(kBareSlice * 5) <= 0) {  // also warms up
        std::fprintf(stderr, "quvrix_bench: the echo round trip failed\n");
        return 1;
    }
    std::vector<double> allBare;
    auto bareSlice = [&] {
        double b = echo.Slice(kBareSlice);
        allBare.push_back(b);
        if (b <= 0) {
            std::fprintf(stderr, "quvrix_bench: the echo round trip failed\n");
            std::exit(1);
        }
        return b;
    };

    HDB h = 0;
    if (int32_t r = DbOpen(nullptr, dir.c_str(), db::kSchemaFile, &h); r != 0) return Fail("DbOpen", r);

    // The import: each request is timed on its own too, to show where the
    // time of an add goes.
    std::mt19937 rng(12345);
    Figure add, addPerson, part[3];
    std::vector<double> single;  // every add request on its own, in microseconds
    single.reserve(3 * static_cast<size_t>(people));
    double addTotal = 0;
    const int personsPerSlice = std::max(1, kSlice / 3);
    for (int first = 0; first < people; first += personsPerSlice) {
        const int last = std::min(people, first + personsPerSlice);
        const double b = bareSlice();
        Clock::duration spent[3] = {};
        for (int i = first; i < last; ++i) {
            db::NameFile p = MakePerson(db::kFirstPersonNumber + i, rng);
            db::Address a = MakeAddress(i);
            auto ta = Clock::now();
            if (int32_t r = XDbRecordAdd(h, db::kNameFile, &p, db::kNameFileSize); r != 0)
                return Fail("add person", r);
            auto tb = Clock::now();
            if (int32_t r = XDbRecordAdd(h, db::kAddress, &a, db::kAddressSize); r != 0)
                return Fail("add address", r);
            auto tc = Clock::now();
            if (int32_t r = DbSetAdd(h, db::kNameFile, db::kAddress); r != 0)
                return Fail("connect address", r);
            auto td = Clock::now();
            single.push_back(Micros(tb - ta));
            single.push_back(Micros(tc - tb));
            single.push_back(Micros(td - tc));
            spent[0] += tb - ta;
            spent[1] += tc - tb;
            spent[2] += td - tc;
        }
        const int n = last - first;
        const double all = Micros(spent[0] + spent[1] + spent[2]);
        addTotal += all;
        add.Add(all, 3L * n, b);
        addPerson.Add(all, n, b);
        for (int k = 0; k < 3; ++k) part[k].Add(Micros(spent[k]), n, b);
    }

    Figure byKey;
    std::uniform_int_distribution<int32_t> pick(db::kFirstPersonNumber, db::kFirstPersonNumber + people - 1);
    for (int done = 0; done < people;) {
        const int n = std::min(kSlice, people - done);
        const double b = bareSlice();
        auto t0 = Clock::now();
        for (int i = 0; i < n; ++i) {
            db::NameFile p{};
            int32_t key = pick(rng);
            if (int32_t r =
                    XDbRecordGetByKey(h, db::kNameFile, db::kKeyNumber, &p, db::kNameFileSize, &key, 4);
                r != 0) {
                return Fail("get by key", r);
            }
            if (p.lNbr != key) return Fail("get by key (wrong person)", 0);
        }
        byKey.Add(Micros(Clock::now() - t0), n, b);
        done += n;
    }

    Figure walk;
    int walked = 0;
    int32_t r = 0;
    for (bool first = true; r == 0; first = false) {
        const double b = bareSlice();
        int n = 0;
        auto t0 = Clock::now();
        for (; n < kSlice && r == 0; ++n) {
            db::NameFile p{};
            r = first && n == 0 ? XDbRecordGetFirst(h, db::kNameFile, db::kKeyLastName, &p, db::kNameFileSize)
                                : XDbRecordGetNext(h, db::kNameFile, db::kKeyLastName, &p, db::kNameFileSize);
            if (r == 0) ++walked;
        }
        walk.Add(Micros(Clock::now() - t0), n, b);
    }
    if (r != db::kStatusEndOfKey || walked != people) return Fail("last-name walk", r);

    // A request with no storage work: the library, the transport and the
    // server's loop alone.
    Figure null;
    for (int done = 0; done < people; done += kSlice) {
        const double b = bareSlice();
        auto t0 = Clock::now();
        for (int i = 0; i < kSlice; ++i) {
            int16_t clients = 0;
            if (int32_t rc = DbGetNbrClients(h, &clients); rc != 0) return Fail("DbGetNbrClients", rc);
        }
        null.Add(Micros(Clock::now() - t0), kSlice, b);
    }

    DbClose(h);
    echoPeer.reset();
    // The server, started by the library as this process's child, leaves
    // after its last client; wait for it before removing its files.
    while (wait(nullptr) > 0) {
    }
    std::error_code ec;
    fs::remove_all(dbTemplate, ec);
    fs::remove_all(rtTemplate, ec);

    struct Row {
        const char* what;
        const Figure* figure;
        double goal;  // ratio to the bare round trip; 0: none
    } rows[] = {
        {"XDbRecordGetByKey namefile by lNbr", &byKey, 1.5},
        {"last-name walk, XDbRecordGetFirst/Next", &walk, 1.5},
        {"import add, per request", &add, 5.0},
        {"import add, per person (3 requests)", &addPerson, 0},
        {"  of which XDbRecordAdd namefile", &part[0], 0},
        {"  of which XDbRecordAdd address", &part[1], 0},
        {"  of which DbSetAdd namefile->address", &part[2], 0},
        {"DbGetNbrClients (no storage work)", &null, 0},
    };
    std::printf("QUVRIX database round trip: %d people, busy poll %d us, %ld processors\n", people,
                db::WireSpinMicros(), sysconf(_SC_NPROCESSORS_ONLN));
    const double busyAfter = OtherRunnable();
    const bool busy = busyBefore > 0.3 || busyAfter > 0.3;
    std::printf(
        "other runnable tasks before the run: %.2f, after: %.2f; load average before %.2f, after %.2f\n",
        busyBefore, busyAfter, loadBefore, LoadAverage());
    if (busy) {
        std::printf("other work was running: the bare round trip and the ratios are not representative\n");
    }
    std::printf("bare: a %zu-byte request and a %zu-byte reply to an echo process, same transport and poll\n",
                kRequestBytes, kReplyBytes);
    const double bare = Median(allBare);
    std::printf("bare round trip: %.2f us (median of %zu slices of %d)\n\n", bare, allBare.size(),
                kBareSlice);
    std::printf("%-40s %11s %8s %8s %14s\n", "", "us/request", "x bare", "goal", "bare beside us");
    bool allMet = true;
    for (const Row& row : rows) {
        const double ratio = row.figure->Mean() / bare;
        std::printf("%-40s %11.2f %8.2f", row.what, row.figure->Mean(), ratio);
        if (row.goal > 0) {
            const bool met = ratio <= row.goal;
            allMet = allMet && met;
            std::printf("  <=%.1f %-6s", row.goal, met ? "met" : "MISSED");
        } else {
            std::printf("  %-11s", "");
        }
        std::printf(" %8.2f\n", Median(row.figure->bare));
    }
    // Slow single requests (a log checkpoint, a sync) weigh on the import
    // more than the typical one; show both.
    double slow = 0, all = 0;
    for (double t : single) {
        all += t;
        if (t > 50) slow += t;
    }
    std::sort(single.begin(), single.end());
    if (!single.empty()) {
        const size_t n = single.size();
        std::printf("\nsingle add requests: median %.2f us, 99th percentile %.2f us, slowest %.0f us;\n",
                    single[n / 2], single[n * 99 / 100], single[n - 1]);
        std::printf("%.0f%% of the add time is spent in the requests slower than 50 us\n",
                    all > 0 ? 100 * slow / all : 0.0);
    }
    std::printf("\nadding %d people took %.2f s; %s\n", people, addTotal / 1e6,
                busy     ? "goals not judged on a busy machine"
                : allMet ? "every goal met"
                         : "goals missed");
    return 0;
}
