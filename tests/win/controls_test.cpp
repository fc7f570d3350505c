// List boxes, edits, buttons and combo boxes as the program's code drives
// them through messages.
#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "fixture.h"
#include "win/driver.h"

using namespace wintest;

namespace {

// Exercises the window library's list box, edit, button and combo box controls by sending them the
// messages the program sends, with win::input standing in for the user, and checks their state and
// the parent's notifications through WinTest's Log, whose entries read "WM_COMMAND id code".
// ListBoxTest creates a sorted list with id 399 and an unsorted one with id 397 under a main
// window; its helpers add a line, copy one line out using its reported length, and gather every
// line. EditTest sets up a bordered edit with id 398 the same way. The last test installs a driver
// that supplies edit state and records list insertions and removals, and checks that both reach
// it.
class ListBoxTest : public WinTest {
  protected:
    void SetUp() override {
        WinTest::SetUp();
        main = MainWindow();
        sorted = Child(main, "listbox", "", LBS_NOTIFY | LBS_SORT, 399);
        plain = Child(main, "listbox", "", LBS_NOTIFY, 397);
    }
    LRESULT Add(HWND lb, const char* text) {
        // Answers the new line's index, or LB_ERR on failure.
        return SendMessage(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    std::string Text(HWND lb, int32_t i) {
        auto len = SendMessage(lb, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
        // An out-of-range index gives a negative length, shown as "<err>" so a check fails
        // readably instead of allocating from a negative size.
        if (len < 0) return "<err>";
        // One extra byte takes the terminator that LB_GETTEXT writes; resize then drops it.
        std::string s(static_cast<size_t>(len) + 1, '\0');
        SendMessage(lb, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(s.data()));
        s.resize(static_cast<size_t>(len));
        return s;
    }
    std::vector<std::string> All(HWND lb) {
        std::vector<std::string> v;
        auto n = static_cast<int32_t>(SendMessage(lb, LB_GETCOUNT, 0, 0));
        for (int32_t i = 0; i < n; ++i) v.push_back(Text(lb, i));
        return v;
    }
    HWND main = nullptr, sorted = nullptr, plain = nullptr;
};

TEST_F(ListBoxTest, SortedListOrdersWithoutRegardToCase) {
    for (const char* s : {"smith", "Adams", "SMITH, B", "adams, c", "Baker", "b"}) Add(sorted, s);
    // Case is ignored but a shorter prefix sorts first, so "Adams" precedes "adams, c" and "b"
    // precedes "Baker".
    EXPECT_EQ(All(sorted),
              (std::vector<std::string>{"Adams", "adams, c", "b", "Baker", "smith", "SMITH, B"}));
    // The insert returns the line's index.
    EXPECT_EQ(Add(sorted, "ADAMS, A"), 1);
    // An unsorted list keeps the order of adding; LB_INSERTSTRING places
    // exactly, even in a sorted list.
    Add(plain, "b");
    Add(plain, "A");
    EXPECT_EQ(All(plain), (std::vector<std::string>{"b", "A"}));
    // LB_INSERTSTRING at 0 answers 0 even though "zzz" would sort last.
    EXPECT_EQ(SendMessage(sorted, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("zzz")), 0);
    EXPECT_EQ(Text(sorted, 0), "zzz");
}

TEST_F(ListBoxTest, SortedListKeepsOrderAndDataAtScale) {
    // 100,000 lines in random order, each with its number as item data;
    // afterwards deletions from everywhere.
    constexpr int kLines = 100000;
    std::vector<int> order(kLines);
    for (int i = 0; i < kLines; ++i) order[static_cast<size_t>(i)] = i;
    // A fixed seed keeps the insertion order the same on every run.
    std::mt19937 rng(42);
    std::shuffle(order.begin(), order.end(), rng);
    auto name = [](int i) {
        char buf[32];
        // Odd numbers get an upper-case prefix, so the list must ignore case to sort; six
        // zero-padded digits make text order match number order, so once sorted line i is name(i).
        std::snprintf(buf, sizeof buf, (i % 2) ? "NAME %06d" : "name %06d", i);
        return std::string(buf);
    };
    for (int i : order) {
        std::string n = name(i);
        auto at = static_cast<int32_t>(Add(sorted, n.c_str()));
        ASSERT_GE(at, 0);
        // Item data is set at the index the add reported, so a wrong index would show up as a
        // mismatched number below.
        SendMessage(sorted, LB_SETITEMDATA, static_cast<WPARAM>(at), i);
    }
    ASSERT_EQ(SendMessage(sorted, LB_GETCOUNT, 0, 0), kLines);
    for (int32_t i = 0; i < kLines; i += 997) {
        EXPECT_EQ(Text(sorted, i), name(i));
        EXPECT_EQ(SendMessage(sorted, LB_GETITEMDATA, static_cast<WPARAM>(i), 0), i);
    }
    // Delete every third line from the front half and check the rest.
    for (int32_t i = kLines / 2; i >= 0; i -= 3)
        SendMessage(sorted, LB_DELETESTRING, static_cast<WPARAM>(i), 0);
    auto n = static_cast<int32_t>(SendMessage(sorted, LB_GETCOUNT, 0, 0));
    std::string prev;
    for (int32_t i = 0; i < n; ++i) {
        std::string t = Text(sorted, i);
        auto data = SendMessage(sorted, LB_GETITEMDATA, static_cast<WPARAM>(i), 0);
        ASSERT_EQ(t, name(static_cast<int>(data)));
        // Comparing from character 5 skips the "NAME "/"name " prefix, leaving the digits, which
        // must rise strictly; prev starts empty, which is less than any text.
        ASSERT_LT(prev, t.substr(5));
        prev = t.substr(5);
    }
    // 99999 is the largest number and lies outside the front half, so it is never deleted and
    // stays on the last line.
    EXPECT_EQ(SendMessage(sorted, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                          reinterpret_cast<LPARAM>("NAME 099999")),
              n - 1);
}

TEST_F(ListBoxTest, FindStringMatchesPrefixesFromAfterTheStartAndWraps) {
    for (const char* s : {"Abbot", "Adams", "adamson", "Baker", "Carter"}) Add(sorted, s);
    // Each case gives the start index, the prefix and the index expected, -1 meaning not found.
    struct Case {
        int start;
        const char* text;
        LRESULT found;
    } cases[] = {
        {-1, "ada", 1},                      // first prefix match from the top
        {1, "ada", 2},                       // search starts after the start line
        {2, "ADA", 1},                       // and wraps around
        {-1, "adamson", 2},                  //
        {-1, "adamsons", -1},                // longer than any line
        {-1, "arter", -1},                   // a prefix, not a substring
        {3, "", 4},                          // an empty prefix matches the next line
        {4, "b", 3},          {99, "a", 0},  // a start out of range searches from the top
    };
    for (const auto& c : cases)
        EXPECT_EQ(SendMessage(sorted, LB_FINDSTRING, static_cast<WPARAM>(c.start),
                              reinterpret_cast<LPARAM>(c.text)),
                  c.found)
            << c.start << " " << c.text;
    // An exact search ignores case but needs the whole line, so "Adam" finds nothing.
    EXPECT_EQ(
        SendMessage(sorted, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("ADAMS")),
        1);
    EXPECT_EQ(
        SendMessage(sorted, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("Adam")),
        LB_ERR);
    // The plain list is still empty here.
    EXPECT_EQ(SendMessage(plain, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("x")),
              LB_ERR);
    // LB_SELECTSTRING finds by prefix as LB_FINDSTRING does and also selects the line it finds.
    EXPECT_EQ(SendMessage(sorted, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("bak")),
              3);
    EXPECT_EQ(SendMessage(sorted, LB_GETCURSEL, 0, 0), 3);
}

TEST_F(ListBoxTest, ItemDataAndSelectionFollowTheirLines) {
    Add(sorted, "m");
    // 0x7FFFFFFF, the largest positive 32-bit value, must come back unchanged.
    SendMessage(sorted, LB_SETITEMDATA, 0, 0x7FFFFFFF);
    SendMessage(sorted, LB_SETCURSEL, 0, 0);
    Add(sorted, "a");  // lands before the selected line
    // "a" sorts before "m", so the selection and the item data move to index 1 with their line.
    EXPECT_EQ(SendMessage(sorted, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(SendMessage(sorted, LB_GETITEMDATA, 1, 0), 0x7FFFFFFF);
    EXPECT_EQ(SendMessage(sorted, LB_GETITEMDATA, 0, 0), 0);
    // Out of range: LB_ERR everywhere.
    EXPECT_EQ(SendMessage(sorted, LB_GETITEMDATA, 2, 0), LB_ERR);
    EXPECT_EQ(SendMessage(sorted, LB_SETITEMDATA, 2, 5), LB_ERR);
    EXPECT_EQ(SendMessage(sorted, LB_GETTEXTLEN, 2, 0), LB_ERR);
    EXPECT_EQ(SendMessage(sorted, LB_DELETESTRING, 2, 0), LB_ERR);
    EXPECT_EQ(SendMessage(sorted, LB_SETCURSEL, 2, 0), LB_ERR);
    // Deleting a line before the selection moves it; deleting it clears it.
    EXPECT_EQ(SendMessage(sorted, LB_DELETESTRING, 0, 0), 1);
    EXPECT_EQ(SendMessage(sorted, LB_GETCURSEL, 0, 0), 0);
    SendMessage(sorted, LB_DELETESTRING, 0, 0);
    EXPECT_EQ(SendMessage(sorted, LB_GETCURSEL, 0, 0), LB_ERR);
    // LB_SETCURSEL -1 clears the selection and answers LB_ERR, as Windows.
    Add(plain, "x");
    SendMessage(plain, LB_SETCURSEL, 0, 0);
    EXPECT_EQ(SendMessage(plain, LB_SETCURSEL, static_cast<WPARAM>(-1), 0), LB_ERR);
    EXPECT_EQ(SendMessage(plain, LB_GETCURSEL, 0, 0), LB_ERR);
    // Programmatic selection sends no notification.
    EXPECT_TRUE(Log().empty());
}

TEST_F(ListBoxTest, UserSelectionNotifiesTheParent) {
    Add(plain, "one");
    Add(plain, "two");
    // The first click gives focus (LBN_SETFOCUS, 4) then selects (LBN_SELCHANGE, 1); the double
    // click selects then sends LBN_DBLCLK (2).
    ASSERT_TRUE(win::input::SelectLine(plain, 1));
    ASSERT_TRUE(win::input::DoubleClickLine(plain, 0));
    EXPECT_EQ(Log(), (std::vector<std::string>{"WM_COMMAND 397 4", "WM_COMMAND 397 1", "WM_COMMAND 397 1",
                                               "WM_COMMAND 397 2"}));
    EXPECT_EQ(SendMessage(plain, LB_GETCURSEL, 0, 0), 0);
    // Selecting a line past the end fails.
    EXPECT_FALSE(win::input::SelectLine(plain, 2));
}

class EditTest : public WinTest {
  protected:
    void SetUp() override {
        WinTest::SetUp();
        main = MainWindow();
        edit = Child(main, "edit", "", WS_BORDER, 398);
    }
    std::string Text() {
        char buf[256];
        GetWindowText(edit, buf, sizeof buf);
        return buf;
    }
    HWND main = nullptr, edit = nullptr;
};

TEST_F(EditTest, LimitCountsBytesAndNeverCutsACharacter) {
    // "é" is two bytes, "€" three.
    struct Case {
        int limit;
        const char* typed;
        const char* kept;
    } cases[] = {
        {4, "abcdef", "abcd"},
        {4, "abc\xC3\xA9", "abc"},           // the é would need bytes 4 and 5
        {5, "abc\xC3\xA9x", "abc\xC3\xA9"},  // fits exactly
        {3, "\xE2\x82\xAC\xE2\x82\xAC", "\xE2\x82\xAC"},
        {2, "\xE2\x82\xAC", ""},
    };
    for (const auto& c : cases) {
        SetWindowText(edit, "");
        SendMessage(edit, EM_LIMITTEXT, static_cast<WPARAM>(c.limit), 0);
        // The log is cleared so its last entry comes from this typing.
        Log().clear();
        ASSERT_TRUE(win::input::Type(edit, c.typed));
        EXPECT_EQ(Text(), c.kept) << c.typed;
        // What did not fit is reported.
        EXPECT_EQ(Log().back(), "WM_COMMAND 398 " + std::to_string(EN_MAXTEXT)) << c.typed;
    }
    // Setting the text is not limited, but copying it out cuts at a
    // character boundary: a buffer of 5 bytes takes "ab" and the é.
    SetWindowText(edit, "ab\xC3\xA9\xC3\xA9");
    char buf[5];
    // GetWindowText answers the bytes copied: 5 bytes leave room for "ab", one é and the
    // terminator, not the second é.
    EXPECT_EQ(GetWindowText(edit, buf, sizeof buf), 4);
    EXPECT_STREQ(buf, "ab\xC3\xA9");
    char small[4];
    // With 4 bytes only 3 are free, and the é's first byte alone would cut the character, so just
    // "ab" is copied.
    EXPECT_EQ(GetWindowText(edit, small, sizeof small), 2);
    EXPECT_STREQ(small, "ab");
    // The length counts bytes, 6 here, not characters.
    EXPECT_EQ(GetWindowTextLength(edit), 6);
}

TEST_F(EditTest, SettingTheTextClearsModifiedAndUndo) {
    win::input::Type(edit, "typed");
    // Typing marks the edit modified and makes undo possible.
    EXPECT_TRUE(SendMessage(edit, EM_GETMODIFY, 0, 0));
    EXPECT_TRUE(SendMessage(edit, EM_CANUNDO, 0, 0));
    SetWindowText(edit, "loaded");
    EXPECT_FALSE(SendMessage(edit, EM_GETMODIFY, 0, 0));
    EXPECT_FALSE(SendMessage(edit, EM_CANUNDO, 0, 0));
    EXPECT_EQ(Text(), "loaded");
    SendMessage(edit, EM_SETMODIFY, TRUE, 0);
    EXPECT_TRUE(SendMessage(edit, EM_GETMODIFY, 0, 0));
    // A single-line edit reports the new text; a multi-line one does not.
    HWND memo = Child(main, "edit", "", ES_MULTILINE, 397);
    Log().clear();
    SetWindowText(edit, "a");
    SetWindowText(memo, "b");
    EXPECT_EQ(Log(), (std::vector<std::string>{"WM_COMMAND 398 " + std::to_string(EN_UPDATE),
                                               "WM_COMMAND 398 " + std::to_string(EN_CHANGE)}));
}

TEST_F(EditTest, UndoRestoresTheTextBeforeTheLastChangeAndRedoes) {
    SetWindowText(edit, "Hello");
    // Puts the caret at the end of "Hello" so the typing appends.
    SendMessage(edit, EM_SETSEL, 0, MAKELONG(5, 5));
    win::input::Type(edit, " world");
    EXPECT_EQ(Text(), "Hello world");
    EXPECT_TRUE(SendMessage(edit, EM_UNDO, 0, 0));
    EXPECT_EQ(Text(), "Hello");
    EXPECT_TRUE(SendMessage(edit, EM_UNDO, 0, 0));  // undoing the undo
    EXPECT_EQ(Text(), "Hello world");
    // Selection replaced by typing, then undone.
    SendMessage(edit, EM_SETSEL, 0, MAKELONG(0, 5));
    // EM_GETSEL packs the start in the low word and the end in the high word.
    EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), MAKELONG(0, 5));
    win::input::Type(edit, "Bye");
    EXPECT_EQ(Text(), "Bye world");
    // WM_UNDO undoes the replacement of the selection as EM_UNDO does.
    SendMessage(edit, WM_UNDO, 0, 0);
    EXPECT_EQ(Text(), "Hello world");
}

TEST_F(EditTest, CutCopyPasteGoThroughTheClipboard) {
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    SetWindowText(edit, "abcdef");
    // Selects "bc", which the cut moves to the clipboard and the paste at offset 4, the end of
    // "adef", puts back.
    SendMessage(edit, EM_SETSEL, 0, MAKELONG(1, 3));
    SendMessage(edit, WM_CUT, 0, 0);
    EXPECT_EQ(Text(), "adef");
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    SendMessage(edit, EM_SETSEL, 0, MAKELONG(4, 4));
    SendMessage(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(), "adefbc");
    EXPECT_TRUE(SendMessage(edit, EM_GETMODIFY, 0, 0));
}

TEST_F(WinTest, ButtonsCheckAndNotify) {
    HWND main = MainWindow();
    // An auto check box toggles itself on click; a plain BS_CHECKBOX only notifies and stays
    // unchecked.
    HWND check = Child(main, "button", "Check", BS_AUTOCHECKBOX, 215);
    HWND manual = Child(main, "button", "Manual", BS_CHECKBOX, 216);
    HWND push = Child(main, "button", "Add", BS_PUSHBUTTON, 131);
    win::input::Click(check);
    win::input::Click(manual);
    win::input::Click(push);
    EXPECT_EQ(SendMessage(check, BM_GETCHECK, 0, 0), 1);
    EXPECT_EQ(SendMessage(manual, BM_GETCHECK, 0, 0), 0);  // the program checks a plain check box
    EXPECT_EQ(Log(), (std::vector<std::string>{"WM_COMMAND 215 0", "WM_COMMAND 216 0", "WM_COMMAND 131 0"}));
    // A disabled button cannot be clicked.
    EnableWindow(push, FALSE);
    // Click reports failure and no notification is logged.
    EXPECT_FALSE(win::input::Click(push));
    EXPECT_EQ(Log().size(), 3u);
}

TEST_F(WinTest, AutoRadioButtonsClearTheirGroupOnly) {
    HWND main = MainWindow();
    // WS_GROUP starts a group, so a, b and c form one group and other starts another that clicks
    // in the first leave alone.
    HWND a = Child(main, "button", "Tab", BS_AUTORADIOBUTTON | WS_GROUP, 1);
    HWND b = Child(main, "button", "Comma", BS_AUTORADIOBUTTON, 2);
    HWND c = Child(main, "button", "Custom", BS_AUTORADIOBUTTON, 3);
    HWND other = Child(main, "button", "Other group", BS_AUTORADIOBUTTON | WS_GROUP, 4);
    SendMessage(other, BM_SETCHECK, 1, 0);
    win::input::Click(a);
    win::input::Click(c);
    EXPECT_EQ(SendMessage(a, BM_GETCHECK, 0, 0), 0);
    EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), 0);
    EXPECT_EQ(SendMessage(c, BM_GETCHECK, 0, 0), 1);
    EXPECT_EQ(SendMessage(other, BM_GETCHECK, 0, 0), 1);
    // CheckRadioButton checks 2 and clears the rest of the range 1 to 3.
    CheckRadioButton(main, 1, 3, 2);
    EXPECT_EQ(IsDlgButtonChecked(main, 2), 1u);
    EXPECT_EQ(IsDlgButtonChecked(main, 3), 0u);
}

TEST_F(WinTest, DropDownListShowsItsSelectedLine) {
    HWND main = MainWindow();
    HWND combo = Child(main, "combobox", "Criteria", CBS_DROPDOWNLIST | CBS_HASSTRINGS, 389);
    SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("People - Any"));
    SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Category 1"));
    EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 2);
    // A drop-down list has no text until a line is selected.
    EXPECT_EQ(GetWindowTextLength(combo), 0);
    SendMessage(combo, CB_SETCURSEL, 1, 0);
    char buf[32];
    GetWindowText(combo, buf, sizeof buf);
    EXPECT_STREQ(buf, "Category 1");
    win::input::SelectComboLine(combo, 0);
    // A user selection sends CBN_SELCHANGE (1).
    EXPECT_EQ(Log().back(), "WM_COMMAND 389 1");
    SendMessage(combo, CB_RESETCONTENT, 0, 0);
    // Emptying the combo box also clears its selection.
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), CB_ERR);
}

}  // namespace

