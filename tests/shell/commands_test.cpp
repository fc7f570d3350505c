// The main window's commands on the tutorial database: deleting people and
// events, subsets and their check marks, category labels, date limits,
// Restore Full List and help.
#include <sqlite3.h>

#include <cstring>
#include <map>

#include "app_fixture.h"
#include "db/records.h"
#include "resources/ids.h"
#include "subsets/subsets.h"
#include "win/help.h"
#include "zumlink/zumlink.h"

using namespace apptest;

namespace {

// Each test starts from the tutorial: AppTest's fresh directories and headless driver, then a
// catalogue entry and a provisioned start directory, so every test runs on its own copy of the
// tutorial database.
class CommandsTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        // If provisioning fails, UseTutorial's ASSERT is a fatal failure inside SetUp, and
        // googletest then skips the test body.
        UseTutorial();
    }

    // Runs the program on the tutorial with `steps`.
    void RunTutorial(std::vector<std::function<void()>> steps) { Run(quick.string(), std::move(steps)); }

    // Finds a list box line by exact text. A missing line records a non-fatal failure and yields
    // -1, so the step goes on and later expectations show what went wrong.
    static int32_t IndexOf(HWND list, const std::string& line) {
        const auto lines = Lines(list);
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i] == line) return static_cast<int32_t>(i);
        }
        ADD_FAILURE() << "no line " << line;
        return -1;
    }
    // Menu ids come from the resource header as int; ChooseMenuItem takes a UINT.
    static void Command(int id) { win::input::ChooseMenuItem(quv::S.hWndTOP, static_cast<UINT>(id)); }

    // Records per type in the tutorial's data file, read after the program
    // has closed the database (the server may still be on its way out: wait
    // for its lock).
    std::map<std::string, int> CountRecords() const {
        std::map<std::string, int> counts;
        sqlite3* db = nullptr;
        // Opens read-only, so the count never writes to the file the program uses. Tests call this
        // both before Run and after Run has returned.
        EXPECT_EQ(sqlite3_open_v2((quick / "quvr0000.dat").c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        // SQLite keeps retrying a locked database for up to 10000 ms instead of failing at once
        // with SQLITE_BUSY.
        sqlite3_busy_timeout(db, 10000);
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(
            sqlite3_prepare_v2(db, "SELECT type, count(*) FROM records GROUP BY type", -1, &st, nullptr),
            SQLITE_OK);
        while (sqlite3_step(st) == SQLITE_ROW) {
            // The key is the record type's name and the value is its row count; a type with no
            // rows gets no entry at all.
            counts[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = sqlite3_column_int(st, 1);
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        return counts;
    }

    // Boxes with this caption are answered Yes. All others keep the fixture's answers: No for
    // Yes/No boxes, OK otherwise.
    void AnswerYes(const char* caption) {
        win::headless::ScriptMessageBox(caption,
                                        [](const win::headless::MessageBoxRecord&) { return IDYES; });
    }
};

TEST_F(CommandsTest, DeletingAPersonLeavesNothingOfHis) {
    // Counted before the run, while the program has not yet opened the data file.
    const auto before = CountRecords();
    AnswerYes("Person Delete");
    std::string count, question;
    double people = 0, events = 0, person = 0;
    // These start at values the program cannot produce, so a step that never ran fails the
    // expectations instead of passing on defaults.
    size_t lines = 0, eventLines = 99;
    std::string comment = "?";
    RunTutorial({[&] {
        win::input::SelectLine(quv::S.hWndLB, IndexOf(quv::S.hWndLB, "Adams, John, Q"));
        // A comment typed for him is not saved into the deleted person.
        win::input::Type(quv::S.hWndLB2, " more");
        people = quv::S.dPeople;
        Command(quv::IDM_DELPERSON);
        question = win::headless::MessageBoxes().back().text;
        count = Text(quv::S.hWndStatic[1]);
        lines = Lines(quv::S.hWndLB).size();
        eventLines = Lines(quv::S.hWndLB1).size();
        comment = Text(quv::S.hWndLB2);
        events = quv::S.dEvents;
        person = quv::S.dPerson;
        // Turns the saved total into the amount removed from it.
        people -= quv::S.dPeople;
    }});
    EXPECT_EQ(question, "About to Delete Adams, John, Q - Are you SURE ?");
    // Masking with 0xF00 keeps only the default-button bits, so the question opens with No as the
    // default.
    EXPECT_EQ(win::headless::MessageBoxes().back().type & 0xF00, MB_DEFBUTTON2);
    // Five people before, as the declined deletion shows, and four after.
    EXPECT_EQ(count, "  4 of 4 Records Selected");
    EXPECT_EQ(lines, 4u);
    EXPECT_EQ(eventLines, 0u);
    EXPECT_EQ(comment, "");
    EXPECT_DOUBLE_EQ(people, 1250.0);  // his amount left the people total
    EXPECT_EQ(events, 0);
    EXPECT_EQ(person, 0);

    // His three events, the comment of one of them, his own comment and his
    // address are gone with him.
    auto after = CountRecords();
    // Each type's count drops by exactly what belonged to him; the before counts must contain
    // every key, or at() throws.
    EXPECT_EQ(after["namefile"], before.at("namefile") - 1);
    EXPECT_EQ(after["detail"], before.at("detail") - 3);
    EXPECT_EQ(after["message"], before.at("message") - 2);
    EXPECT_EQ(after["address"], before.at("address") - 1);
    // The single setup record is untouched by a person's deletion.
    EXPECT_EQ(after["setup"], 1);
}

TEST_F(CommandsTest, DeclinedDeletionKeepsThePerson) {
    const auto before = CountRecords();
    size_t lines = 0;
    RunTutorial({[&] {
        win::input::SelectLine(quv::S.hWndLB, 0);
        Command(quv::IDM_DELPERSON);  // the default answer is No
        lines = Lines(quv::S.hWndLB).size();
    }});
    // All five people stay listed after the fixture's No answer.
    EXPECT_EQ(lines, 5u);
    // Comparing the whole maps also catches a record type that appeared or vanished.
    EXPECT_EQ(CountRecords(), before);
}

TEST_F(CommandsTest, DeletingAnEventMovesTheAmounts) {
    AnswerYes("Event Delete");
    double dPerson = 0, dPeople = 0, dEvents = 0, stored = 0;
    double peopleBefore = 0, eventsBefore = 0;
    std::vector<std::string> eventLines;
    RunTutorial({[&] {
        // The name line ends in ", " because this person's third name part is empty.
        win::input::SelectLine(quv::S.hWndLB, IndexOf(quv::S.hWndLB, "Carter, Charles, "));
        peopleBefore = quv::S.dPeople;
        eventsBefore = quv::S.dEvents;
        // Newest first: the furniture order is the second line.
        win::input::SelectLine(quv::S.hWndLB1, 1);
        Command(quv::IDM_DELEVENT);
        dPerson = quv::S.dPerson;
        dPeople = quv::S.dPeople;
        dEvents = quv::S.dEvents;
        eventLines = Lines(quv::S.hWndLB1);
        // The new amount is in the database: read it through a second connection.
        HDB h = 0;
        // A second handle on the same database shows that the new amount was written, not only
        // kept in memory.
        ASSERT_EQ(DbOpen(nullptr, quv::S.dbdPath, "quvrix.dbd", &h), 0);
        db::NameFile p{};
        int32_t number = quv::S.namefile.lNbr;
        // The key is the current person's number, so this reads back the record the delete just
        // changed.
        ASSERT_EQ(XDbRecordGetByKey(h, "namefile", "lNbr", &p, sizeof p, &number, sizeof number), 0);
        stored = p.dAmount;
        // A failed ASSERT above returns from this lambda only; the final step still chooses File
        // Exit, so the program shuts down.
        DbClose(h);
    }});
    EXPECT_EQ(win::headless::MessageBoxes().back().text,
              "About to Delete Order of office furniture - Are you SURE ?");
    // The person's amount loses the deleted 3400.50: 3250.50 - 3400.50 = -150.00.
    EXPECT_DOUBLE_EQ(dPerson, 3250.50 - 3400.50);
    EXPECT_DOUBLE_EQ(stored, dPerson);
    // Both totals drop by the same 3400.50 that left the person.
    EXPECT_DOUBLE_EQ(peopleBefore - dPeople, 3400.50);
    EXPECT_DOUBLE_EQ(eventsBefore - dEvents, 3400.50);
    EXPECT_EQ(eventLines, (std::vector<std::string>{"12/05/26 01:00 PM - Complaint about a late delivery",
                                                    "10/20/26 08:30 AM - Golf at Pine Ridge"}));
}

TEST_F(CommandsTest, SelectingAnEventMakesItCurrentAfterAReportSeries) {
    win::headless::ScriptMessageBox("Report Generation",
                                    [](const win::headless::MessageBoxRecord&) { return IDYES; });
    double dEvent = 0;
    std::string line;
    int32_t custom = -1, report = -1, merge = -1;
    std::string question;
    RunTutorial({[&] {
        win::input::SelectLine(quv::S.hWndLB, IndexOf(quv::S.hWndLB, "Carter, Charles, "));
        // A report series reads every person into the person buffer.
        quv::S.gCustom = 2;
        // The confirmation is answered Yes by the script above, so the series runs.
        Command(quv::IDM_RPTSUBSET);
        question = win::headless::MessageBoxes().back().text;
        custom = quv::S.gCustom;
        report = quv::S.gReport;
        merge = quv::S.gMerge;
        win::input::SelectLine(quv::S.hWndLB1, 1);
        dEvent = quv::S.dEvent;
        line = Text(quv::S.hWndStatic[9]);
    }});
    // Five reports, one for each person in the tutorial list.
    EXPECT_EQ(question, "About to Produce 5 Reports - Are you SURE ?");
    // After the series gCustom reads 1, gReport 0 and gMerge 0, whatever gCustom held before the
    // command.
    EXPECT_EQ(custom, 1);
    EXPECT_EQ(report, 0);
    EXPECT_EQ(merge, 0);
    // Selecting the second event line makes its 3400.50 the current event amount, which the status
    // line shows.
    EXPECT_DOUBLE_EQ(dEvent, 3400.50);
    EXPECT_EQ(line, "Sales-Selected Event     =    3400.50");
    // The Yes/No confirmation must be the only box; on failure the last box's text is printed.
    EXPECT_TRUE(win::headless::MessageBoxes().size() == 1) << Boxes().back();
}

TEST_F(CommandsTest, ReportCommandsSetTheirCodes) {
    // Each menu command is paired with the report code it should leave in gReport.
    const std::vector<std::pair<int, int32_t>> cases = {
        {quv::IDM_LABELS1, 11}, {quv::IDM_LABELS2, 12},   {quv::IDM_LABELS3, 13}, {quv::IDM_SUMACTIVITY, 21},
        {quv::IDM_SUMLAST, 22}, {quv::IDM_SUMPEOPLE, 31}, {quv::IDM_STATS, 32},
    };
    std::vector<int32_t> codes;
    int32_t afterRangeWithoutDates = -1, afterRange = -1, afterAbout = -1;
    RunTutorial({[&] {
        for (const auto& c : cases) {
            Command(c.first);
            codes.push_back(quv::S.gReport);
        }
        // The summary for the date range needs date limits.
        Command(quv::IDM_SUMRANGE);
        // Refused, so gReport still holds 32, the code from IDM_STATS, the last command in the
        // loop.
        afterRangeWithoutDates = quv::S.gReport;
        // Marks the date limits as set without the dialog; it is cleared again before the step
        // ends.
        quv::S.gDate = 1;
        Command(quv::IDM_SUMRANGE);
        afterRange = quv::S.gReport;
        // The code stays until another report command changes it.
        Command(quv::IDM_ABOUT);
        afterAbout = quv::S.gReport;
        quv::S.gDate = 0;
    }});
    ASSERT_EQ(codes.size(), cases.size());
    // On failure the menu id of the mismatching case is printed.
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(codes[i], cases[i].second) << cases[i].first;
    EXPECT_EQ(afterRangeWithoutDates, 32);
    EXPECT_EQ(afterRange, 23);
    EXPECT_EQ(afterAbout, 23);
    // Only the refused IDM_SUMRANGE shows a box; the report commands before it show none.
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Selection Error: Dates have not been set"}));
}

TEST_F(CommandsTest, NothingSelectedIsReported) {
    // Nothing is selected when the program starts, so each command is refused with its own
    // message, in order.
    RunTutorial({[&] {
        Command(quv::IDM_DELPERSON);
        Command(quv::IDM_DELEVENT);
        Command(quv::IDM_RPTPERSON);
        Command(quv::IDM_RPTRANGE);
    }});
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Selection Error: No Member Selected to Delete",
                                                 "Selection Error: No Event Selected to Delete",
                                                 "Selection Error: You have not selected a Person to print! ",
                                                 "Selection Error: Dates have not been set"}));
    // The third box, the print refusal, is a plain OK box with the hand icon.
    EXPECT_EQ(win::headless::MessageBoxes()[2].type, MB_OK | MB_ICONHAND);
}

