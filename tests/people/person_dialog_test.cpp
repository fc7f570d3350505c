// The person dialog: adding with a second address, person numbers shared
// with another program, the address buttons, copy and paste of an address,
// edit limits, and the person acted on.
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

TEST_F(PeopleTest, AddPersonWithSecondAddressAndChangedName) {
    Seed({{1000, "Able", "Ann", "A", Flags(), 10}, {1001, "Cole", "Cy", "C", Flags(), 30}});
    std::string city, caption, firstSaveLine;
    std::vector<std::string> lines;
    std::string selected, count;
    double people = 0;
    win::headless::ScriptDialog("RIXNAME", [&](HWND dlg) {
        city = Item(dlg, 209);
        caption = Text(dlg);
        Retype(Ctl(dlg, 202), "Dora");
        Retype(Ctl(dlg, 203), "D");
        Retype(Ctl(dlg, 204), "Dunn");
        Retype(Ctl(dlg, 206), "First Co");
        Retype(Ctl(dlg, 211), "12345");
        Click(Ctl(dlg, 216));  // category 2
        Retype(Ctl(dlg, 261), "12.5");
        Click(Ctl(dlg, 257));  // "Add 2nd Address": stores the person and the first address
        firstSaveLine =
            Lines(quv::S.hWndLB)[static_cast<size_t>(SendMessage(quv::S.hWndLB, LB_GETCURSEL, 0, 0))];
        EXPECT_EQ(Item(dlg, 206), "");
        EXPECT_EQ(Item(dlg, 256), "Show 1st Address");
        EXPECT_EQ(Item(dlg, 257), "Delete 2nd Address");
        Retype(Ctl(dlg, 206), "Second Co");
        Retype(Ctl(dlg, 204), "Dunne");
        Click(Ctl(dlg, IDOK));
    });
    RunOn({[&] {
        SelectPerson("Cole");
        win::input::Click(quv::S.hWndBut[1]);
        lines = Lines(quv::S.hWndLB);
        selected = lines[static_cast<size_t>(SendMessage(quv::S.hWndLB, LB_GETCURSEL, 0, 0))];
        count = Text(quv::S.hWndStatic[1]);
        people = quv::S.dPeople;
    }});
    EXPECT_EQ(city, "Springfield");  // the city of the address last read
    EXPECT_EQ(caption, "No System Name - ADD Person");
    EXPECT_EQ(firstSaveLine, "Dunn, Dora, D ");
    EXPECT_EQ(lines, (std::vector<std::string>{"Able, Ann, A", "Cole, Cy, C", "Dunne, Dora, D "}));
    EXPECT_EQ(selected, "Dunne, Dora, D ");
    EXPECT_EQ(count, "  3 of 3 Records Selected");
    EXPECT_EQ(people, 52.5);

    HDB h = Open();
    db::NameFile p{};
    ASSERT_TRUE(Fetch(h, 2000, &p));
    EXPECT_STREQ(p.szlName, "Dunne");
    EXPECT_STREQ(p.szChecks, Flags({2}).c_str());
    EXPECT_EQ(double{p.dAmount}, 12.5);
    const auto addresses = Addresses(h, 2000);
    ASSERT_EQ(addresses.size(), 2u);
    EXPECT_EQ(CompanyOf(addresses[0]), "First Co");
    EXPECT_STREQ(addresses[0].szZip, "12345");
    EXPECT_EQ(CompanyOf(addresses[1]), "Second Co");
    EXPECT_EQ(NextNumber(h), 2001);
    DbClose(h);
    EXPECT_TRUE(DbErrors().empty());
}

