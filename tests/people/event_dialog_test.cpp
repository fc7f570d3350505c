// The event dialog: the present date and time on a 12-hour clock, stepping
// with the two bars, date and time fields checked and padded, the running
// amounts, copy and paste, the dialling description, and events that
// cannot be read.
#include <cstdio>

#include "people/people.h"
#include "people_fixture.h"

using namespace peopletest;
using win::input::Click;
using win::input::Retype;

namespace {

HWND Ctl(HWND dlg, int id) {
    return GetDlgItem(dlg, id);
}

// The date and time fields as "MM/DD/YY HH:MM AP".
std::string Clock(HWND dlg) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s/%s/%s %s:%s %s", Item(dlg, 503).c_str(), Item(dlg, 504).c_str(),
                  Item(dlg, 505).c_str(), Item(dlg, 506).c_str(), Item(dlg, 507).c_str(),
                  Item(dlg, 508).c_str());
    return buf;
}

TEST(EventClock, TwelveHourClockAndTwoDigitFields) {
    struct Case {
        int year, month, day, hour, minute;
        const char* shown;
    };
    // Hour 0 shows 12 AM, 12 shows 12 PM and 13 shows 01 PM. The year keeps its last two digits,
    // so 2000 shows 00.
    const Case cases[] = {
        {1991, 3, 15, 0, 30, "03/15/91 12:30 AM"},  {1991, 3, 15, 12, 5, "03/15/91 12:05 PM"},
        {1991, 3, 15, 13, 45, "03/15/91 01:45 PM"}, {1991, 3, 15, 11, 59, "03/15/91 11:59 AM"},
        {2003, 1, 2, 23, 0, "01/02/03 11:00 PM"},   {2000, 12, 31, 1, 1, "12/31/00 01:01 AM"},
    };
    for (const auto& c : cases) {
        // Only the fields FillEventClock reads are set; the rest stay zero.
        std::tm t{};
        t.tm_year = c.year - 1900;
        t.tm_mon = c.month - 1;
        t.tm_mday = c.day;
        t.tm_hour = c.hour;
        t.tm_min = c.minute;
        db::Detail d{};
        quv::FillEventClock(t, d);
        char shown[32];
        std::snprintf(shown, sizeof shown, "%s/%s/%s %s:%s %s", d.szMonth, d.szDay, d.szYear, d.szHour,
                      d.szMinute, d.szMeridiem);
        EXPECT_STREQ(shown, c.shown);
    }
}

