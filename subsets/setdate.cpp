// The date limits dialog.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "shell/state.h"
#include "subsets/subsets.h"
#include "win/user.h"

namespace quv {

namespace {

constexpr int kOk = 1101;
constexpr int kCancel = 1102;
constexpr int kClear = 1103;
constexpr int kSet = 1104;

// Field ids of a date: month, day, year, then its arrows.
struct DateIds {
    // arrows is the scroll bar that steps whichever of the date's three fields last took focus.
    int month, day, year, arrows;
};
// These ids are the same 1110 to 1112 and 1114 to 1116 that WM_COMMAND lists for focus tracking,
// so changing them here means changing that list as well.
constexpr DateIds kStart{1110, 1111, 1112, 1113};
constexpr DateIds kEnd{1114, 1115, 1116, 1117};

int oDate = 0;  // gDate when the dialog opened, for CANCEL

bool LongMonth(int m) {
    // These are the months with 31 days. February's own limit is applied separately in
    // StepDatePart.
    return m == 1 || m == 3 || m == 5 || m == 7 || m == 8 || m == 10 || m == 12;
}

void SetTitle(HWND hDlg) {
    char title[64];
    std::snprintf(title, sizeof title, "Set Event Search Dates - Currently %s", S.gDate == 1 ? "SET" : "OFF");
    SetWindowText(hDlg, title);
}

// Stored dates are YYMMDD: characters 0 and 1 are the year, 2 and 3 the month, 4 and 5 the day. A
// short date leaves the later fields empty. For example, "9103" shows year 91, month 03 and an
// empty day.
void ShowDate(HWND hDlg, const DateIds& ids, const char* date) {
    char part[3] = {};
    auto show = [&](int id, size_t from) {
        part[0] = part[1] = '\0';
        if (std::strlen(date) > from) std::snprintf(part, sizeof part, "%.2s", date + from);
        SetDlgItemText(hDlg, id, part);
        // Each field accepts at most two characters.
        SendDlgItemMessage(hDlg, id, EM_LIMITTEXT, 2, 0);
    };
    show(ids.year, 0);
    show(ids.month, 2);
    show(ids.day, 4);
}

// A field as stored: its first two characters, a single digit with a
// leading zero (a five-character date breaks every comparison), empty kept
// empty.
void FieldForDate(HWND hDlg, int id, char out[3]) {
    char text[16] = {};
    GetDlgItemText(hDlg, id, text, sizeof text);
    // For example, "7" becomes "07" and "123" keeps "12". A lone "x" is not a digit, so it stays
    // "x".
    if (std::strlen(text) == 1 && std::isdigit(static_cast<unsigned char>(text[0]))) {
        out[0] = '0';
        out[1] = text[0];
    } else {
        out[0] = text[0];
        out[1] = text[0] != '\0' ? text[1] : '\0';
    }
    out[2] = '\0';
}

void StoreDate(HWND hDlg, const DateIds& ids, char* date) {
    char y[3], m[3], d[3];
    FieldForDate(hDlg, ids.year, y);
    FieldForDate(hDlg, ids.month, m);
    FieldForDate(hDlg, ids.day, d);
    // The date is written year first, so stored dates compare as strings in date order. For
    // example, month "3", day "15" and year "91" store "910315".
    std::snprintf(date, kDateSize, "%s%s%s", y, m, d);
}

void Step(HWND hDlg, const DateIds& ids, bool up) {
    int part;
    // Only a field of this date is stepped. If S.nLastField names a field of the other date, or
    // none, the arrow does nothing.
    if (S.nLastField == ids.month) {
        part = 0;
    } else if (S.nLastField == ids.day) {
        part = 1;
    } else if (S.nLastField == ids.year) {
        part = 2;
    } else {
        return;
    }
    // All three fields are read because the day's range depends on both the month and the year.
    char text[16];
    GetDlgItemText(hDlg, ids.month, text, sizeof text);
    const int m = DateFieldValue(text);
    GetDlgItemText(hDlg, ids.day, text, sizeof text);
    const int d = DateFieldValue(text);
    GetDlgItemText(hDlg, ids.year, text, sizeof text);
    const int y = DateFieldValue(text);
    // The result is written back with two digits. For example, month 12 stepped up gives "01".
    std::snprintf(text, sizeof text, "%02d", StepDatePart(part, up, m, d, y));
    SetDlgItemText(hDlg, S.nLastField, text);
}

}  // namespace

int DateFieldValue(const char* text) {
    while (*text == ' ') ++text;
    int v = 0;
    for (; std::isdigit(static_cast<unsigned char>(*text)) && v < 100000; ++text) v = v * 10 + (*text - '0');
    return v;
}

int StepDatePart(int part, bool up, int m, int d, int y) {
    switch (part) {
        case 0:
            m += up ? 1 : -1;
            if (m > 12) m = 1;
            if (m < 1) m = 12;
            return m;
        case 2:
            y += up ? 1 : -1;
            if (y > 99) y = 0;
            if (y < 0) y = 99;
            return y;
        default:
            break;
    }
    // Every two-digit year divisible by 4 counts as leap, 00 included. So 92 gives February 29
    // days and 91 gives 28.
    const int february = y % 4 == 0 ? 29 : 28;
    // Upward, a day past the month's end wraps to 1. For example, 30 April goes to 1, 28 February
    // 91 goes to 1, and 28 February 92 goes to 29.
    if (up) {
        ++d;
        if (d > 31) d = 1;
        if (d > 30 && !LongMonth(m)) d = 1;
        if (m == 2 && d > february) d = 1;
    } else {
        --d;
        if (d < 1) d = 31;
        if (d > 30 && !LongMonth(m)) d = 30;
        if (m == 2 && d > february) d = february;
    }
    return d;
}

BOOL SETDATEPROC(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_INITDIALOG:
            // gDate is saved before SET or CLEAR can change it, so CANCEL can undo them.
            oDate = S.gDate;
            SetTitle(hDlg);
            ShowDate(hDlg, kStart, S.quvPrStDate);
            ShowDate(hDlg, kEnd, S.quvPrEnDate);
            return TRUE;
        case WM_VSCROLL: {
            const WORD code = static_cast<WORD>(wParam & 0xFFFF);
            // Only arrow clicks step; page and thumb scrolls are ignored.
            if (code != SB_LINEUP && code != SB_LINEDOWN) return TRUE;
            HWND bar = reinterpret_cast<HWND>(static_cast<uintptr_t>(HIWORD(static_cast<uintptr_t>(lParam))));
            const int id = GetDlgCtrlID(bar);
            if (id == kStart.arrows) Step(hDlg, kStart, code == SB_LINEUP);
            if (id == kEnd.arrows) Step(hDlg, kEnd, code == SB_LINEUP);
            return TRUE;
        }
        case WM_COMMAND: {
            const int id = static_cast<int>(wParam & 0xFFFF);
            const WORD code = HIWORD(static_cast<uintptr_t>(lParam));
            switch (id) {
                case 1110:
                case 1111:
                case 1112:
                case 1114:
                case 1115:
                case 1116:
                    // The date field that takes focus is remembered so the arrows know what to
                    // step. Other notifications from these fields are ignored.
                    if (code == EN_SETFOCUS) S.nLastField = id;
                    break;
                case kSet:
                    // SET and CLEAR only switch gDate and retitle. The typed dates are stored by
                    // OK alone.
                    S.gDate = 1;
                    SetTitle(hDlg);
                    break;
                case kClear:
                    S.gDate = 0;
                    SetTitle(hDlg);
                    break;
                case kOk:
                    // OK stores both dates as typed, with no range check, and keeps gDate as it
                    // was last switched.
                    StoreDate(hDlg, kStart, S.quvPrStDate);
                    StoreDate(hDlg, kEnd, S.quvPrEnDate);
                    EndDialog(hDlg, 1);
                    break;
                case kCancel:
                case IDCANCEL:
                    // CANCEL restores the switch only; the stored dates are untouched because only
                    // OK writes them.
                    S.gDate = oDate;
                    EndDialog(hDlg, 1);
                    break;
                default:
                    break;
            }
            return TRUE;
        }
        default:
            return FALSE;
    }
}

}  // namespace quv
