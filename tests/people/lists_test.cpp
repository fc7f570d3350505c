// The people list under subsets and line formats, the event list of the
// selected person, comment chunks, and a pending comment kept with the
// person it belongs to.
#include <cstdio>

#include "people/people.h"
#include "people_fixture.h"

using namespace peopletest;

namespace {

// Three people: Able with three events, Baker with none, Cole with one.
std::vector<PersonSeed> Trio() {
    // Amounts 10, 20 and 30 make each subset's total identify its members: Able and Baker give 30,
    // all three give 60. Able's event amounts 1, 2 and 4 do the same for his events, which are
    // seeded out of date order (Jan, Nov, Mar).
    return {
        {1000,
         "Able",
         "Ann",
         "A",
         Flags({3}),
         10,
         {{"Acme", "02110"}},
         {{"910102", "10", "30", "AM", "Jan", Flags({1}), 1},
          {"911120", "10", "30", "AM", "Nov", Flags({2}), 2},
          {"910315", "10", "30", "AM", "Mar", Flags(), 4}}},
        {1001, "Baker", "Bob", "B", Flags({1, 3}), 20, {{"", ""}}},
        {1002,
         "Cole",
         "Cy",
         "C",
         Flags(),
         30,
         {{"Cole Co", ""}},
         {{"910315", "09", "05", "PM", "Call", Flags({4}), 8}}},
    };
}

struct SubsetCase {
    const char* name;
    // When true, the subset is tested against the union of the person's event flags instead of the
    // person's own flags.
    bool eventFlags;
    // True selects matching by all; the run sets gOr to the opposite.
    bool all;
    std::string pattern;
    const char* from;  // date limits; null: none
    const char* to;
    std::vector<std::string> lines;
    // Expected S.dPeople, the sum of the listed people's amounts.
    double total;
};

TEST_F(PeopleTest, SubsetsMatchAnyOrAllOnPeopleAndEventFlags) {
    Seed(Trio());
    const std::string able = "Able, Ann, A", baker = "Baker, Bob, B", cole = "Cole, Cy, C";
    // Worked case: under "events all 1,2", Able's Jan (Y1) and Nov (Y2) unite to Y at 1 and 2, so
    // he alone is listed, with total 10. Limited to Jan-Jun, Nov drops out, the union lacks Y2 and
    // nobody is left.
    const std::vector<SubsetCase> cases = {
        {"people any 1,3", false, false, Pattern({1, 3}), nullptr, nullptr, {able, baker}, 30},
        {"people all 1,3", false, true, Pattern({1, 3}), nullptr, nullptr, {baker}, 20},
        {"people any N2", false, false, Pattern({}, {2}), nullptr, nullptr, {able, baker, cole}, 60},
        {"people all, nothing decided", false, true, Pattern({}), nullptr, nullptr, {able, baker, cole}, 60},
        {"events all 1,2: union of two events", true, true, Pattern({1, 2}), nullptr, nullptr, {able}, 10},
        {"events all 1,2 inside Jan-Jun", true, true, Pattern({1, 2}), "910101", "910630", {}, 0},
        {"events any N1: no events is all N",
         true,
         false,
         Pattern({}, {1}),
         nullptr,
         nullptr,
         {baker, cole},
         50},
        {"events any N1, every event outside",
         true,
         false,
         Pattern({}, {1}),
         "910401",
         "910630",
         {able, baker, cole},
         60},
        {"events any 4 in March", true, false, Pattern({4}), "910301", "910331", {cole}, 30},
    };
    // Results are gathered inside the program's run and checked after it, in case order.
    std::vector<std::vector<std::string>> seen;
    std::vector<double> totals;
    std::vector<int32_t> read;
    RunOn({[&] {
        for (const auto& c : cases) {
            // Each case sets every subset global itself, so no case depends on the one before.
            quv::S.gPartial = 1;
            quv::S.gEvent = c.eventFlags;
            quv::S.gAnd = c.all;
            quv::S.gOr = !c.all;
            std::snprintf(quv::S.gChecks, sizeof quv::S.gChecks, "%s", c.pattern.c_str());
            quv::S.gDate = c.from != nullptr;
            // With no limit, gDate is off and the date strings are left empty.
            std::snprintf(quv::S.quvPrStDate, sizeof quv::S.quvPrStDate, "%s", c.from ? c.from : "");
            std::snprintf(quv::S.quvPrEnDate, sizeof quv::S.quvPrEnDate, "%s", c.to ? c.to : "");
            // LOADLISTBOX must return 1 for every case, even one that lists nobody.
            EXPECT_EQ(quv::LOADLISTBOX(quv::S.hWndLB), 1) << c.name;
            seen.push_back(Lines(quv::S.hWndLB));
            totals.push_back(quv::S.dPeople);
            read.push_back(quv::S.r);
        }
        quv::S.gPartial = quv::S.gEvent = quv::S.gDate = 0;
    }});
    ASSERT_EQ(seen.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(seen[i], cases[i].lines) << cases[i].name;
        EXPECT_EQ(totals[i], cases[i].total) << cases[i].name;
        // S.r stays 3 in every case: each person is read whether or not listed.
        EXPECT_EQ(read[i], 3) << cases[i].name;
    }
}

TEST_F(PeopleTest, LineFormatsFallBackToTheName) {
    // Dunn, read right after Cole, has no address at all: he must not be
    // listed under Cole's company.
    auto people = Trio();
    // Dunn's empty address vector replaces the default single empty address, so he has no address
    // record at all.
    people.push_back({1003, "Dunn", "Dee", "D", Flags(), 0, {}});
    Seed(people);
    const std::vector<std::pair<int, std::vector<std::string>>> cases = {
        {0, {"Able, Ann, A", "Baker, Bob, B", "Cole, Cy, C", "Dunn, Dee, D"}},
        {1, {"Acme", "Baker, Bob, B", "Cole Co", "Dunn, Dee, D"}},             // Baker has no company
        {2, {"02110, Able", "Baker, Bob, B", "Cole, Cy, C", "Dunn, Dee, D"}},  // only Able has a zip code
    };
    std::vector<std::vector<std::string>> seen;
    RunOn({[&] {
        // Both walks (people flags and event flags) format alike.
        quv::S.gPartial = 0;
        // Walk 0 uses people flags and walk 1 uses event flags; with gPartial 0, both must list
        // everyone.
        for (int walk = 0; walk < 2; ++walk) {
            quv::S.gEvent = walk;
            for (const auto& c : cases) {
                // gType picks the line format: 0 is the name, 1 the company, 2 the zip before the
                // last name; a blank field falls back to the full name line.
                quv::S.gType = c.first;
                quv::LOADLISTBOX(quv::S.hWndLB);
                seen.push_back(Lines(quv::S.hWndLB));
            }
        }
        quv::S.gType = quv::S.gEvent = 0;
    }});
    ASSERT_EQ(seen.size(), 2 * cases.size());
    // seen holds six lists; i % 3 compares walk 1's lists with the same expectations as walk 0's.
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], cases[i % cases.size()].second) << i;
}