namespace {

// A driver that supplies its own edit state, as a widget toolkit does, and
// counts the list changes it is told of.
class WidgetDriver final : public win::Driver {
  public:
    bool Wait(HWND) override { return false; }
    int MessageBox(HWND, const char*, const char*, unsigned) override { return 0; }
    // The caller owns the new state; last is a non-owning pointer to the newest one, kept for the
    // test to inspect.
    std::unique_ptr<win::EditState> CreateEditState(HWND, DWORD) override {
        auto s = win::NewMemoryEditState();
        last = s.get();
        return s;
    }
    // Each insertion records its index and count; each removal records its index.
    void ListInserted(HWND, int32_t index, int32_t count) override { inserted.push_back({index, count}); }
    void ListRemoved(HWND, int32_t index) override { removed.push_back(index); }
    win::EditState* last = nullptr;
    std::vector<std::pair<int32_t, int32_t>> inserted;
    std::vector<int32_t> removed;
};

TEST(DriverTest, EditStateComesFromTheDriverAndListChangesReachIt) {
    win::headless::Install();
    WidgetDriver driver;
    win::SetDriver(&driver);
    // Restore's destructor reinstalls the headless driver even when an ASSERT ends the test early,
    // so later tests never see this local driver after it is gone.
    struct Restore {
        ~Restore() { win::headless::Install(); }
    } restore;
    HWND top = CreateWindow("static", "top", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                            nullptr, nullptr);
    HWND edit =
        CreateWindow("edit", "initial", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, top, nullptr, nullptr, nullptr);
    ASSERT_NE(driver.last, nullptr);
    // The widget's state is the edit's state, both ways.
    EXPECT_EQ(driver.last->Text(), "initial");
    driver.last->SetText("from the widget");
    driver.last->SetModified(true);
    char buf[32];
    GetWindowText(edit, buf, sizeof buf);
    EXPECT_STREQ(buf, "from the widget");
    EXPECT_TRUE(SendMessage(edit, EM_GETMODIFY, 0, 0));
    SetWindowText(edit, "from the program");
    EXPECT_EQ(driver.last->Text(), "from the program");
    // Setting the text from the program clears the modified flag in the widget's state too.
    EXPECT_FALSE(driver.last->Modified());

    HWND list = CreateWindow("listbox", "", WS_CHILD | WS_VISIBLE | LBS_SORT, 0, 0, 10, 10, top, nullptr,
                             nullptr, nullptr);
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("b"));
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("a"));
    SendMessage(list, LB_DELETESTRING, 1, 0);
    // "b" is inserted at 0, then "a" sorts before it at 0 as well, so deleting index 1 removes
    // "b".
    EXPECT_EQ(driver.inserted, (std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {0, 1}}));
    EXPECT_EQ(driver.removed, (std::vector<int32_t>{1}));
}

}  // namespace
