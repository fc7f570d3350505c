// people_bench: building the people list of a large database, against the
// bare request cost.
//
// The database is filled through the client library (a person and one
// address each); the program then runs through WINMAIN with the headless
// driver, and LOADLISTBOX rebuilds the main window's people list several
// times. Each build reads every person and its first address: two requests
// per person, so the floor is twice the bare round trip per person. The
// bare round trip is measured in slices before and after each build (the
// machine may be shared), and the medians are shown side by side, with the
// same two requests per person made alone to show what the list adds.
//
// Usage: people_bench [--people N] [--builds K]   (default 100000 and 5)
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/echo_peer.h"
#include "db/records.h"
#include "db/requests.h"
#include "people/people.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "win/headless.h"
#include "win/input.h"
#include "win/profile.h"
#include "win/user.h"
#include "zumlink/zumlink.h"

namespace {

namespace fs = std::filesystem;
using bench::Clock;

constexpr int kBareSlice = 4000;

int Fail(const char* what, int32_t r) {
    std::fprintf(stderr, "people_bench: %s failed: status %d, extended %d\n", what, db::ResultStatus(r),
                 db::ResultExtended(r));
    return 1;
}

// Fills the database through the library: person numbers from 1000, last
// names spread over 10,000 values, one address each.
int Fill(const std::string& dir, int people) {
    HDB h = 0;
    if (int32_t r = DbOpen(nullptr, dir.c_str(), db::kSchemaFile, &h); r != 0) return Fail("DbOpen", r);
    db::Setup setup{db::kFirstPersonNumber + people};
    if (int32_t r = XDbRecordAdd(h, db::kSetup, &setup, db::kSetupSize); r != 0) return Fail("add setup", r);
    for (int i = 0; i < people; ++i) {
        db::NameFile p{};
        p.lNbr = db::kFirstPersonNumber + i;
        std::snprintf(p.szlName, sizeof p.szlName, "Name%04u", static_cast<unsigned>((i * 7919u) % 10000u));
        std::snprintf(p.szfName, sizeof p.szfName, "First%d", i);
        std::memcpy(p.szChecks, "NYNNNNNNNNNNNNNNNNNN", 21);
        p.dAmount = 1;
        db::Address a{};
        std::snprintf(a.szCompanyName, sizeof a.szCompanyName, "Company %d", i);
        std::strcpy(a.szZip, "62701");
        if (int32_t r = XDbRecordAdd(h, db::kNameFile, &p, db::kNameFileSize); r != 0)
            return Fail("add person", r);
        if (int32_t r = XDbRecordAdd(h, db::kAddress, &a, db::kAddressSize); r != 0)
            return Fail("add address", r);
        if (int32_t r = DbSetAdd(h, db::kNameFile, db::kAddress); r != 0) return Fail("connect address", r);
    }
    DbClose(h);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int people = 100000, builds = 5;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--people") == 0 && i + 1 < argc) {
            people = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--builds") == 0 && i + 1 < argc) {
            builds = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: people_bench [--people N] [--builds K]\n");
            return 2;
        }
    }
    people = std::max(people, 1);
    builds = std::max(builds, 1);
    if (std::getenv("ZUMHOST") == nullptr) setenv("ZUMHOST", ZUMHOST_PATH, 1);

    char rootTemplate[] = "/tmp/people-bench-XXXXXX";
    if (mkdtemp(rootTemplate) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path root = rootTemplate;
    fs::create_directories(root / "run");
    fs::create_directories(root / "start");
    fs::create_directories(root / "db");
    setenv("XDG_RUNTIME_DIR", (root / "run").c_str(), 1);
    setenv("QUV_WININI", (root / "win.ini").c_str(), 1);
    setenv("QUVRIX_DATA", QUVRIX_DATA_DIR, 1);
    fs::copy_file(QUVRIX_SCHEMA_PATH, root / "db" / db::kSchemaFile);
    fs::copy_file(QUVRIX_SCHEMA_PATH, root / "start" / db::kSchemaFile);
    fs::current_path(root / "start");
    const std::string dir = (root / "db").string() + "/";

    bench::EchoPeer echo;
    if (!echo.ok() || echo.Slice(kBareSlice) <= 0) {
        std::fprintf(stderr, "people_bench: the echo round trip failed\n");
        return 1;
    }
    std::printf("filling %d people...\n", people);
    std::fflush(stdout);
    if (int rc = Fill(dir, people); rc != 0) return rc;

    // Not a first start: a catalogue exists, so no quick-start prompt.
    WriteProfileString("QUV Gaxette", "Systems", "1");
    WriteProfileString("QUV Gaxette", "QUVGAX1", ("Bench," + dir).c_str());

    win::headless::Install();
    win::headless::SetFailureHandler([](const std::string& message) {
        std::fprintf(stderr, "people_bench: %s\n", message.c_str());
        std::exit(1);
    });
    win::headless::ScriptAnyMessageBox([](const win::headless::MessageBoxRecord& box) {
        std::fprintf(stderr, "people_bench: message box %s: %s\n", box.caption.c_str(), box.text.c_str());
        return IDOK;
    });
    win::headless::ScriptDialog("ABOUT", [](HWND dlg) { win::input::Click(GetDlgItem(dlg, 100)); });

    std::vector<double> perPerson, bare, ratio, total, requests;
    int32_t shown = 0;
    bool ok = true;
    win::headless::AddMainLoopStep([&] {
        for (int k = 0; k < builds; ++k) {
            const double before = echo.Slice(kBareSlice);
            const auto t0 = Clock::now();
            ok = ok && quv::LOADLISTBOX(quv::S.hWndLB) == 1;
            const double us = bench::Micros(Clock::now() - t0);
            const double after = echo.Slice(kBareSlice);
            const double b = (before + after) / 2;
            shown = static_cast<int32_t>(SendMessage(quv::S.hWndLB, LB_GETCOUNT, 0, 0));
            total.push_back(us / 1000);
            perPerson.push_back(us / people);
            bare.push_back(b);
            ratio.push_back(us / (2.0 * people * b));

            // The same two requests per person with no list: what the
            // library and server cost, apart from the list and the subset test.
            const auto r0 = Clock::now();
            db::NameFile p{};
            db::Address a{};
            for (int32_t r =
                     XDbRecordGetFirst(quv::S.hDb, db::kNameFile, db::kKeyLastName, &p, db::kNameFileSize);
                 r == 0;
                 r = XDbRecordGetNext(quv::S.hDb, db::kNameFile, db::kKeyLastName, &p, db::kNameFileSize)) {
                XDbSetGetFirst(quv::S.hDb, db::kNameFile, db::kAddress, &a, db::kAddressSize);
            }
            requests.push_back(bench::Micros(Clock::now() - r0) / people);
        }
    });
    win::headless::AddMainLoopStep([] { win::input::ChooseMenuItem(quv::S.hWndTOP, 114); });
    quv::WINMAIN(reinterpret_cast<HINSTANCE>(1), nullptr, dir.c_str(), SW_SHOWNORMAL);

    std::error_code ec;
    fs::current_path("/");
    fs::remove_all(root, ec);
    if (!ok || shown != people) {
        std::fprintf(stderr, "people_bench: the list shows %d of %d people\n", shown, people);
        return 1;
    }
    std::printf("people list of %d people, %d builds (medians)\n", people, builds);
    std::printf("  build                   %10.1f ms\n", bench::Median(total));
    std::printf("  per person              %10.2f us  (two requests: person, first address)\n",
                bench::Median(perPerson));
    std::printf("  requests alone          %10.2f us per person (the same walk, no list)\n",
                bench::Median(requests));
    std::printf("  bare round trip         %10.2f us\n", bench::Median(bare));
    std::printf("  floor, 2 x bare         %10.2f us per person\n", 2 * bench::Median(bare));
    std::printf("  build / floor           %10.2f\n", bench::Median(ratio));
    return 0;
}
