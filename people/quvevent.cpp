// The event dialog "EVENTBOX": adds or updates an event of the person
// selected in the people list, with its date and time (typed, or stepped
// with two small scroll bars), description, categories, amount and
// comments. Saving adds the change of the event's amount to the person's
// running total and to the totals the main window shows.
#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "db/requests.h"
#include "people/people.h"
#include "resources/ids.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "win/user.h"
#include "zumlink/zumlink.h"

namespace quv {

namespace {

enum : int {
    IDC_MONTH = 503,
    IDC_DAY = 504,
    IDC_YEAR = 505,
    IDC_HOUR = 506,
    IDC_MINUTE = 507,
    IDC_MERIDIEM = 508,
    IDC_DATEBAR = 509,
    IDC_TIMEBAR = 510,
    IDC_DESC = 511,
    IDC_EVCOMMENTS = 512,
    IDC_EVAMOUNT = 540,
    IDC_EVAMOUNTLABEL = 541,
    IDC_EVOK = 501,
    IDC_EVCANCEL = 502,
    IDC_COPYEVENT = 570,
    IDC_PASTEEVENT = 571,
};

// Edit limits handed to EM_LIMITTEXT in OnInitDialog: the description, the comment box and the
// amount text, in characters.
constexpr int kDescLimit = 60;
constexpr int kCommentLimit = 1024;
constexpr int kAmountLimit = 15;

// The dialog's state while it runs; the copied event outlives it.
struct EventDialog {
    double dOldAmount = 0;  // the amount already counted in the totals
    int32_t line = -1;      // update: the event list line being edited
    int stored = 0;         // add: 1 once the record is added, 2 once connected
};
// The single dialog state, reset by OnInitDialog each time the dialog opens, so only one event
// dialog at a time can use it.
EventDialog E;

// The category box of category i (0 to 19).
int CheckId(int i) {
    return 513 + i;
}

// Fills the controls from S.detail, the event last read, saved or pasted. Category boxes are only
// ever checked, for 'Y', never cleared. The amount shows two decimals, so 12.5 appears as "12.50".
void ShowEvent(HWND hDlg) {
    const db::Detail& d = S.detail;
    SetDlgItemText(hDlg, IDC_MONTH, d.szMonth);
    SetDlgItemText(hDlg, IDC_DAY, d.szDay);
    SetDlgItemText(hDlg, IDC_YEAR, d.szYear);
    SetDlgItemText(hDlg, IDC_HOUR, d.szHour);
    SetDlgItemText(hDlg, IDC_MINUTE, d.szMinute);
    SetDlgItemText(hDlg, IDC_MERIDIEM, d.szMeridiem);
    SetDlgItemText(hDlg, IDC_DESC, d.szDesc);
    char amount[64];
    std::snprintf(amount, sizeof amount, "%.2f", d.dAmount);
    SetDlgItemText(hDlg, IDC_EVAMOUNT, amount);
    for (int i = 0; i < db::kCategories; ++i) {
        if (d.szChecks[i] == 'Y') CheckDlgButton(hDlg, CheckId(i), 1);
    }
}

// A field read as a decimal number; text that is not a number reads as 0.
int ReadNumber(HWND hDlg, int id) {
    // atoi reads the leading digits, so "7x" gives 7, and an empty field gives 0.
    char text[16] = {};
    GetDlgItemText(hDlg, id, text, sizeof text);
    return std::atoi(text);
}

void WriteNumber(HWND hDlg, int id, int value) {
    char text[16];
    // Two digits with a leading zero, so 5 is written as "05".
    std::snprintf(text, sizeof text, "%02d", value);
    SetDlgItemText(hDlg, id, text);
    SendDlgItemMessage(hDlg, id, EM_SETSEL, 0, MAKELONG(1, 2));
}

// The months of 31 days; StepDate treats every other month as having at most 30, with February
// capped further.
bool LongMonth(int month) {
    return month == 1 || month == 3 || month == 5 || month == 7 || month == 8 || month == 10 || month == 12;
}

// Steps only the field that last had focus (S.nLastField, set on EN_SETFOCUS in EVENTPROC); with
// the time fields or nothing focused it does nothing. Values wrap: month 12 up gives 1, year 99 up
// gives 0.
void StepDate(HWND hDlg, bool up) {
    const int month = ReadNumber(hDlg, IDC_MONTH);
    int day = ReadNumber(hDlg, IDC_DAY);
    const int year = ReadNumber(hDlg, IDC_YEAR);
    switch (S.nLastField) {
        case IDC_MONTH: {
            int m = month + (up ? 1 : -1);
            if (m > 12) m = 1;
            if (m < 1) m = 12;
            WriteNumber(hDlg, IDC_MONTH, m);
            break;
        }
        case IDC_DAY: {
            // The year is two digits, so 00 counts as a leap year.
            const bool leap = year % 4 == 0;
            if (up) {
                ++day;
                if (day > 31) day = 1;
                // For example, day 30 of month 4 stepped up becomes 31, then 1 here because April
                // is not a long month.
                if (day > 30 && !LongMonth(month)) day = 1;
                if (month == 2 && day > (leap ? 29 : 28)) day = 1;
            } else {
                --day;
                // Stepping down from day 1 wraps to 31, then the next two lines pull it back.
                // Month 4 ends at 30; month 2 ends at 28, or 29 in a leap year.
                if (day < 1) day = 31;
                if (day > 30 && !LongMonth(month)) day = 30;
                if (month == 2 && day > (leap ? 29 : 28)) day = leap ? 29 : 28;
            }
            WriteNumber(hDlg, IDC_DAY, day);
            break;
        }
        case IDC_YEAR: {
            int y = year + (up ? 1 : -1);
            if (y > 99) y = 0;
            if (y < 0) y = 99;
            WriteNumber(hDlg, IDC_YEAR, y);
            break;
        }
        default:
            break;
    }
}

// Any text other than exactly "PM" becomes "PM", so "AM" and an empty field both turn into "PM".
void Flip(char* ampm, size_t size) {
    std::snprintf(ampm, size, "%s", std::strcmp(ampm, "PM") == 0 ? "AM" : "PM");
}

// The meridiem changes where the clock passes between 11 and 12. Up: 11 AM gives 12 PM, and 12 PM
// gives 1 PM with no flip. Down: 12 PM gives 11 AM, and 1 AM gives 12 AM with no flip.
void StepTime(HWND hDlg, bool up) {
    int hour = ReadNumber(hDlg, IDC_HOUR);
    const int minute = ReadNumber(hDlg, IDC_MINUTE);
    // Three bytes hold the two letters and the terminator, so longer field text is cut to two
    // characters.
    char szAmpm[3] = {};
    GetDlgItemText(hDlg, IDC_MERIDIEM, szAmpm, sizeof szAmpm);
    switch (S.nLastField) {
        case IDC_HOUR:
            if (up) {
                if (hour == 11) Flip(szAmpm, sizeof szAmpm);
                if (++hour > 12) hour = 1;
            } else {
                if (--hour < 1) hour = 12;
                if (hour == 11) Flip(szAmpm, sizeof szAmpm);
            }
            SetDlgItemText(hDlg, IDC_MERIDIEM, szAmpm);
            WriteNumber(hDlg, IDC_HOUR, hour);
            break;
        case IDC_MINUTE: {
            int m = minute + (up ? 1 : -1);
            if (m > 59) m = 0;
            if (m < 0) m = 59;
            WriteNumber(hDlg, IDC_MINUTE, m);
            break;
        }
        case IDC_MERIDIEM:
            // Compared without regard to case, unlike Flip, so "am" steps to "PM" and anything
            // else steps to "AM".
            SetDlgItemText(hDlg, IDC_MERIDIEM, strcasecmp(szAmpm, "AM") == 0 ? "PM" : "AM");
            SendDlgItemMessage(hDlg, IDC_MERIDIEM, EM_SETSEL, 0, MAKELONG(1, 2));
            break;
        default:
            break;
    }
}

// Acts only on the arrow clicks of the two bars; paging and dragging do nothing. The bar is found
// by matching the low 16 bits of each bar's handle against the high word of lParam. An up arrow
// steps forward.
void OnScroll(HWND hDlg, WPARAM wParam, LPARAM lParam) {
    const WORD code = LOWORD(static_cast<uintptr_t>(wParam));
    if (code != SB_LINEUP && code != SB_LINEDOWN) return;
    const auto bar = HIWORD(static_cast<uintptr_t>(lParam));
    auto is = [&](int id) { return (reinterpret_cast<uintptr_t>(GetDlgItem(hDlg, id)) & 0xFFFF) == bar; };
    if (is(IDC_DATEBAR)) {
        StepDate(hDlg, code == SB_LINEUP);
    } else if (is(IDC_TIMEBAR)) {
        StepTime(hDlg, code == SB_LINEUP);
    }
}

// Reads a date or time number into its two-character field, a single digit
// with a leading zero, so dates keep their order as text. False, after
// telling the user, when the field is empty or not a number.
bool ReadTwoDigits(HWND hDlg, int id, const char* name, char (&field)[3]) {
    // Eight bytes, so text longer than two characters still reads as long enough to be rejected.
    // Examples: "7" becomes "07", "12" is kept, "" and "1a" are refused.
    char text[8] = {};
    GetDlgItemText(hDlg, id, text, sizeof text);
    const size_t n = std::strlen(text);
    bool digits = n >= 1 && n <= 2;
    for (size_t i = 0; i < n; ++i) digits = digits && std::isdigit(static_cast<unsigned char>(text[i])) != 0;
    if (!digits) {
        char message[96];
        std::snprintf(message, sizeof message, "The %s must be a number of one or two digits.", name);
        MessageBox(hDlg, message, "Event Date and Time", MB_OK | MB_ICONEXCLAMATION);
        SetFocus(GetDlgItem(hDlg, id));
        return false;
    }
    std::snprintf(field, sizeof field, "%s%s", n == 1 ? "0" : "", text);
    return true;
}

// Opens on the selected event: false when the dialog ended.
bool OpenUpdate(HWND hDlg) {
    // The event line is taken from the event list (hWndLB1), while FetchSelectedPerson takes the
    // person from the people list. The person is fetched first so that FindEventByLine walks that
    // person's events.
    E.line = static_cast<int32_t>(SendMessage(S.hWndLB1, LB_GETCURSEL, 0, 0));
    S.sCurSel = E.line;
    char text[256] = {};
    // A line too long for the buffer is treated as no selection, so LB_GETTEXT below can never
    // overrun `text`.
    const bool selected =
        E.line != LB_ERR && SendMessage(S.hWndLB1, LB_GETTEXTLEN, static_cast<WPARAM>(E.line), 0) <
                                static_cast<LRESULT>(sizeof text);
    const int32_t person = selected ? FetchSelectedPerson() : LB_ERR;
    if (person == LB_ERR) {
        MessageBox(hDlg, "You have not selected an Event to update! ", "Selection Error",
                   MB_OK | MB_ICONHAND);
        EndDialog(hDlg, 0);
        return false;
    }
    if (person != 0) {
        DbError(S.hWndTOP, person, "quvevent", 110);
        EndDialog(hDlg, 0);
        return false;
    }
    SendMessage(S.hWndLB1, LB_GETTEXT, static_cast<WPARAM>(E.line), reinterpret_cast<LPARAM>(text));
    // An event that cannot be read is not saved over with empty fields.
    if (FindEventByLine(text, "quvevent", 123, 147) != 0) {
        EndDialog(hDlg, 0);
        return false;
    }
    S.gFile = 1;
    S.gAction = 2;
    S.gDisplay = 1;
    // MsgSave moves the event's comment text between the comment box and the chunk records as
    // these three flags say. It has to follow FindEventByLine, which leaves the event as the
    // current record.
    MsgSave(GetDlgItem(hDlg, IDC_EVCOMMENTS));
    ShowEvent(hDlg);
    return true;
}

// Opens a new event for the selected person: false when the dialog ended.
bool OpenAdd(HWND hDlg) {
    // Adding needs only a selected person; no event has to be selected.
    const int32_t person = FetchSelectedPerson();
    if (person == LB_ERR) {
        MessageBox(hDlg, "You have not selected an Member for the Event! ", "Selection Error",
                   MB_OK | MB_ICONHAND);
        EndDialog(hDlg, 0);
        return false;
    }
    if (person != 0) {
        DbError(S.hWndTOP, person, "quvevent", 100);
        EndDialog(hDlg, 0);
        return false;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    FillEventClock(local, S.detail);
    // A zero amount makes E.dOldAmount 0, so on OK the whole amount entered is added to the
    // totals.
    S.detail.dAmount = 0;
    SetDlgItemText(hDlg, IDC_MONTH, S.detail.szMonth);
    SetDlgItemText(hDlg, IDC_DAY, S.detail.szDay);
    SetDlgItemText(hDlg, IDC_YEAR, S.detail.szYear);
    SetDlgItemText(hDlg, IDC_HOUR, S.detail.szHour);
    SetDlgItemText(hDlg, IDC_MINUTE, S.detail.szMinute);
    SetDlgItemText(hDlg, IDC_MERIDIEM, S.detail.szMeridiem);
    SetDlgItemText(hDlg, IDC_EVAMOUNT, "0.00");

    // A call just dialled is described by its kind and number, from the
    // dialled person's first address.
    const char* kind = S.gHome == 1       ? S.quvPrHome
                       : S.gBusiness == 1 ? S.quvPrBusiness
                       : S.gFax == 1      ? S.quvPrFax
                                          : nullptr;
    if (kind != nullptr) {
        // The read status is not checked, so the number comes from whatever the address buffer
        // holds afterwards.
        XDbSetGetFirst(S.hDb, db::kNameFile, db::kAddress, &S.address, db::kAddressSize);
        const char* number = S.gHome == 1       ? S.address.szHomePhone
                             : S.gBusiness == 1 ? S.address.szBusPhone
                                                : S.address.szFaxPhone;
        // Sized like the record field, so snprintf cuts the text to what the field can hold.
        char desc[sizeof S.detail.szDesc];
        std::snprintf(desc, sizeof desc, "%s - %s", kind, number);
        SetDlgItemText(hDlg, IDC_DESC, desc);
    }
    return true;
}

BOOL OnInitDialog(HWND hDlg) {
    HMENU sys = GetSystemMenu(hDlg, FALSE);
    AppendMenu(sys, MF_STRING, IDC_COPYEVENT, "C&opy Event");
    AppendMenu(sys, MF_STRING, IDC_PASTEEVENT, "&Paste Event");
    E = EventDialog{};
    // Zero means no field is focused yet, so the scroll bars do nothing until a date or time field
    // has had focus.
    S.nLastField = 0;
    for (int i = 0; i < db::kCategories; ++i) SetDlgItemText(hDlg, CheckId(i), S.quvPrECheck[i]);
    SetDlgItemText(hDlg, IDC_EVAMOUNTLABEL, S.quvPrNumeric);

    // Both open paths end the dialog themselves on failure; TRUE is still returned from
    // WM_INITDIALOG.
    if (!(S.uStatus == 1 ? OpenUpdate(hDlg) : OpenAdd(hDlg))) return TRUE;

    char caption[128];
    std::snprintf(caption, sizeof caption, "%s - %s %s %s", S.quvPrSystem, S.namefile.szfName,
                  S.namefile.szInitial, S.namefile.szlName);
    SetWindowText(hDlg, caption);
    // Relies on the ids from month to meridiem being consecutive (503 to 508).
    for (int id = IDC_MONTH; id <= IDC_MERIDIEM; ++id) SendDlgItemMessage(hDlg, id, EM_LIMITTEXT, 2, 0);
    SendDlgItemMessage(hDlg, IDC_DESC, EM_LIMITTEXT, kDescLimit, 0);
    SendDlgItemMessage(hDlg, IDC_EVCOMMENTS, EM_LIMITTEXT, kCommentLimit, 0);
    SendDlgItemMessage(hDlg, IDC_EVAMOUNT, EM_LIMITTEXT, kAmountLimit, 0);
    // Set last, after the open path has read the event (update) or zeroed the amount (add).
    E.dOldAmount = S.detail.dAmount;
    return TRUE;
}

void OnOk(HWND hDlg) {
    db::Detail& d = S.detail;
    // Every date and time field is checked before anything changes.
    char month[3], day[3], year[3], hour[3], minute[3];
    if (!ReadTwoDigits(hDlg, IDC_MONTH, "Month", month) || !ReadTwoDigits(hDlg, IDC_DAY, "Day", day) ||
        !ReadTwoDigits(hDlg, IDC_YEAR, "Year", year) || !ReadTwoDigits(hDlg, IDC_HOUR, "Hour", hour) ||
        !ReadTwoDigits(hDlg, IDC_MINUTE, "Minute", minute)) {
        return;
    }
    // Each copy is three bytes: two digits and the terminator written by ReadTwoDigits.
    std::memcpy(d.szMonth, month, sizeof month);
    std::memcpy(d.szDay, day, sizeof day);
    std::memcpy(d.szYear, year, sizeof year);
    std::memcpy(d.szHour, hour, sizeof hour);
    std::memcpy(d.szMinute, minute, sizeof minute);
    GetDlgItemText(hDlg, IDC_MERIDIEM, d.szMeridiem, sizeof d.szMeridiem);
    GetDlgItemText(hDlg, IDC_DESC, d.szDesc, sizeof d.szDesc);
    char amount[81] = {};
    GetDlgItemText(hDlg, IDC_EVAMOUNT, amount, sizeof amount);
    d.dAmount = ParseAmount(amount);
    // Year first, then month and day, so sorting the text sorts the dates. For example, year "05",
    // month "11" and day "09" give "051109".
    std::snprintf(d.szDate, sizeof d.szDate, "%s%s%s", d.szYear, d.szMonth, d.szDay);
    for (int i = 0; i < db::kCategories; ++i)
        d.szChecks[i] = IsDlgButtonChecked(hDlg, CheckId(i)) == 1 ? 'Y' : 'N';
    d.szChecks[db::kCategories] = '\0';

    // The difference is counted once: a second OK after a failed save adds
    // only what changed since.
    const double diff = d.dAmount - E.dOldAmount;
    E.dOldAmount = d.dAmount;
    S.dPeople += diff;
    S.dEvents += diff;
    S.namefile.dAmount += diff;
    S.dPerson = S.namefile.dAmount;
    S.dEvent = 0;

    // The person record, holding the new running total, is written before the event. If it fails,
    // the event is left alone and the dialog stays open.
    int32_t status = XDbRecordUpdate(S.hDb, db::kNameFile, &S.namefile, db::kNameFileSize);
    if (status != 0) {
        DbError(S.hWndTOP, status, "quvevent", 625);
        return;
    }
    char line[128];
    FormatEventLine(d, line, sizeof line);
    if (S.uStatus == 1) {
        status = XDbRecordUpdate(S.hDb, db::kDetail, &d, db::kDetailSize);
        if (status != 0) {
            DbError(S.hWndTOP, status, "quvevent", 633);
            return;
        }
        // Reconnecting puts the event at its place in date order.
        DbSetDelete(S.hDb, db::kNameFile, db::kDetail);
        DbSetAdd(S.hDb, db::kNameFile, db::kDetail);
        // The line keeps its old position in the list, even though the reconnect above may have
        // moved the event within the set.
        SendMessage(S.hWndLB1, LB_DELETESTRING, static_cast<WPARAM>(E.line), 0);
        SendMessage(S.hWndLB1, LB_INSERTSTRING, static_cast<WPARAM>(E.line), reinterpret_cast<LPARAM>(line));
    } else {
        // After a failed connect the record exists: a second OK updates and
        // connects it instead of adding another.
        if (E.stored == 0) {
            status = XDbRecordAdd(S.hDb, db::kDetail, &d, db::kDetailSize);
            if (status != 0) {
                DbError(S.hWndTOP, status, "quvevent", 657);
                return;
            }
            E.stored = 1;
        } else {
            status = XDbRecordUpdate(S.hDb, db::kDetail, &d, db::kDetailSize);
            if (status != 0) {
                DbError(S.hWndTOP, status, "quvevent", 657);
                return;
            }
        }
        status = DbSetAdd(S.hDb, db::kNameFile, db::kDetail);
        if (status != 0) {
            DbError(S.hWndTOP, status, "quvevent", 662);
            return;
        }
        E.stored = 2;
        // A new event's line goes to the top of the list, where MainList puts the newest events.
        SendMessage(S.hWndLB1, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(line));
    }
    S.gFile = 1;
    S.gAction = 1;
    // The comments are stored only once the event record exists and is connected. gAction 1 here,
    // against 2 when the dialog opened.
    MsgSave(GetDlgItem(hDlg, IDC_EVCOMMENTS));
    // The main window redraws the totals that were changed above.
    SendMessage(S.hWndTOP, WM_COMMAND, IDC_AMOUNTS, 0);
    EndDialog(hDlg, 1);
}

// The fields an event copy carries: date, time, description, categories
// and amount.
void CopyEventFields(db::Detail& to, const db::Detail& from) {
    std::memcpy(to.szMonth, from.szMonth, sizeof to.szMonth);
    std::memcpy(to.szDay, from.szDay, sizeof to.szDay);
    std::memcpy(to.szYear, from.szYear, sizeof to.szYear);
    std::memcpy(to.szHour, from.szHour, sizeof to.szHour);
    std::memcpy(to.szMinute, from.szMinute, sizeof to.szMinute);
    std::memcpy(to.szMeridiem, from.szMeridiem, sizeof to.szMeridiem);
    std::memcpy(to.szDesc, from.szDesc, sizeof to.szDesc);
    std::memcpy(to.szChecks, from.szChecks, sizeof to.szChecks);
    to.dAmount = from.dAmount;
}

void CopyEvent() {
    // Copies S.detail, the event as last read, saved or pasted, not edits still unsaved in the
    // controls.
    CopyEventFields(S.event, S.detail);
    std::memcpy(S.szEventBuff, S.szBigBuff, sizeof S.szEventBuff);
}

void PasteEvent(HWND hDlg) {
    CopyEventFields(S.detail, S.event);
    std::memcpy(S.szBigBuff, S.szEventBuff, sizeof S.szBigBuff);
    // Terminates the comment text in case the copied bytes held no zero byte.
    S.szBigBuff[sizeof S.szBigBuff - 1] = '\0';
    ShowEvent(hDlg);
    // Pasted values reach the database only when OK reads them back from the controls.
    SetDlgItemText(hDlg, IDC_EVCOMMENTS, S.szBigBuff);
}

}  // namespace

// For example, tm_hour 0 gives "12" "AM", 12 gives "12" "PM", and 13 gives "01" "PM". tm_mon
// counts from 0, hence the +1.
void FillEventClock(const std::tm& t, db::Detail& d) {
    std::snprintf(d.szMonth, sizeof d.szMonth, "%02d", (t.tm_mon + 1) % 100);
    std::snprintf(d.szDay, sizeof d.szDay, "%02d", t.tm_mday % 100);
    // tm_year counts from 1900; taking the value modulo 100 leaves the two-digit year, and every
    // field stays within two digits.
    std::snprintf(d.szYear, sizeof d.szYear, "%02d", (t.tm_year + 1900) % 100);
    const int hour = t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12;
    std::snprintf(d.szHour, sizeof d.szHour, "%02d", hour);
    std::snprintf(d.szMinute, sizeof d.szMinute, "%02d", t.tm_min % 100);
    std::snprintf(d.szMeridiem, sizeof d.szMeridiem, "%s", t.tm_hour < 12 ? "AM" : "PM");
}

BOOL EVENTPROC(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_INITDIALOG:
            return OnInitDialog(hDlg);
        case WM_VSCROLL:
            OnScroll(hDlg, wParam, lParam);
            return TRUE;
        case WM_SYSCOMMAND:
            // The whole wParam must equal the menu id. FALSE lets every other system command take
            // its default handling.
            if (wParam == IDC_COPYEVENT) {
                CopyEvent();
                return TRUE;
            }
            if (wParam == IDC_PASTEEVENT) {
                PasteEvent(hDlg);
                return TRUE;
            }
            return FALSE;
        case WM_COMMAND: {
            const int id = static_cast<int>(wParam & 0xFFFF);
            const WORD code = HIWORD(static_cast<uintptr_t>(lParam));
            // A date or time field that gains focus becomes the one the scroll bars step.
            if (id >= IDC_MONTH && id <= IDC_MERIDIEM) {
                if (code == EN_SETFOCUS) S.nLastField = id;
            } else if (id == IDC_EVOK) {
                OnOk(hDlg);
            } else if (id == IDC_EVCANCEL || id == IDCANCEL) {  // the button, Escape or the close box
                EndDialog(hDlg, 0);
            }
            // Every command counts as handled, including ids that are ignored here.
            return TRUE;
        }
        default:
            return FALSE;
    }
}

}  // namespace quv
