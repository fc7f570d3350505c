// A fixture for the people units: a database seeded through the client
// library with people, addresses and events, the program run on it through
// WINMAIN, and readers that look at what the database holds afterwards (or
// during a run, through the program's own handle).
#pragma once

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "../shell/app_fixture.h"
#include "db/records.h"
#include "db/requests.h"
#include "resources/ids.h"
#include "shell/provision.h"
#include "zumlink/zumlink.h"

namespace peopletest {

using namespace apptest;

// A flag string with "Y" at the given categories (1 to 20), "N" elsewhere.
inline std::string Flags(std::initializer_list<int> yes = {}) {
    std::string f(20, 'N');
    for (int c : yes) f[static_cast<size_t>(c - 1)] = 'Y';
    return f;
}

// A pattern with "Y"/"N" at given categories and blanks elsewhere.
inline std::string Pattern(std::initializer_list<int> yes, std::initializer_list<int> no = {}) {
    std::string p(20, ' ');
    for (int c : yes) p[static_cast<size_t>(c - 1)] = 'Y';
    for (int c : no) p[static_cast<size_t>(c - 1)] = 'N';
    return p;
}

struct AddressSeed {
    std::string company, zip, city = "Springfield", business = "555-0100";
};

struct EventSeed {
    std::string date;  // YYMMDD
    std::string hour = "10", minute = "30", meridiem = "AM";
    std::string desc;
    std::string checks = Flags();
    double amount = 0;
    std::string comment = "";  // one chunk when not empty
};

struct PersonSeed {
    int32_t nbr;
    std::string last, first, initial;
    std::string checks = Flags();
    double amount = 0;
    std::vector<AddressSeed> addresses = {AddressSeed{}};
    std::vector<EventSeed> events = {};
    std::string comment = "";  // one chunk when not empty
};

template <size_t N>
void Put(char (&field)[N], const std::string& text) {
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

inline db::Detail MakeEvent(const EventSeed& e) {
    db::Detail d{};
    Put(d.szDate, e.date);
    Put(d.szYear, e.date.substr(0, 2));
    Put(d.szMonth, e.date.substr(2, 2));
    Put(d.szDay, e.date.substr(4, 2));
    Put(d.szHour, e.hour);
    Put(d.szMinute, e.minute);
    Put(d.szMeridiem, e.meridiem);
    Put(d.szDesc, e.desc);
    Put(d.szChecks, e.checks);
    d.dAmount = e.amount;
    return d;
}

// Makes person `nbr` current; false when not found.
inline bool Fetch(HDB h, int32_t nbr, db::NameFile* out = nullptr) {
    db::NameFile p{};
    int32_t key = nbr;
    if (XDbRecordGetByKey(h, db::kNameFile, db::kKeyNumber, &p, sizeof p, &key, sizeof key) != 0)
        return false;
    if (out) *out = p;
    return true;
}

inline std::vector<db::Address> Addresses(HDB h, int32_t nbr) {
    std::vector<db::Address> out;
    if (!Fetch(h, nbr)) return out;
    db::Address a{};
    for (int32_t r = XDbSetGetFirst(h, db::kNameFile, db::kAddress, &a, sizeof a); r == 0;
         r = XDbSetGetNext(h, db::kNameFile, db::kAddress, &a, sizeof a)) {
        out.push_back(a);
    }
    return out;
}

inline std::vector<db::Detail> Events(HDB h, int32_t nbr) {
    std::vector<db::Detail> out;
    if (!Fetch(h, nbr)) return out;
    db::Detail d{};
    for (int32_t r = XDbSetGetFirst(h, db::kNameFile, db::kDetail, &d, sizeof d); r == 0;
         r = XDbSetGetNext(h, db::kNameFile, db::kDetail, &d, sizeof d)) {
        out.push_back(d);
    }
    return out;
}

// The chunks of the current owner's comment, in set order.
inline std::vector<std::string> Chunks(HDB h, const char* owner) {
    std::vector<std::string> out;
    db::Message m{};
    for (int32_t r = XDbSetGetFirst(h, owner, db::kMessage, &m, sizeof m); r == 0;
         r = XDbSetGetNext(h, owner, db::kMessage, &m, sizeof m)) {
        out.emplace_back(m.szText);
    }
    return out;
}

// The comment of each of the person's events, in set order.
inline std::vector<std::string> EventComments(HDB h, int32_t nbr) {
    std::vector<std::string> out;
    if (!Fetch(h, nbr)) return out;
    db::Detail d{};
    for (int32_t r = XDbSetGetFirst(h, db::kNameFile, db::kDetail, &d, sizeof d); r == 0;
         r = XDbSetGetNext(h, db::kNameFile, db::kDetail, &d, sizeof d)) {
        std::string text;
        for (const auto& c : Chunks(h, db::kDetail)) text += c;
        out.push_back(text);
    }
    return out;
}

inline std::string PersonComment(HDB h, int32_t nbr) {
    if (!Fetch(h, nbr)) return "<no person>";
    std::string text;
    for (const auto& c : Chunks(h, db::kNameFile)) text += c;
    return text;
}

inline int32_t NextNumber(HDB h) {
    db::Setup s{};
    return XDbRecordGetFirst(h, db::kSetup, db::kKeyNextNumber, &s, sizeof s) == 0 ? s.lNextNbr : -1;
}

inline std::string CompanyOf(const db::Address& a) {
    return a.szCompanyName;
}

inline std::string BigText(HWND hwnd) {
    char buf[2048] = {};
    GetWindowText(hwnd, buf, sizeof buf);
    return buf;
}

// The text of control `id` of a dialog.
inline std::string Item(HWND dlg, int id) {
    char buf[1100] = {};
    GetDlgItemText(dlg, id, buf, sizeof buf);
    return buf;
}

class PeopleTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        WriteProfileString("QUV Gaxette", "Systems", "1");
        WriteProfileString("QUV Gaxette", "QUVGAX1", "Quick Start Company,/x/quick");
        ASSERT_TRUE(quv::ProvisionStartDirectory(start.string()));
        dir = root / "db";
        fs::create_directories(dir);
        fs::copy_file(QUVRIX_DATA_DIR "/quvrix.dbd", dir / "quvrix.dbd");
    }