// Ticks boxes of the subset dialog by row: 'Y', 'N' or 'B' (both).
win::headless::DialogScript TickAndOk(std::map<int, char> rows, bool cancel = false) {
    // Rows are copied into the lambda because it runs later, when the dialog opens.
    return [rows, cancel](HWND dlg) {
        for (auto [row, what] : rows) {
            // Row 3 gives box 323 and row 12 gives box 342; the N box is always 350 + row, so 353
            // and 362.
            const int yes = row <= 10 ? 320 + row : 330 + row;
            // For 'B' the Y box is clicked before the N box.
            if (what == 'Y' || what == 'B') win::input::Click(GetDlgItem(dlg, yes));
            if (what == 'N' || what == 'B') win::input::Click(GetDlgItem(dlg, 350 + row));
        }
        // 312 when `cancel` is set, 311 otherwise; only after all the ticks.
        win::input::Click(GetDlgItem(dlg, cancel ? 312 : 311));
    };
}

TEST_F(CommandsTest, SubsetsFollowTheDialogAndCancelRestores) {
    struct Seen {
        std::string count, status;
        bool anyChecked, allChecked;
        std::vector<std::string> criteria;
    };
    std::vector<Seen> seen;
    // Records, after each command, the count and status lines, both check marks and every line of
    // the criteria combo box.
    auto look = [&] {
        std::vector<std::string> criteria;
        const auto n = SendMessage(quv::S.hWndDropbox1, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < n; ++i) {
            char buf[64] = {};
            SendMessage(quv::S.hWndDropbox1, CB_GETLBTEXT, static_cast<WPARAM>(i),
                        reinterpret_cast<LPARAM>(buf));
            criteria.emplace_back(buf);
        }
        seen.push_back({Text(quv::S.hWndStatic[1]), Text(quv::S.hWndStatic[2]), Checked(quv::IDM_PEOPLEANY),
                        Checked(quv::IDM_PEOPLEALL), criteria});
    };
    RunTutorial({[&] {
        // Customers (category 1) or newsletter readers (category 4), any.
        win::headless::ScriptDialog("CHECKBOX", TickAndOk({{1, 'Y'}, {4, 'Y'}}));
        Command(quv::IDM_PEOPLEANY);
        look();
        // All Checks cancelled: the subset stays and the list is rebuilt.
        win::headless::ScriptDialog("CHECKBOX", TickAndOk({{2, 'Y'}}, true));
        // Overwriting the count shows afterwards whether the command rebuilt the list: a rebuilt
        // list rewrites it.
        SendMessage(quv::S.hWndStatic[1], WM_SETTEXT, 0, reinterpret_cast<LPARAM>("stale"));
        Command(quv::IDM_PEOPLEALL);
        look();
        // Any Check cancelled: the list is left as it is.
        SendMessage(quv::S.hWndStatic[1], WM_SETTEXT, 0, reinterpret_cast<LPARAM>("stale"));
        // No new script: the cancelling CHECKBOX script set before still answers this dialog.
        Command(quv::IDM_PEOPLEANY);
        look();
        // All: customers who are not on the newsletter.
        win::headless::ScriptDialog("CHECKBOX", TickAndOk({{1, 'Y'}, {4, 'N'}}));
        Command(quv::IDM_PEOPLEALL);
        look();
    }});
    ASSERT_EQ(seen.size(), 4u);
    // Three of the five people are customers or newsletter readers.
    EXPECT_EQ(seen[0].count, "3 of 5 Records Selected");
    EXPECT_EQ(seen[0].status, "Subset");
    EXPECT_TRUE(seen[0].anyChecked);
    EXPECT_EQ(seen[0].criteria,
              (std::vector<std::string>{"People - Any Check", "Y - Customer", "Y - Newsletter"}));
    EXPECT_EQ(seen[1].count, "3 of 5 Records Selected");
    EXPECT_TRUE(seen[1].anyChecked);
    EXPECT_FALSE(seen[1].allChecked);
    EXPECT_EQ(seen[2].count, "stale");
    // Only one person is a customer and not on the newsletter.
    EXPECT_EQ(seen[3].count, "1 of 5 Records Selected");  // Carter
    EXPECT_TRUE(seen[3].allChecked);
    EXPECT_FALSE(seen[3].anyChecked);
    EXPECT_EQ(seen[3].criteria,
              (std::vector<std::string>{"People - All Checks", "Y - Customer", "N - Newsletter"}));
}