TEST_F(PeopleTest, EventFlagUnionIsMadeOfYesAndNo) {
    // Flags of imported events may hold other characters; the union of two
    // events has "Y" or "N" at every position.
    std::string odd = Flags({1});
    // Category 5 of the March event becomes a blank, neither Y nor N.
    odd[4] = ' ';
    Seed({{1000,
           "Able",
           "Ann",
           "A",
           Flags(),
           0,
           {{"", ""}},
           {{"910102", "10", "30", "AM", "Jan", Flags(), 0}, {"910315", "10", "30", "AM", "Mar", odd, 0}}}});
    std::vector<std::string> lines;
    int32_t read = 0;
    RunOn({[&] {
        quv::S.gPartial = 1;
        quv::S.gEvent = 1;
        quv::S.gAnd = 1;
        // The pattern wants Y at 1 and N at 5, so Able is listed only if the blank at 5 does not
        // reach the union.
        std::snprintf(quv::S.gChecks, sizeof quv::S.gChecks, "%s", Pattern({1}, {5}).c_str());
        quv::LOADLISTBOX(quv::S.hWndLB);
        lines = Lines(quv::S.hWndLB);
        read = quv::S.r;
        quv::S.gPartial = quv::S.gEvent = quv::S.gAnd = 0;
    }});
    EXPECT_EQ(lines, (std::vector<std::string>{"Able, Ann, A"}));
    // One person is seeded, so one is read.
    EXPECT_EQ(read, 1);
}