TEST_F(PeopleTest, BarsStepTheFieldLastEntered) {
    struct Case {
        const char* start;  // "MM/DD/YY HH:MM AP"
        int field;
        bool up;
        const char* expected;
    };
    // Day steps follow the month's length, with 92 leap and 91 not. Months wrap 12 and 1, years 99
    // and 00, and minutes 59 and 00. Hour 11 AM up gives 12 PM, 12 PM down gives 11 AM, and 01 AM
    // down gives 12 AM. The AM/PM field toggles whatever its case.
    const std::vector<Case> cases = {
        {"03/01/91 10:30 AM", 504, false, "03/31/91 10:30 AM"},
        {"04/01/91 10:30 AM", 504, false, "04/30/91 10:30 AM"},
        {"02/01/92 10:30 AM", 504, false, "02/29/92 10:30 AM"},
        {"02/01/91 10:30 AM", 504, false, "02/28/91 10:30 AM"},
        {"02/28/91 10:30 AM", 504, true, "02/01/91 10:30 AM"},
        {"02/28/92 10:30 AM", 504, true, "02/29/92 10:30 AM"},
        {"04/30/91 10:30 AM", 504, true, "04/01/91 10:30 AM"},
        {"01/31/91 10:30 AM", 504, true, "01/01/91 10:30 AM"},
        {"12/15/91 10:30 AM", 503, true, "01/15/91 10:30 AM"},
        {"01/15/91 10:30 AM", 503, false, "12/15/91 10:30 AM"},
        {"01/15/99 10:30 AM", 505, true, "01/15/00 10:30 AM"},
        {"01/15/00 10:30 AM", 505, false, "01/15/99 10:30 AM"},
        {"01/15/91 11:30 AM", 506, true, "01/15/91 12:30 PM"},
        {"01/15/91 12:30 PM", 506, false, "01/15/91 11:30 AM"},
        {"01/15/91 12:30 PM", 506, true, "01/15/91 01:30 PM"},
        {"01/15/91 01:30 AM", 506, false, "01/15/91 12:30 AM"},
        {"01/15/91 10:59 AM", 507, true, "01/15/91 10:00 AM"},
        {"01/15/91 10:00 AM", 507, false, "01/15/91 10:59 AM"},
        {"01/15/91 10:30 am", 508, true, "01/15/91 10:30 PM"},
        {"01/15/91 10:30 PM", 508, false, "01/15/91 10:30 AM"},
        {"01/15/91 xx:30 AM", 506, true, "01/15/91 01:30 AM"},  // not a number reads as 0
    };
    Seed({{1000, "Able", "Ann", "A"}});
    std::vector<std::string> seen;
    DWORD selection = 0;
    win::headless::ScriptDialog("EVENTBOX", [&](HWND dlg) {
        for (const auto& c : cases) {
            const std::string s = c.start;
            const std::pair<int, std::string> fields[] = {{503, s.substr(0, 2)},  {504, s.substr(3, 2)},
                                                          {505, s.substr(6, 2)},  {506, s.substr(9, 2)},
                                                          {507, s.substr(12, 2)}, {508, s.substr(15, 2)}};
            // All six fields are retyped for each case, so nothing from the previous step carries
            // over.
            for (const auto& [id, text] : fields) Retype(Ctl(dlg, id), text);
            // Focusing the field makes it the one the bar steps.
            win::input::Focus(Ctl(dlg, c.field));
            // Bar 509 steps the date fields 503 to 505, and bar 510 steps the time fields 506 to
            // 508.
            const int bar = c.field <= 505 ? 509 : 510;
            win::input::Scroll(Ctl(dlg, bar), c.up ? SB_LINEUP : SB_LINEDOWN);
            win::input::Scroll(Ctl(dlg, bar == 509 ? 510 : 509), SB_PAGEUP);  // only line steps act
            seen.push_back(Clock(dlg));
            // Only the selection after the last case is kept for the check below.
            selection = static_cast<DWORD>(SendDlgItemMessage(dlg, c.field, EM_GETSEL, 0, 0));
        }
        Click(Ctl(dlg, 502));
    });
    RunOn({[&] {
        SelectPerson("Able");
        SendMessage(quv::S.hWndTOP, WM_COMMAND, quv::IDM_ADDEVENT, 0);
    }});
    ASSERT_EQ(seen.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(seen[i], cases[i].expected) << cases[i].start;
    // EM_GETSEL packs the start in the low word and the end in the high word. The last stepped
    // field must end with characters 1 to 2 selected.
    EXPECT_EQ(selection, static_cast<DWORD>(MAKELONG(1, 2)));
}

TEST_F(PeopleTest, DateAndTimeFieldsAreCheckedAndPadded) {
    Seed({{1000, "Able", "Ann", "A"}});
    struct Bad {
        int id;
        const char* text;
        const char* name;
    };
    const std::vector<Bad> bad = {
        {503, "", "Month"}, {504, "x", "Day"}, {505, "", "Year"}, {506, "1a", "Hour"}, {507, " ", "Minute"},
    };
    std::vector<std::string> messages;
    bool stayedOpen = true;
    win::headless::ScriptDialog("EVENTBOX", [&](HWND dlg) {
        const std::pair<int, const char*> good[] = {{503, "5"}, {504, "3"}, {505, "1"},
                                                    {506, "7"}, {507, "9"}, {508, "PM"}};
        Retype(Ctl(dlg, 511), "Padded");
        for (const auto& b : bad) {
            for (const auto& [id, text] : good) Retype(Ctl(dlg, id), text);
            Retype(Ctl(dlg, b.id), b.text);
            // Counting the message boxes before the click shows whether this OK raised a new one.
            const size_t before = win::headless::MessageBoxes().size();
            Click(Ctl(dlg, 501));
            stayedOpen = stayedOpen && IsWindow(dlg);
            const auto& boxes = win::headless::MessageBoxes();
            // Each message must name the bad field, e.g. "Hour" for "1a".
            messages.push_back(boxes.size() > before ? boxes.back().text : "<no message>");
        }
        // The single digits are then accepted and padded. Month 5, day 3 and year 1 store the date
        // "010503", and hour 7 stores "07".
        for (const auto& [id, text] : good) Retype(Ctl(dlg, id), text);
        Click(Ctl(dlg, 501));
    });
    std::vector<std::string> lines;
    RunOn({[&] {
        SelectPerson("Able");
        SendMessage(quv::S.hWndTOP, WM_COMMAND, quv::IDM_ADDEVENT, 0);
        lines = Lines(quv::S.hWndLB1);
    }});
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(messages.size(), bad.size());
    for (size_t i = 0; i < bad.size(); ++i)
        EXPECT_NE(messages[i].find(bad[i].name), std::string::npos) << messages[i];
    EXPECT_EQ(lines, (std::vector<std::string>{"05/03/01 07:09 PM - Padded"}));
    HDB h = Open();
    const auto events = Events(h, 1000);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_STREQ(events[0].szDate, "010503");
    EXPECT_STREQ(events[0].szHour, "07");
    DbClose(h);
}

// Changing an event's amount from 10 to 25 adds 15 to the person, the event
// list total and the people total, once, even when the first OK failed.
TEST_F(PeopleTest, AmountDifferenceIsCountedOnceAfterAFailedSave) {
    // Ann starts at 100 with one event of 10, and Cy has 30, so the people total starts at 130.
    Seed({{1000, "Able", "Ann", "A", Flags(), 100, {{}}, {{"910315", "10", "30", "AM", "Ev", Flags(), 10}}},
          {1001, "Cole", "Cy", "C", Flags(), 30}});
    win::headless::ScriptDialog("EVENTBOX", [&](HWND dlg) {
        Retype(Ctl(dlg, 540), "25");
        // The person's update fails once: its number collides with Cole's.
        quv::S.namefile.lNbr = 1001;
        Click(Ctl(dlg, 501));
        EXPECT_TRUE(IsWindow(dlg));
        quv::S.namefile.lNbr = 1000;
        // The second OK succeeds. The difference, 25 - 10 = 15, is applied once, giving 115 for
        // the person, 25 for the event list and 145 for people.
        Click(Ctl(dlg, 501));
    });
    double person = 0, events = 0, people = 0;
    RunOn({[&] {
        SelectPerson("Able");
        win::input::DoubleClickLine(quv::S.hWndLB1, 0);
        person = quv::S.dPerson;
        events = quv::S.dEvents;
        people = quv::S.dPeople;
    }});
    // Only the one failed person update is logged.
    EXPECT_EQ(DbErrors(), (std::vector<std::string>{"quvevent 625"}));
    EXPECT_EQ(person, 115);
    EXPECT_EQ(events, 25);
    EXPECT_EQ(people, 145);
    HDB h = Open();
    db::NameFile p{};
    ASSERT_TRUE(Fetch(h, 1000, &p));
    EXPECT_EQ(double{p.dAmount}, 115);
    const auto ev = Events(h, 1000);
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(double{ev[0].dAmount}, 25);
    DbClose(h);
}

TEST_F(PeopleTest, CopiedEventIsPastedForAnotherPerson) {
    // Xavier's event carries the flags from Flags({3, 20}), an amount of 7.5 and two comment
    // lines. Yates starts with an amount of 1.
    Seed({{1000,
           "Xavier",
           "X",
           "",
           Flags(),
           0,
           {{}},
           {{"910315", "02", "15", "PM", "Source", Flags({3, 20}), 7.5, "event notes\r\nline two"}}},
          {1001, "Yates", "Y", "", Flags(), 1}});
    // One script serves both dialogs. The first copies from Xavier's event and cancels; the second
    // pastes into Yates's new event and saves.
    bool copying = true;
    std::string comments;
    win::headless::ScriptDialog("EVENTBOX", [&](HWND dlg) {
        if (copying) {
            comments = Item(dlg, 512);
            // The description typed here is not what gets pasted: the pasted event keeps "Source".
            Retype(Ctl(dlg, 511), "typed, not copied");
            // System menu item 570 copies and 571 pastes.
            EXPECT_TRUE(win::input::ChooseSystemMenuItem(dlg, 570));
            Click(Ctl(dlg, 502));
        } else {
            EXPECT_TRUE(win::input::ChooseSystemMenuItem(dlg, 571));
            Click(Ctl(dlg, 501));
        }
    });
    std::vector<std::string> lines;
    RunOn({[&] {
        SelectPerson("Xavier");
        win::input::DoubleClickLine(quv::S.hWndLB1, 0);
        copying = false;
        SelectPerson("Yates");
        SendMessage(quv::S.hWndTOP, WM_COMMAND, quv::IDM_ADDEVENT, 0);
        lines = Lines(quv::S.hWndLB1);
    }});
    EXPECT_EQ(comments, "event notes\r\nline two");
    EXPECT_EQ(lines, (std::vector<std::string>{"03/15/91 02:15 PM - Source"}));
    HDB h = Open();
    const auto ev = Events(h, 1001);
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_STREQ(ev[0].szDate, "910315");
    EXPECT_STREQ(ev[0].szChecks, Flags({3, 20}).c_str());
    EXPECT_EQ(double{ev[0].dAmount}, 7.5);
    EXPECT_EQ(EventComments(h, 1001), (std::vector<std::string>{"event notes\r\nline two"}));
    db::NameFile y{};
    ASSERT_TRUE(Fetch(h, 1001, &y));
    // Yates's amount rises from 1 to 8.5 by the pasted 7.5.
    EXPECT_EQ(double{y.dAmount}, 8.5);
    DbClose(h);
}

TEST_F(PeopleTest, DialledCallIsDescribedByKindAndNumber) {
    Seed({{1000, "Able", "Ann", "A", Flags(), 0, {{"Acme", "02110", "Boston", "555-0199"}}}});
    std::string desc;
    win::headless::ScriptDialog("EVENTBOX", [&](HWND dlg) {
        desc = Item(dlg, 511);
        Click(Ctl(dlg, 502));
    });
    RunOn({[&] {
        SelectPerson("Able");
        std::snprintf(quv::S.quvPrBusiness, sizeof quv::S.quvPrBusiness, "Business call");
        quv::S.address = db::Address{};  // the dialled person's first address is read again
        // With gBusiness at 1, the new event's description is the quvPrBusiness text joined by " -
        // " to the address's phone number.
        quv::S.gBusiness = 1;
        SendMessage(quv::S.hWndTOP, WM_COMMAND, quv::IDM_ADDEVENT, 0);
        quv::S.gBusiness = 0;
    }});
    EXPECT_EQ(desc, "Business call - 555-0199");
}

// An event whose line matches no stored event is not saved over: the
// dialog reports the failed read and closes.
TEST_F(PeopleTest, EventThatCannotBeReadIsNotSavedOver) {
    struct Case {
        int32_t person;
        const char* who;
        const char* error;
    };
    const std::vector<Case> cases = {
        {1000, "Able", "quvevent 147"},  // the walk ends without a match
        {1001, "Cole", "quvevent 123"},  // no event at all
    };
    Seed({{1000, "Able", "Ann", "A", Flags(), 0, {{}}, {{"910315", "10", "30", "AM", "Ev", Flags(), 10}}},
          {1001, "Cole", "Cy", "C"}});
    win::headless::ScriptDialog("EVENTBOX", [&](HWND dlg) {
        Retype(Ctl(dlg, 511), "Overwritten");
        Click(Ctl(dlg, 501));
    });
    RunOn({[&] {
        for (const auto& c : cases) {
            SelectPerson(c.who);
            // A line for an event that was never stored is put at the top and selected, so the
            // update has nothing to match.
            SendMessage(quv::S.hWndLB1, LB_INSERTSTRING, 0,
                        reinterpret_cast<LPARAM>("01/01/90 01:00 AM - Gone"));
            SendMessage(quv::S.hWndLB1, LB_SETCURSEL, 0, 0);
            SendMessage(quv::S.hWndTOP, WM_COMMAND, quv::IDM_UPDEVENT, 0);
        }
    }});
    // There is one error per person, in order, and neither person's stored events change.
    EXPECT_EQ(DbErrors(), (std::vector<std::string>{cases[0].error, cases[1].error}));
    HDB h = Open();
    const auto ev = Events(h, 1000);
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_STREQ(ev[0].szDesc, "Ev");
    EXPECT_TRUE(Events(h, 1001).empty());
    DbClose(h);
}

TEST_F(PeopleTest, UpdatedEventMovesToItsDateInTheSet) {
    Seed({{1000,
           "Able",
           "Ann",
           "A",
           Flags(),
           0,
           {{}},
           {{"910102", "10", "30", "AM", "Jan"},
            {"910315", "10", "30", "AM", "Mar"},
            {"911120", "10", "30", "AM", "Nov"}}}});
    win::headless::ScriptDialog("EVENTBOX", [&](HWND dlg) {
        EXPECT_EQ(Item(dlg, 511), "Jan");
        // Jan's date becomes 12/31, later than Nov.
        Retype(Ctl(dlg, 503), "12");
        Retype(Ctl(dlg, 504), "31");
        Click(Ctl(dlg, 501));
    });
    std::vector<std::string> lines;
    RunOn({[&] {
        SelectPerson("Able");
        win::input::DoubleClickLine(quv::S.hWndLB1, 2);  // the oldest, at the bottom
        lines = Lines(quv::S.hWndLB1);
    }});
    // The line keeps its place until the list is filled again.
    EXPECT_EQ(lines, (std::vector<std::string>{"11/20/91 10:30 AM - Nov", "03/15/91 10:30 AM - Mar",
                                               "12/31/91 10:30 AM - Jan"}));
    HDB h = Open();
    std::vector<std::string> order;
    for (const auto& e : Events(h, 1000)) order.push_back(e.szDate);
    // Stored as 911231, the event now sorts after 911120 in the set.
    EXPECT_EQ(order, (std::vector<std::string>{"910315", "911120", "911231"}));
    DbClose(h);
}

}  // namespace