TEST_F(CommandsTest, BothBoxesOfARowAreRefusedOneRowAtATime) {
    std::vector<std::string> messages;
    std::string checks;
    RunTutorial({[&] {
        win::headless::ScriptDialog("CHECKBOX", [&](HWND dlg) {
            // Both boxes of rows 3 and 12 are ticked, so the first OK finds two conflicting rows.
            win::input::Click(GetDlgItem(dlg, 323));  // row 3 Y
            win::input::Click(GetDlgItem(dlg, 353));  // row 3 N
            win::input::Click(GetDlgItem(dlg, 342));  // row 12 Y
            win::input::Click(GetDlgItem(dlg, 362));  // row 12 N
            // Refused with one message, and the dialog stays open.
            win::input::Click(GetDlgItem(dlg, 311));
            // Unticking row 3's N leaves only row 12 in conflict, so the next OK gives the second
            // message.
            win::input::Click(GetDlgItem(dlg, 353));  // row 3: Y only
            win::input::Click(GetDlgItem(dlg, 311));
            win::input::Click(GetDlgItem(dlg, 362));  // row 12: Y only
            // No conflicts left: the dialog is accepted.
            win::input::Click(GetDlgItem(dlg, 311));
        });
        Command(quv::IDM_PEOPLEANY);
        checks = quv::S.gChecks;
    }});
    EXPECT_EQ(Boxes(), (std::vector<std::string>{
                           "Selection Error: You may not select both (Y)es and (N)o for a single item!",
                           "Selection Error: You may not select both (Y)es and (N)o for a single item!"}));
    // One character per row, row n at index n - 1: row 3's Y at index 2 and row 12's Y at index
    // 11.
    EXPECT_EQ(checks, "  Y        Y        ");
}