struct EventListCase {
    const char* name;
    // Sets gShow; only with it do the date limits hide events in this list.
    bool show;
    const char* from;
    const char* to;
    int subset;  // 0 none, 1 people subset, 2 event subset by all, 3 event subset by any
    std::string pattern;
    std::vector<std::string> descs;
    // Expected S.dEvents, the sum of the listed events' amounts, e.g. 2+4+1 = 7 for all of Able's.
    double total;
};

TEST_F(PeopleTest, EventListNewestFirstAndShowOnlySelectedEvents) {
    Seed(Trio());
    // "By all" keeps events with Y at either pattern position: Nov (Y2) and Jan (Y1), total 3.
    // March has neither and is hidden.
    const std::vector<EventListCase> cases = {
        {"all events", false, nullptr, nullptr, 0, "", {"Nov", "Mar", "Jan"}, 7},
        {"limits hide November", true, "910101", "910630", 0, "", {"Mar", "Jan"}, 5},
        {"limits ignored without the option", false, "910101", "910630", 0, "", {"Nov", "Mar", "Jan"}, 7},
        {"event subset by all: some Y in both",
         true,
         nullptr,
         nullptr,
         2,
         Pattern({1, 2}),
         {"Nov", "Jan"},
         3},
        {"event subset by any: N in both", true, nullptr, nullptr, 3, Pattern({}, {1}), {"Nov", "Mar"}, 6},
        {"people subset: every event in limits",
         true,
         "910101",
         "910630",
         1,
         Pattern({7}),
         {"Mar", "Jan"},
         5},
    };
    std::vector<std::vector<std::string>> seen;
    std::vector<double> totals;
    std::string firstLine;
    RunOn({[&] {
        // LB_SETCURSEL selects Able once; MainList is then called directly to rebuild his event
        // list for each case.
        SendMessage(quv::S.hWndLB, LB_SETCURSEL, static_cast<WPARAM>(LineOf("Able")), 0);
        for (const auto& c : cases) {
            quv::S.gShow = c.show;
            quv::S.gDate = c.from != nullptr;
            std::snprintf(quv::S.quvPrStDate, sizeof quv::S.quvPrStDate, "%s", c.from ? c.from : "");
            std::snprintf(quv::S.quvPrEnDate, sizeof quv::S.quvPrEnDate, "%s", c.to ? c.to : "");
            // Subset codes map to globals: 1 is people by all, 2 events by all, 3 events by any.
            quv::S.gPartial = c.subset != 0;
            quv::S.gEvent = c.subset >= 2;
            quv::S.gAnd = c.subset == 2 || c.subset == 1;
            quv::S.gOr = c.subset == 3;
            std::snprintf(quv::S.gChecks, sizeof quv::S.gChecks, "%s", c.pattern.c_str());
            quv::MainList();
            std::vector<std::string> descs;
            for (const auto& line : Lines(quv::S.hWndLB1))
                descs.push_back(line.substr(line.rfind(" - ") + 3));
            // Only the first case's top line is kept; it is checked whole to pin the date and time
            // format.
            if (firstLine.empty()) firstLine = Lines(quv::S.hWndLB1).front();
            seen.push_back(descs);
            totals.push_back(quv::S.dEvents);
        }
        quv::S.gShow = quv::S.gDate = quv::S.gPartial = quv::S.gEvent = 0;
    }});
    // Nov 20 comes first although it was seeded second, so the list is ordered by date, not by
    // insertion.
    EXPECT_EQ(firstLine, "11/20/91 10:30 AM - Nov");
    ASSERT_EQ(seen.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(seen[i], cases[i].descs) << cases[i].name;
        EXPECT_EQ(totals[i], cases[i].total) << cases[i].name;
    }
}

// A text of `n` bytes whose every position differs from its neighbours, so
// a chunk out of place or cut wrongly shows.
std::string Letters(size_t n, char base = 'a') {
    std::string s;
    // E.g. Letters(28) is "abc...zab"; neighbours always differ, and so do the starts of chunks
    // 256 apart.
    for (size_t i = 0; i < n; ++i) s.push_back(static_cast<char>(base + i % 26));
    return s;
}

struct ChunkCase {
    const char* name;
    std::vector<std::string> saves;  // saved one after another
    std::vector<size_t> chunks;      // the chunk lengths stored at the end
};