// Another program on the same database adds people while the dialog is
// open: the number is read again when the person is stored, and a number
// taken meanwhile is passed over.
TEST_F(PeopleTest, PersonNumbersAreNeverGivenOutTwice) {
    Seed({{1000, "Able", "Ann", "A"}});
    struct Case {
        const char* name;
        int32_t theirs;
        bool theyMoveTheCounter;
        int32_t ours;
        int32_t next;
    };
    const std::vector<Case> cases = {
        {"the other program moved the counter", 2000, true, 2001, 2002},
        {"the other program took the number only", 2002, false, 2003, 2004},
    };
    size_t current = 0;
    win::headless::ScriptDialog("RIXNAME", [&](HWND dlg) {
        const Case& c = cases[current];
        HDB other = Open();
        db::NameFile p{};
        p.lNbr = c.theirs;
        Put(p.szlName, "Theirs");
        ASSERT_EQ(XDbRecordAdd(other, db::kNameFile, &p, sizeof p), 0);
        if (c.theyMoveTheCounter) {
            db::Setup s{};
            ASSERT_EQ(XDbRecordGetFirst(other, db::kSetup, db::kKeyNextNumber, &s, sizeof s), 0);
            s.lNextNbr = c.theirs + 1;
            ASSERT_EQ(XDbRecordUpdate(other, db::kSetup, &s, sizeof s), 0);
        }
        DbClose(other);
        Retype(Ctl(dlg, 204), "Ours");
        Click(Ctl(dlg, IDOK));
    });
    std::vector<int32_t> numbers;
    RunOn({[&] {
        for (current = 0; current < cases.size(); ++current) {
            SendMessage(quv::S.hWndTOP, WM_COMMAND, quv::IDM_ADDPERSON, 0);
            numbers.push_back(quv::S.namefile.lNbr);
        }
    }});
    HDB h = Open();
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(numbers[i], cases[i].ours) << cases[i].name;
        db::NameFile p{};
        ASSERT_TRUE(Fetch(h, cases[i].ours, &p)) << cases[i].name;
        EXPECT_STREQ(p.szlName, "Ours");
    }
    EXPECT_EQ(NextNumber(h), cases.back().next);
    DbClose(h);
    EXPECT_TRUE(DbErrors().empty());
}

struct AddressCase {
    const char* name;
    std::function<void(HWND)> act;
    std::vector<std::string> companies;  // the person's addresses afterwards, in order
};

TEST_F(PeopleTest, AddressButtonsShowAddSwitchAndDelete) {
    const std::vector<AddressCase> cases = {
        {"switch",
         [](HWND dlg) {
             EXPECT_EQ(Item(dlg, 257), "Switch Addresses");
             Click(Ctl(dlg, 257));
             EXPECT_EQ(Item(dlg, 206), "B");
         },
         {"B", "A"}},
        {"show the second and delete it",
         [](HWND dlg) {
             Click(Ctl(dlg, 256));
             EXPECT_EQ(Item(dlg, 206), "B");
             Click(Ctl(dlg, 257));
             EXPECT_EQ(Item(dlg, 206), "A");
             EXPECT_FALSE(IsWindowEnabled(Ctl(dlg, 256)));
         },
         {"A"}},
        {"delete then add another",
         [](HWND dlg) {
             Click(Ctl(dlg, 256));
             Click(Ctl(dlg, 257));
             EXPECT_EQ(Item(dlg, 257), "Add 2nd Address");
             Click(Ctl(dlg, 257));
             Retype(Ctl(dlg, 206), "C");
         },
         {"A", "C"}},
        {"edit the second, back to the first",
         [](HWND dlg) {
             Click(Ctl(dlg, 256));
             Retype(Ctl(dlg, 206), "B2");
             Click(Ctl(dlg, 256));
             EXPECT_EQ(Item(dlg, 206), "A");
             EXPECT_EQ(Item(dlg, 256), "Show 2nd Address");
         },
         {"A", "B2"}},
    };
    std::vector<PersonSeed> people;
    for (size_t i = 0; i < cases.size(); ++i)
        people.push_back({static_cast<int32_t>(1000 + i),
                          "Two" + std::to_string(i),
                          "T",
                          "",
                          Flags(),
                          0,
                          {{"A", "1"}, {"B", "2"}}});
    Seed(people);
    size_t current = 0;
    win::headless::ScriptDialog("RIXNAME", [&](HWND dlg) {
        cases[current].act(dlg);
        Click(Ctl(dlg, IDOK));
    });
    RunOn({[&] {
        for (current = 0; current < cases.size(); ++current)
            win::input::DoubleClickLine(quv::S.hWndLB, LineOf("Two" + std::to_string(current)));
    }});
    HDB h = Open();
    for (size_t i = 0; i < cases.size(); ++i) {
        std::vector<std::string> companies;
        for (const auto& a : Addresses(h, static_cast<int32_t>(1000 + i))) companies.push_back(CompanyOf(a));
        EXPECT_EQ(companies, cases[i].companies) << cases[i].name;
    }
    DbClose(h);
    EXPECT_TRUE(DbErrors().empty());
}