TEST_F(CommandsTest, EditingLabelsDuringAnEventSubsetKeepsTheSubset) {
    std::string status, label, criteria, title;
    bool eventAny = false;
    int32_t partial = 0, event = 0;
    RunTutorial({[&] {
        // Box 324 is row 4's Y in the event subset dialog.
        win::headless::ScriptDialog("CHECKBOX", TickAndOk({{4, 'Y'}}));  // orders
        Command(quv::IDM_EVENTANY);
        win::headless::ScriptDialog("CHECKBOX", [&](HWND dlg) {
            char buf[64] = {};
            GetWindowText(dlg, buf, sizeof buf);
            title = buf;
            // Field 304 holds the fourth label, the one kept in quvPrECheck[3] and saved as
            // ECheck4.
            win::input::Retype(GetDlgItem(dlg, 304), "Purchase Order");
            win::input::Click(GetDlgItem(dlg, 311));
        });
        Command(quv::IDM_ECHECKS);
        status = Text(quv::S.hWndStatic[2]);
        eventAny = Checked(quv::IDM_EVENTANY);
        partial = quv::S.gPartial;
        event = quv::S.gEvent;
        label = quv::S.quvPrECheck[3];
        char buf[64] = {};
        SendMessage(quv::S.hWndDropbox1, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(buf));
        criteria = buf;
    }});
    EXPECT_EQ(title, "Events - System CheckBox Labels");
    EXPECT_EQ(status, "Subset");
    EXPECT_TRUE(eventAny);
    EXPECT_EQ(partial, 1);
    EXPECT_EQ(event, 1);
    EXPECT_EQ(label, "Purchase Order");
    EXPECT_EQ(criteria, "Y - Order");  // as it was when the subset was accepted
    // The new label reaches the database's settings file once the program exits.
    EXPECT_EQ(Setting(quick / "quv.ini", "ECheck4"), "Purchase Order");
}