TEST_F(PeopleTest, CommentChunksGrowAndShrink) {
    // 255 letters put '\r' as the last byte of chunk 1 and '\n' as the first of chunk 2, 267 bytes
    // in all.
    const std::string crlf =
        Letters(255) + "\r\n" + Letters(10, 'A');  // the line break straddles chunks 1 and 2
    // Cases with several saves write the same person in turn, so a later save must delete chunks
    // left by an earlier one: 600 bytes make 256+256+88, then 100 bytes leave one chunk.
    const std::vector<ChunkCase> cases = {
        {"empty text still writes chunk 1", {""}, {0}},
        {"256 bytes fit one chunk", {Letters(256)}, {256}},
        {"257 bytes take two", {Letters(257)}, {256, 1}},
        {"100 then 600 adds chunks 2 and 3", {Letters(100), Letters(600)}, {256, 256, 88}},
        {"600 then 100 deletes them", {Letters(100), Letters(600), Letters(100, 'A')}, {100}},
        {"1024 bytes fill four", {Letters(1024)}, {256, 256, 256, 256}},
        {"four chunks down to one", {Letters(1024), "x"}, {1}},
        {"a line break across a boundary", {crlf}, {256, 11}},
    };
    std::vector<PersonSeed> people;
    for (size_t i = 0; i < cases.size(); ++i) {
        char name[16];
        // The zero-padded names keep text order equal to case order, so list line i is case i's
        // person.
        std::snprintf(name, sizeof name, "Chunk%02zu", i);
        people.push_back({static_cast<int32_t>(1100 + i), name, "C", ""});
    }
    Seed(people);
    std::vector<std::vector<size_t>> stored;
    std::vector<std::string> loaded;
    RunOn({[&] {
        for (size_t i = 0; i < cases.size(); ++i) {
            SendMessage(quv::S.hWndLB, LB_SETCURSEL, i, 0);
            quv::MainList();
            for (const auto& text : cases[i].saves) {
                SetWindowText(quv::S.hWndLB2, text.c_str());
                // With these settings, MsgSave stores the window's text as the person's comment.
                quv::S.gFile = 2, quv::S.gAction = 1, quv::S.gDisplay = 0;
                quv::MsgSave(quv::S.hWndLB2);
            }
            std::vector<size_t> lengths;
            // Reads through the program's own handle, relying on its current person being the one
            // just saved.
            for (const auto& c : Chunks(quv::S.hDb, db::kNameFile)) lengths.push_back(c.size());
            stored.push_back(lengths);
            // The window is cleared first, so the text checked next can only come from the
            // database.
            SetWindowText(quv::S.hWndLB2, "");
            // gAction 2 with gDisplay 1 loads the stored comment back into the window.
            quv::S.gFile = 2, quv::S.gAction = 2, quv::S.gDisplay = 1;
            quv::MsgSave(quv::S.hWndLB2);
            loaded.push_back(BigText(quv::S.hWndLB2));
        }
    }});
    ASSERT_EQ(stored.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(stored[i], cases[i].chunks) << cases[i].name;
        // The reloaded text must equal only the last save, with no chunks left from earlier saves.
        EXPECT_EQ(loaded[i], cases[i].saves.back()) << cases[i].name;
    }
}

TEST_F(PeopleTest, ImportedCommentKeepsItsFirst1024Bytes) {
    Seed({{1000, "Long", "L", ""}});
    std::vector<size_t> lengths;
    std::string loaded;
    RunOn({[&] {
        SendMessage(quv::S.hWndLB, LB_SETCURSEL, 0, 0);
        quv::MainList();
        // 1500 bytes exceed four chunks of 256, which hold 1024.
        const std::string text = Letters(1500);
        // Zeroing the buffer first ends the text right after its 1500 bytes.
        std::memset(quv::S.szBigBuff, 0, sizeof quv::S.szBigBuff);
        std::memcpy(quv::S.szBigBuff, text.data(), text.size());
        // With gDisplay 1, the save takes its text from szBigBuff instead of the window.
        quv::S.gFile = 2, quv::S.gAction = 1, quv::S.gDisplay = 1;
        quv::MsgSave(quv::S.hWndLB2);
        for (const auto& c : Chunks(quv::S.hDb, db::kNameFile)) lengths.push_back(c.size());
        // Loading with gDisplay 0 fills szBigBuff, which is read below as a C string.
        quv::S.gFile = 2, quv::S.gAction = 2, quv::S.gDisplay = 0;
        quv::MsgSave(quv::S.hWndLB2);
        loaded = quv::S.szBigBuff;
    }});
    // Bytes past 1024 are dropped, not stored in a fifth chunk.
    EXPECT_EQ(lengths, (std::vector<size_t>{256, 256, 256, 256}));
    EXPECT_EQ(loaded, Letters(1024));
}