    std::string DirArg() const { return dir.string() + "/"; }

    // Stores the people; the counter gives out `next` next.
    void Seed(const std::vector<PersonSeed>& people, int32_t next = 2000) {
        HDB h = Open();
        db::Setup setup{next};
        ASSERT_EQ(XDbRecordAdd(h, db::kSetup, &setup, sizeof setup), 0);
        for (const auto& s : people) {
            db::NameFile p{};
            p.lNbr = s.nbr;
            Put(p.szlName, s.last);
            Put(p.szfName, s.first);
            Put(p.szInitial, s.initial);
            Put(p.szChecks, s.checks);
            p.dAmount = s.amount;
            ASSERT_EQ(XDbRecordAdd(h, db::kNameFile, &p, sizeof p), 0);
            for (const auto& as : s.addresses) {
                db::Address a{};
                Put(a.szCompanyName, as.company);
                Put(a.szZip, as.zip);
                Put(a.szCity, as.city);
                Put(a.szBusPhone, as.business);
                ASSERT_EQ(XDbRecordAdd(h, db::kAddress, &a, sizeof a), 0);
                ASSERT_EQ(DbSetAdd(h, db::kNameFile, db::kAddress), 0);
            }
            if (!s.comment.empty()) {
                db::Message m{};
                m.lSeq = 1;
                Put(m.szText, s.comment);
                ASSERT_EQ(XDbRecordAdd(h, db::kMessage, &m, sizeof m), 0);
                ASSERT_EQ(DbSetAdd(h, db::kNameFile, db::kMessage), 0);
            }
            for (const auto& es : s.events) {
                db::Detail d = MakeEvent(es);
                ASSERT_EQ(XDbRecordAdd(h, db::kDetail, &d, sizeof d), 0);
                ASSERT_EQ(DbSetAdd(h, db::kNameFile, db::kDetail), 0);
                if (!es.comment.empty()) {
                    db::Message m{};
                    m.lSeq = 1;
                    Put(m.szText, es.comment);
                    ASSERT_EQ(XDbRecordAdd(h, db::kMessage, &m, sizeof m), 0);
                    ASSERT_EQ(DbSetAdd(h, db::kDetail, db::kMessage), 0);
                }
            }
        }
        ASSERT_EQ(DbClose(h), 0);
    }

    // A connection of the test's own to the database (a second program).
    HDB Open() const {
        HDB h = 0;
        EXPECT_EQ(DbOpen(nullptr, DirArg().c_str(), "quvrix.dbd", &h), 0);
        return h;
    }

    // Runs the program on the database with the steps.
    void RunOn(std::vector<std::function<void()>> steps) { Run(dir.string(), std::move(steps)); }

    // The people list line whose text starts with `prefix`; -1 if none.
    static int32_t LineOf(const std::string& prefix) {
        const auto lines = Lines(quv::S.hWndLB);
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].rfind(prefix, 0) == 0) return static_cast<int32_t>(i);
        }
        return -1;
    }
    static void SelectPerson(const std::string& prefix) {
        const int32_t line = LineOf(prefix);
        ASSERT_GE(line, 0) << prefix;
        win::input::SelectLine(quv::S.hWndLB, line);
    }

    // The database error boxes shown, as "unit line".
    static std::vector<std::string> DbErrors() {
        std::vector<std::string> out;
        for (const auto& b : win::headless::MessageBoxes()) {
            if (b.caption != "Database Error") continue;
            const auto unit = b.text.find("Source File Name:");
            const auto line = b.text.find("Line Number:");
            auto value = [&](size_t at) {
                size_t from = b.text.find_first_not_of(' ', b.text.find(':', at) + 1);
                return b.text.substr(from, b.text.find('\n', from) - from);
            };
            out.push_back(value(unit) + " " + value(line));
        }
        return out;
    }

    fs::path dir;
};

}  // namespace peopletest