TEST(DateStep, FollowsTheMonthLengths) {
    // The expected values show part 1 stepping the day within its own month, part 0 the month (1
    // to 12 wrapping) and part 2 the year (0 to 99 wrapping).
    const struct {
        int part;
        bool up;
        int m, d, y, expected;
    } cases[] = {
        {1, false, 5, 1, 91, 31}, {1, false, 4, 1, 91, 30}, {1, false, 2, 1, 92, 29},
        {1, false, 2, 1, 91, 28}, {1, true, 4, 30, 91, 1},  {1, true, 12, 31, 91, 1},
        {1, true, 2, 28, 91, 1},  {1, true, 2, 28, 0, 29},  {0, false, 1, 5, 91, 12},
        {0, true, 12, 5, 91, 1},  {2, true, 5, 5, 99, 0},   {2, false, 5, 5, 0, 99},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(quv::StepDatePart(c.part, c.up, c.m, c.d, c.y), c.expected)
            << c.part << (c.up ? " up " : " down ") << c.m << "/" << c.d << "/" << c.y;
    }
    // Leading spaces are skipped and reading stops at the first non-digit; text with no digits
    // gives 0.
    EXPECT_EQ(quv::DateFieldValue("  7x"), 7);
    EXPECT_EQ(quv::DateFieldValue("ab"), 0);
}

