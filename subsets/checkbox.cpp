// The category label and subset dialog.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "db/records.h"
#include "shell/settings.h"
#include "shell/state.h"
#include "subsets/subsets.h"
#include "win/user.h"

namespace quv {

namespace {

// Rows 1 to 10 give label ids 301 to 310 and rows 11 to 20 give 331 to 340. The jump leaves 311
// and 312 free for kOk and kCancel.
constexpr int kOk = 311;
constexpr int kCancel = 312;

// Control ids of row i (1 to 20).
int LabelId(int i) {
    return i <= 10 ? 300 + i : 320 + i;
}
int NoId(int i) {
    return 350 + i;
}
// Yes boxes fill 321 to 330 and 341 to 350, between and after the label blocks, and NoId's 351 to
// 370 follows. No box id collides with a label or a button. For example, row 11 gives label 331,
// yes 341 and no 361.
int YesId(int i) {
    return i <= 10 ? 320 + i : 330 + i;
}

char (*Labels())[kLabelSize] {
    // Open, SaveLabels and AcceptSubset all take the labels from here. The labels shown, saved and
    // listed in the criteria box therefore always come from the same array: the event one when
    // gEvent is 1, the people one otherwise.
    return S.gEvent == 1 ? S.quvPrECheck : S.quvPrCheck;
}

void Open(HWND hDlg) {
    // Any gPartial other than 1 is label mode, which enables the label edits and disables the
    // check boxes. Subset mode reverses both.
    const bool labelMode = S.gPartial != 1;
    char(*labels)[kLabelSize] = Labels();
    for (int i = 1; i <= db::kCategories; ++i) {
        // Typing is capped at kLabelSize - 1, so the GetDlgItemText in SaveLabels always fits the
        // text and its terminator into one label slot.
        SendDlgItemMessage(hDlg, LabelId(i), EM_LIMITTEXT, kLabelSize - 1, 0);
        SetDlgItemText(hDlg, LabelId(i), labels[i - 1]);
        EnableWindow(GetDlgItem(hDlg, LabelId(i)), labelMode ? TRUE : FALSE);
        for (int box : {NoId(i), YesId(i)}) {
            // Both boxes start cleared on every open, because gChecks is not read back into them.
            CheckDlgButton(hDlg, box, 0);
            EnableWindow(GetDlgItem(hDlg, box), labelMode ? FALSE : TRUE);
        }
    }
    const char* kind = S.gEvent == 1 ? "Events - " : "People - ";
    char title[96];
    if (labelMode) {
        std::snprintf(title, sizeof title, "%sSystem CheckBox Labels", kind);
    } else {
        // With neither gOr nor gAnd at 1 the title ends after the kind, e.g. "SubSet List for
        // People - ".
        std::snprintf(title, sizeof title, "SubSet List for %s%s", kind,
                      S.gOr == 1    ? "Match Any Check"
                      : S.gAnd == 1 ? "Matches All Checks"
                                    : "");
    }
    SetWindowText(hDlg, title);
}

void SaveLabels(HWND hDlg) {
    char(*labels)[kLabelSize] = Labels();
    const char* prefix = S.gEvent == 1 ? "ECheck" : "Check";
    char key[16];
    for (int i = 1; i <= db::kCategories; ++i) {
        // The text goes straight into the shared label array, so it takes effect in memory before
        // it is written under its key. Row 3 of the event labels, for example, is saved as
        // "ECheck3".
        GetDlgItemText(hDlg, LabelId(i), labels[i - 1], kLabelSize);
        std::snprintf(key, sizeof key, "%s%d", prefix, i);
        PutSetting(key, labels[i - 1]);
    }
}

// Returns false, with the dialog left open, when a row has both boxes.
bool AcceptSubset(HWND hDlg) {
    // The box is emptied, shown and given its heading before the rows are checked. A rejected OK
    // therefore leaves it visible with the heading line only.
    HWND box = S.hWndDropbox1;
    SendMessage(box, CB_RESETCONTENT, 0, 0);
    ShowWindow(box, SW_SHOW);
    char line[64];
    std::snprintf(line, sizeof line, "%s%s", S.gEvent == 1 ? "Events - " : "People - ",
                  S.gOr == 1 ? "Any Check" : "All Checks");
    SendMessage(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));

    // One character per category plus a terminator. Zero-filling keeps the copy into gChecks
    // terminated.
    char checks[db::kCategories + 1] = {};
    for (int i = 1; i <= db::kCategories; ++i) {
        const bool yes = IsDlgButtonChecked(hDlg, YesId(i)) != 0;
        const bool no = IsDlgButtonChecked(hDlg, NoId(i)) != 0;
        // The rejection comes before gChecks is written, so the previous gChecks survives a
        // refused OK.
        if (yes && no) {
            MessageBox(hDlg, "You may not select both (Y)es and (N)o for a single item!", "Selection Error",
                       MB_OK);
            return false;
        }
        // 'N' means no, 'Y' yes, and a blank neither. For example, row 3 with only Yes checked
        // puts 'Y' at checks[2].
        checks[i - 1] = no ? 'N' : yes ? 'Y' : ' ';
    }
    std::memcpy(S.gChecks, checks, sizeof checks);

    char(*labels)[kLabelSize] = Labels();
    for (int i = 1; i <= db::kCategories; ++i) {
        // Blank rows are left out, so the box lists the heading and then one "Y - label" or "N -
        // label" line per marked row.
        if (checks[i - 1] == ' ') continue;
        std::snprintf(line, sizeof line, "%c - %s", checks[i - 1], labels[i - 1]);
        SendMessage(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
    }
    SendMessage(box, CB_SETCURSEL, 0, 0);
    return true;
}

}  // namespace

BOOL CHECKPROC(HWND hDlg, UINT msg, WPARAM wParam, LPARAM) {
    switch (msg) {
        case WM_INITDIALOG:
            Open(hDlg);
            return TRUE;
        case WM_COMMAND:
            switch (static_cast<int>(wParam & 0xFFFF)) {
                case kOk:
                    // Label mode saves and always closes. Subset mode closes only when
                    // AcceptSubset accepted the boxes; otherwise the dialog stays open for another
                    // try.
                    if (S.gPartial != 1) {
                        SaveLabels(hDlg);
                        EndDialog(hDlg, 1);
                    } else if (AcceptSubset(hDlg)) {
                        EndDialog(hDlg, 1);
                    }
                    break;
                case kCancel:
                case IDCANCEL:
                    // The subset flag is cleared before returning 0, so a cancelled choice never
                    // leaves gPartial at 1.
                    S.gPartial = 0;
                    EndDialog(hDlg, 0);
                    break;
                default:
                    break;
            }
            return TRUE;
        default:
            // Returning FALSE leaves unhandled messages to the default dialog processing.
            return FALSE;
    }
}

}  // namespace quv