TEST_F(PeopleTest, CopiedAddressIsPastedIntoAnotherPerson) {
    Seed({{1000, "Xavier", "X", "", Flags(), 0, {{"X Co", "11111", "Xtown", "555-1111"}}},
          {1001, "Yates", "Y", "", Flags(), 0, {{"Y Co", "22222", "Ytown", "555-2222"}}}});
    bool copying = true;
    std::string shown;
    win::headless::ScriptDialog("RIXNAME", [&](HWND dlg) {
        if (copying) {
            Retype(Ctl(dlg, 206), "typed, not stored");  // only the stored address is copied
            EXPECT_TRUE(win::input::ChooseSystemMenuItem(dlg, 270));
            Click(Ctl(dlg, IDCANCEL));
        } else {
            EXPECT_TRUE(win::input::ChooseSystemMenuItem(dlg, 271));
            shown = Item(dlg, 206);
            Click(Ctl(dlg, IDOK));
        }
    });
    RunOn({[&] {
        win::input::DoubleClickLine(quv::S.hWndLB, LineOf("Xavier"));
        copying = false;
        win::input::DoubleClickLine(quv::S.hWndLB, LineOf("Yates"));
    }});
    EXPECT_EQ(shown, "X Co");
    HDB h = Open();
    const auto y = Addresses(h, 1001);
    ASSERT_EQ(y.size(), 1u);
    EXPECT_EQ(CompanyOf(y[0]), "X Co");
    EXPECT_STREQ(y[0].szZip, "11111");
    EXPECT_STREQ(y[0].szCity, "Xtown");
    EXPECT_STREQ(y[0].szBusPhone, "555-1111");
    EXPECT_EQ(CompanyOf(Addresses(h, 1000).at(0)), "X Co");
    DbClose(h);
}

// Update Person acts on the selected line's person although a report read
// someone else; nothing longer than a field can be typed; an amount that is
// not a number is 0 and the people total follows.
TEST_F(PeopleTest, UpdateActsOnTheSelectedPersonWithinFieldLimits) {
    Seed({{1000, "Able", "Ann", "A", Flags({5}), 10}, {1001, "Cole", "Cy", "C", Flags(), 30}});
    const std::vector<std::pair<int, int>> limits = {{201, 4},  {202, 20}, {203, 3},  {204, 20}, {205, 20},
                                                     {206, 40}, {207, 40}, {208, 40}, {209, 20}, {210, 2},
                                                     {211, 10}, {212, 20}, {213, 20}, {214, 20}, {261, 15}};
    std::string name, amount;
    bool box5 = false;
    std::vector<std::pair<int, int>> typed;
    win::headless::ScriptDialog("RIXNAME", [&](HWND dlg) {
        name = Item(dlg, 204);
        amount = Item(dlg, 261);
        box5 = IsDlgButtonChecked(dlg, 219) == 1;
        for (const auto& [id, limit] : limits) {
            Retype(Ctl(dlg, id), std::string(80, 'x'));
            typed.emplace_back(id, GetWindowTextLength(Ctl(dlg, id)));
        }
        Retype(Ctl(dlg, 204), "Able");
        Retype(Ctl(dlg, 261), "12abc");
        Click(Ctl(dlg, IDOK));
    });
    double people = 0;
    std::string line;
    RunOn({[&] {
        SelectPerson("Able");
        Fetch(quv::S.hDb, 1001, &quv::S.namefile);  // as a report would
        SendMessage(quv::S.hWndTOP, WM_COMMAND, quv::IDM_UPDPERSON, 0);
        people = quv::S.dPeople;
        line = Lines(quv::S.hWndLB).at(static_cast<size_t>(SendMessage(quv::S.hWndLB, LB_GETCURSEL, 0, 0)));
    }});
    EXPECT_EQ(name, "Able");
    EXPECT_EQ(amount, "     10.00");
    EXPECT_TRUE(box5);
    EXPECT_EQ(typed, limits);
    EXPECT_EQ(people, 30);
    EXPECT_EQ(line, "Able, xxxxxxxxxxxxxxxxxxxx, xxx ");
    HDB h = Open();
    db::NameFile able{}, cole{};
    ASSERT_TRUE(Fetch(h, 1000, &able));
    ASSERT_TRUE(Fetch(h, 1001, &cole));
    EXPECT_EQ(double{able.dAmount}, 0);
    EXPECT_STREQ(able.szPrefix, "xxxx");
    EXPECT_STREQ(cole.szfName, "Cy");
    EXPECT_EQ(double{cole.dAmount}, 30);
    DbClose(h);
}