TEST_F(CommandsTest, DateLimitsDialog) {
    struct Seen {
        int32_t gDate;
        std::string start, end, status, title;
        bool checked;
    };
    std::vector<Seen> seen;
    auto look = [&](const std::string& title) {
        seen.push_back({quv::S.gDate, quv::S.quvPrStDate, quv::S.quvPrEnDate, Text(quv::S.hWndStatic[2]),
                        title, Checked(quv::IDM_SETDATE)});
    };
    std::string title;
    RunTutorial({[&] {
        // SET, type dates (one digit padded), arrows step the focused field, OK.
        win::headless::ScriptDialog("SETDATEBOX", [&](HWND dlg) {
            // Clicking SET first puts the dates in force and changes the dialog's title.
            win::input::Click(GetDlgItem(dlg, 1104));
            char buf[64] = {};
            GetWindowText(dlg, buf, sizeof buf);
            title = buf;
            // Start date 1/31/26 is typed into fields 1110 to 1112; the end date goes into 1114 to
            // 1116.
            win::input::Retype(GetDlgItem(dlg, 1110), "1");
            win::input::Retype(GetDlgItem(dlg, 1111), "31");
            win::input::Retype(GetDlgItem(dlg, 1112), "26");
            win::input::Retype(GetDlgItem(dlg, 1114), "12");
            win::input::Retype(GetDlgItem(dlg, 1115), "1");
            win::input::Retype(GetDlgItem(dlg, 1116), "26");
            win::input::Focus(GetDlgItem(dlg, 1115));
            win::input::Scroll(GetDlgItem(dlg, 1117), SB_LINEDOWN);  // 12/01 -> 12/31
            win::input::Scroll(GetDlgItem(dlg, 1113), SB_LINEUP);    // not the start date's field: nothing
            win::input::Click(GetDlgItem(dlg, 1101));
        });
        Command(quv::IDM_SETDATE);
        look(title);
        // CLEAR then CANCEL: back to what it was at opening.
        win::headless::ScriptDialog("SETDATEBOX", [](HWND dlg) {
            win::input::Click(GetDlgItem(dlg, 1103));
            win::input::Click(GetDlgItem(dlg, 1102));
        });
        Command(quv::IDM_SETDATE);
        look("");
        // CLEAR then OK: out of force, the dates kept.
        win::headless::ScriptDialog("SETDATEBOX", [](HWND dlg) {
            win::input::Click(GetDlgItem(dlg, 1103));
            win::input::Click(GetDlgItem(dlg, 1101));
        });
        Command(quv::IDM_SETDATE);
        look("");
    }});
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].title, "Set Event Search Dates - Currently SET");
    EXPECT_EQ(seen[0].gDate, 1);
    // Dates are kept as YYMMDD, the one-digit month padded: 1/31/26 becomes "260131".
    EXPECT_EQ(seen[0].start, "260131");
    // The end day was 01; stepping it down wraps to December's 31, giving "261231".
    EXPECT_EQ(seen[0].end, "261231");
    EXPECT_EQ(seen[0].status, "Date Set");
    EXPECT_TRUE(seen[0].checked);
    EXPECT_EQ(seen[1].gDate, 1);
    EXPECT_TRUE(seen[1].checked);
    // After CLEAR and OK the dates are out of force: check mark off, status back to the full
    // database, stored dates unchanged.
    EXPECT_EQ(seen[2].gDate, 0);
    EXPECT_EQ(seen[2].start, "260131");
    EXPECT_FALSE(seen[2].checked);
    EXPECT_EQ(seen[2].status, "Full DataBase");
    // The dates are kept in the settings at exit.
    EXPECT_EQ(Setting(quick / "quv.ini", "StDate"), "260131");
}