// A comment typed for one person and then left in each way the main window
// knows is stored for that person, although a report or export read
// someone else into the person buffer meanwhile.
TEST_F(PeopleTest, PendingCommentIsStoredForItsOwnPerson) {
    // Pairs a case name with the action that leaves the typed comment.
    struct Leave {
        const char* name;
        std::function<void()> act;
    };
    const std::vector<Leave> ways = {
        {"another person selected", [] { SelectPerson("Zed"); }},
        {"a menu opened", [] { win::input::OpenPopup(quv::S.hWndTOP, 0); }},
        {"focus back to the main window", [] { SetFocus(quv::S.hWndTOP); }},
        {"the list rebuilt", [] { quv::LOADLISTBOX(quv::S.hWndLB); }},
    };
    // Zed (1999) is the person a report would read; owners get 1000 to 1003, one for each way.
    std::vector<PersonSeed> people = {{1999, "Zed", "Z", ""}};
    for (size_t i = 0; i < ways.size(); ++i)
        people.push_back({static_cast<int32_t>(1000 + i), "Owner" + std::to_string(i), "O", ""});
    Seed(people);
    RunOn({[&] {
        for (size_t i = 0; i < ways.size(); ++i) {
            SelectPerson("Owner" + std::to_string(i));
            win::input::Type(quv::S.hWndLB2, "note " + std::to_string(i));
            // Overwrites the program's person buffer with Zed while Owner i's comment is still
            // pending.
            Fetch(quv::S.hDb, 1999, &quv::S.namefile);  // as a report would
            ways[i].act();
        }
    }});
    HDB h = Open();
    for (size_t i = 0; i < ways.size(); ++i)
        EXPECT_EQ(PersonComment(h, static_cast<int32_t>(1000 + i)), "note " + std::to_string(i))
            << ways[i].name;
    // Zed was in the buffer at every leave, yet no note may land on him.
    EXPECT_EQ(PersonComment(h, 1999), "");
    DbClose(h);
    EXPECT_TRUE(DbErrors().empty());
}

TEST_F(PeopleTest, PendingCommentOfADeletedPersonIsDropped) {
    Seed(Trio());
    RunOn({[&] {
        SelectPerson("Able");
        win::input::Type(quv::S.hWndLB2, "for nobody");
        // The deletion runs through a second connection while the typed comment is still pending.
        HDB other = Open();  // another program deletes Able
        ASSERT_TRUE(Fetch(other, 1000));
        ASSERT_EQ(DbRecordDelete(other, db::kNameFile), 0);
        DbClose(other);
        // Leaving Able makes the program handle the pending comment of a person no longer there.
        SelectPerson("Cole");
    }});
    HDB h = Open();
    EXPECT_EQ(PersonComment(h, 1002), "");
    // PersonComment returns "<no person>" when the fetch fails, showing Able is really gone.
    EXPECT_EQ(PersonComment(h, 1000), "<no person>");
    DbClose(h);
    // Dropping the comment must show no database error box.
    EXPECT_TRUE(DbErrors().empty());
}

TEST_F(PeopleTest, PersonThatCannotBeFetchedKeepsTheDatabaseOpen) {
    Seed(Trio());
    std::vector<std::string> events;
    RunOn({[&] {
        HDB other = Open();  // another program deletes Baker
        ASSERT_TRUE(Fetch(other, 1001));
        ASSERT_EQ(DbRecordDelete(other, db::kNameFile), 0);
        DbClose(other);
        SelectPerson("Baker");
        SelectPerson("Able");
        events = Lines(quv::S.hWndLB1);
    }});
    EXPECT_EQ(DbErrors(), (std::vector<std::string>{"mainlist 53"}));
    // Able's three events still list afterwards, so the program's database handle stayed usable.
    EXPECT_EQ(events.size(), 3u);
}

}  // namespace