TEST_F(PeopleTest, PersonWhoseAddressCannotBeReadIsNotSavedOver) {
    Seed({{1000, "Lone", "L", "", Flags(), 5, {}}});
    win::headless::ScriptDialog("RIXNAME", [&](HWND dlg) {
        Retype(Ctl(dlg, 204), "Overwritten");
        Click(Ctl(dlg, IDOK));
    });
    RunOn({[&] { win::input::DoubleClickLine(quv::S.hWndLB, 0); }});
    EXPECT_EQ(DbErrors(), (std::vector<std::string>{"quvname 171"}));
    HDB h = Open();
    db::NameFile p{};
    ASSERT_TRUE(Fetch(h, 1000, &p));
    EXPECT_STREQ(p.szlName, "Lone");
    DbClose(h);
}

// The add command empties the event list and the comment box; giving the
// add up shows the selected person's again, so what is typed next adds to
// the person's comments instead of replacing them.
TEST_F(PeopleTest, CancelledAddShowsTheSelectedPersonAgain) {
    Seed({{1000, "Able", "Ann", "A", Flags(), 0, {{}}, {{"910315", "10", "30", "AM", "Ev"}}, "keep me"},
          {1001, "Cole", "Cy", "C"}});
    win::headless::ScriptDialog("RIXNAME", [&](HWND dlg) {
        EXPECT_EQ(BigText(quv::S.hWndLB2), "");
        Click(Ctl(dlg, IDCANCEL));
    });
    std::string box;
    size_t events = 0;
    RunOn({[&] {
        SelectPerson("Able");
        SendMessage(quv::S.hWndTOP, WM_COMMAND, quv::IDM_ADDPERSON, 0);
        box = BigText(quv::S.hWndLB2);
        events = Lines(quv::S.hWndLB1).size();
        SendMessage(quv::S.hWndLB2, EM_SETSEL, 0, MAKELONG(7, 7));
        win::input::Type(quv::S.hWndLB2, " too");
        SelectPerson("Cole");
    }});
    EXPECT_EQ(box, "keep me");
    EXPECT_EQ(events, 1u);
    HDB h = Open();
    EXPECT_EQ(PersonComment(h, 1000), "keep me too");
    DbClose(h);
}

TEST_F(PeopleTest, CancelledAddWithoutSelectionLeavesTheList) {
    Seed({{1000, "Able", "Ann", "A"}});
    win::headless::ScriptDialog("RIXNAME", [&](HWND dlg) {
        Retype(Ctl(dlg, 204), "Never");
        Click(Ctl(dlg, IDCANCEL));
    });
    std::vector<std::string> before, after;
    RunOn({[&] {
        before = Lines(quv::S.hWndLB);
        SendMessage(quv::S.hWndTOP, WM_COMMAND, quv::IDM_ADDPERSON, 0);
        after = Lines(quv::S.hWndLB);
    }});
    EXPECT_EQ(after, before);
    HDB h = Open();
    EXPECT_EQ(NextNumber(h), 2000);
    DbClose(h);
}

}  // namespace