TEST_F(CommandsTest, RestoreFullListKeepsTheDateLimits) {
    std::string status, count;
    bool criteriaVisible = true, anyChecked = true;
    RunTutorial({[&] {
        win::headless::ScriptDialog("CHECKBOX", TickAndOk({{2, 'Y'}}));
        Command(quv::IDM_PEOPLEANY);
        // Date limits put in force directly, without the dialog.
        quv::S.gDate = 1;
        Command(quv::IDM_RESTORE);
        status = Text(quv::S.hWndStatic[2]);
        count = Text(quv::S.hWndStatic[1]);
        criteriaVisible = IsWindowVisible(quv::S.hWndDropbox1) != 0;
        anyChecked = Checked(quv::IDM_PEOPLEANY);
    }});
    // The subset is gone (all five counted, criteria hidden, check mark off), but the status still
    // shows the date limits.
    EXPECT_EQ(status, "Date Set");
    EXPECT_EQ(count, "5 of 5 Records Selected");
    EXPECT_FALSE(criteriaVisible);
    EXPECT_FALSE(anyChecked);
}

TEST_F(CommandsTest, HelpOpensTheFileBesideTheProgram) {
    std::string shown;
    // The viewer gets the help file's path and its HTML; returning true when the heading is found
    // means no error box is expected.
    win::SetHelpViewer([&](HWND, const std::string& path, const std::string& html) {
        shown = path;
        return html.find("<h1>QUV: Gaxora Help</h1>") != std::string::npos;
    });
    RunTutorial({[] { Command(quv::IDM_HELP); }});
    // The help file is looked up beside the running executable, found through /proc/self/exe.
    EXPECT_EQ(fs::path(shown), fs::read_symlink("/proc/self/exe").parent_path() / "quvgax.hlp");
    EXPECT_TRUE(Boxes().empty());

    // Without a viewer: the error, with the file's name as caption.
    win::SetHelpViewer(nullptr);
    // A second run in one test needs what TearDown and SetUp do between tests: a cleared driver,
    // reset shared state and the scripts again.
    win::headless::Reset();
    quv::ResetSharedState();
    win::headless::ScriptAnyMessageBox([](const win::headless::MessageBoxRecord&) { return IDOK; });
    win::headless::ScriptDialog("ABOUT", [](HWND dlg) { win::input::Click(GetDlgItem(dlg, 100)); });
    RunTutorial({[] { Command(quv::IDM_HELP); }});
    ASSERT_EQ(win::headless::MessageBoxes().size(), 1u);
    EXPECT_EQ(win::headless::MessageBoxes()[0].text, "Error opening help file");
    // The caption is the help file's path; only its file name is checked.
    EXPECT_EQ(fs::path(win::headless::MessageBoxes()[0].caption).filename(), "quvgax.hlp");
    EXPECT_EQ(win::headless::MessageBoxes()[0].type, MB_OK | MB_ICONHAND);
}

}  // namespace