namespace {

// Both dialogs open on their first field, Tab follows the order of their
// fields, OK is the default button, and the category boxes carry the
// labels of the open database.
TEST_F(PeopleTest, DialogsOpenOnTheFirstFieldAndTabInOrder) {
    Seed({{1000,
           "Able",
           "Ann",
           "A",
           Flags(),
           0,
           {{"A", "1"}, {"B", "2"}},
           {{"910315", "10", "30", "AM", "Ev"}}}});
    auto range = [](int from, int to) {
        std::vector<int> ids;
        for (int id = from; id <= to; ++id) ids.push_back(id);
        return ids;
    };
    auto join = [](std::vector<std::vector<int>> parts) {
        std::vector<int> all;
        for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    struct Case {
        const char* dialog;
        int command;
        std::vector<int> order;
        int defaultId;
        int firstBox, lastBox, amountLabel;
        const char* firstLabel;
        const char* lastLabel;
    };
    const std::vector<Case> cases = {
        {"RIXNAME", quv::IDM_UPDPERSON,
         join({range(201, 214), range(215, 224), range(246, 255), {261, 256, 257, IDOK, IDCANCEL}}), IDOK,
         215, 255, 260, "Customer", "Twentieth"},
        {"EVENTBOX", quv::IDM_UPDEVENT, join({range(503, 508), {511, 512}, range(513, 532), {540, 501, 502}}),
         501, 513, 532, 541, "Call", "Visit"},
    };
    struct Seen {
        std::vector<int> order;
        int defaultId = 0;
        std::string firstLabel, lastLabel, amountLabel;
    };
    std::vector<Seen> seen(cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        win::headless::ScriptDialog(cases[i].dialog, [&, i](HWND dlg) {
            Seen& s = seen[i];
            HWND first = GetFocus();
            HWND at = first;
            do {
                s.order.push_back(GetDlgCtrlID(at));
                win::input::Key(dlg, VK_TAB);
                at = GetFocus();
            } while (at != first && s.order.size() < 100);
            s.defaultId = LOWORD(static_cast<uintptr_t>(SendMessage(dlg, DM_GETDEFID, 0, 0)));
            s.firstLabel = Item(dlg, cases[i].firstBox);
            s.lastLabel = Item(dlg, cases[i].lastBox);
            s.amountLabel = Item(dlg, cases[i].amountLabel);
            win::input::Key(dlg, VK_ESCAPE);
        });
    }
    RunOn({[&] {
        std::snprintf(quv::S.quvPrCheck[0], sizeof quv::S.quvPrCheck[0], "Customer");
        std::snprintf(quv::S.quvPrCheck[19], sizeof quv::S.quvPrCheck[19], "Twentieth");
        std::snprintf(quv::S.quvPrECheck[0], sizeof quv::S.quvPrECheck[0], "Call");
        std::snprintf(quv::S.quvPrECheck[19], sizeof quv::S.quvPrECheck[19], "Visit");
        std::snprintf(quv::S.quvPrNumeric, sizeof quv::S.quvPrNumeric, "Sales");
        SelectPerson("Able");
        SendMessage(quv::S.hWndLB1, LB_SETCURSEL, 0, 0);
        for (const auto& c : cases)
            SendMessage(quv::S.hWndTOP, WM_COMMAND, static_cast<WPARAM>(c.command), 0);
    }});
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(seen[i].order, cases[i].order) << cases[i].dialog;
        EXPECT_EQ(seen[i].defaultId, cases[i].defaultId) << cases[i].dialog;
        EXPECT_EQ(seen[i].firstLabel, cases[i].firstLabel) << cases[i].dialog;
        EXPECT_EQ(seen[i].lastLabel, cases[i].lastLabel) << cases[i].dialog;
        EXPECT_EQ(seen[i].amountLabel, "Sales") << cases[i].dialog;
    }
}

}  // namespace
