// The person dialog "RIXNAME": adds or updates a person with one or two
// address blocks, one shown at a time.
//
// The address buttons carry the dialog's state in their texts: command 256
// and 257 act on what their button shows. Every button first stores what is
// shown (command 299), so the database always holds what the user saw last.
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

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
    IDC_PREFIX = 201,
    IDC_FNAME = 202,
    IDC_INITIAL = 203,
    IDC_LNAME = 204,
    IDC_SUFFIX = 205,
    IDC_COMPANY = 206,
    IDC_STREET1 = 207,
    IDC_STREET2 = 208,
    IDC_CITY = 209,
    IDC_STATE = 210,
    IDC_ZIP = 211,
    IDC_HOME = 212,
    IDC_BUSINESS = 213,
    IDC_FAX = 214,
    IDC_SHOW = 256,
    IDC_ADDRESS = 257,
    IDC_AMOUNTLABEL = 260,
    IDC_AMOUNT = 261,
    IDC_COPYADDRESS = 270,
    IDC_PASTEADDRESS = 271,
    IDC_SAVE = 299,
};

constexpr int kAmountLimit = 15;

constexpr const char* kShow2nd = "Show 2nd Address";
constexpr const char* kShow1st = "Show 1st Address";
constexpr const char* kAdd2nd = "Add 2nd Address";
constexpr const char* kSwitch = "Switch Addresses";
constexpr const char* kDelete2nd = "Delete 2nd Address";

// The dialog's state while it runs.
struct PersonDialog {
    int16_t nRecords = 0;  // the person's addresses stored
    int16_t nRecord = 0;   // the address shown, 1 or 2
    int16_t nnStatus = 0;  // add mode: 1 once the person is stored
    double dOldAmt = 0;    // the person's amount when the dialog opened
};
PersonDialog D;

// The category box of category i (0 to 19).
int CheckId(int i) {
    return i < 10 ? 215 + i : 246 + (i - 10);
}

struct Field {
    int id;
    char* buf;
    int size;
};

// The person's edits and fields; their limits are the field widths less
// the zero byte.
template <typename F>
void ForNameFields(F f) {
    db::NameFile& n = S.namefile;
    f(Field{IDC_PREFIX, n.szPrefix, sizeof n.szPrefix});
    f(Field{IDC_FNAME, n.szfName, sizeof n.szfName});
    f(Field{IDC_INITIAL, n.szInitial, sizeof n.szInitial});
    f(Field{IDC_LNAME, n.szlName, sizeof n.szlName});
    f(Field{IDC_SUFFIX, n.szSuffix, sizeof n.szSuffix});
}

template <typename F>
void ForAddressFields(db::Address& a, F f) {
    f(Field{IDC_COMPANY, a.szCompanyName, sizeof a.szCompanyName});
    f(Field{IDC_STREET1, a.szStreet1, sizeof a.szStreet1});
    f(Field{IDC_STREET2, a.szStreet2, sizeof a.szStreet2});
    f(Field{IDC_CITY, a.szCity, sizeof a.szCity});
    f(Field{IDC_STATE, a.szState, sizeof a.szState});
    f(Field{IDC_ZIP, a.szZip, sizeof a.szZip});
    f(Field{IDC_HOME, a.szHomePhone, sizeof a.szHomePhone});
    f(Field{IDC_BUSINESS, a.szBusPhone, sizeof a.szBusPhone});
    f(Field{IDC_FAX, a.szFaxPhone, sizeof a.szFaxPhone});
}

void ShowAddress(HWND hDlg) {
    ForAddressFields(S.address, [&](Field f) { SetDlgItemText(hDlg, f.id, f.buf); });
}

void ShowButtons(HWND hDlg, const char* show, bool showEnabled, const char* address) {
    SetDlgItemText(hDlg, IDC_SHOW, show);
    EnableWindow(GetDlgItem(hDlg, IDC_SHOW), showEnabled ? TRUE : FALSE);
    SetDlgItemText(hDlg, IDC_ADDRESS, address);
}

bool ButtonReads(HWND hDlg, int id, const char* text) {
    char buf[32] = {};
    GetDlgItemText(hDlg, id, buf, sizeof buf);
    return std::strcmp(buf, text) == 0;
}

// The line of the person in the people list: the selected line when it is
// the person's, else the line carrying the person's number; -1 if none.
int32_t PersonLine(int32_t number) {
    const auto sel = static_cast<int32_t>(SendMessage(S.hWndLB, LB_GETCURSEL, 0, 0));
    if (sel != LB_ERR && SendMessage(S.hWndLB, LB_GETITEMDATA, static_cast<WPARAM>(sel), 0) == number)
        return sel;
    const auto count = static_cast<int32_t>(SendMessage(S.hWndLB, LB_GETCOUNT, 0, 0));
    for (int32_t i = 0; i < count; ++i) {
        if (SendMessage(S.hWndLB, LB_GETITEMDATA, static_cast<WPARAM>(i), 0) == number) return i;
    }
    return -1;
}

// Adds the person's line (namefile and the address buffer) to the people
// list, with the number as item data, and selects it.
void AddPersonLine() {
    char line[128];
    FormatPersonLine(line, sizeof line, true);
    const LRESULT index = SendMessage(S.hWndLB, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
    if (index < 0) return;
    SendMessage(S.hWndLB, LB_SETITEMDATA, static_cast<WPARAM>(index), S.namefile.lNbr);
    SendMessage(S.hWndLB, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    S.sCurSel = static_cast<int32_t>(index);
}

// Replaces the person's line by one formatted from what is stored now.
void ReplacePersonLine() {
    const int32_t line = PersonLine(S.namefile.lNbr);
    if (line >= 0) SendMessage(S.hWndLB, LB_DELETESTRING, static_cast<WPARAM>(line), 0);
    AddPersonLine();
}

// The selected line's person, fetched by number; the line becomes sCurSel.
int32_t FetchSelectedLinePerson() {
    S.sCurSel = static_cast<int32_t>(SendMessage(S.hWndLB, LB_GETCURSEL, 0, 0));
    return FetchSelectedPerson();
}

// Gives the new person the next person number and stores it. The counter
// is read again here, and a number that another program gave out meanwhile
// (the key is unique) is passed over, so two programs on one database never
// give out the same number. Returns the failing status, or 0.
int32_t AddNewPerson() {
    int32_t status = XDbRecordGetFirst(S.hDb, db::kSetup, db::kKeyNextNumber, &S.setup, db::kSetupSize);
    if (status != 0) {
        DbError(S.hWndTOP, status, "quvname", 556);
        return status;
    }
    int32_t number = S.setup.lNextNbr;
    for (int attempt = 0;; ++attempt, ++number) {
        S.namefile.lNbr = number;
        status = XDbRecordAdd(S.hDb, db::kNameFile, &S.namefile, db::kNameFileSize);
        if (db::ResultStatus(status) != db::kStatusDuplicate || attempt == 1000) break;
    }
    if (status != 0) {
        DbError(S.hWndTOP, status, "quvname", 563);
        return status;
    }
    // The counter as it stands now, never moved back.
    status = XDbRecordGetFirst(S.hDb, db::kSetup, db::kKeyNextNumber, &S.setup, db::kSetupSize);
    if (status == 0) {
        S.setup.lNextNbr = std::max(S.setup.lNextNbr, number + 1);
        status = XDbRecordUpdate(S.hDb, db::kSetup, &S.setup, db::kSetupSize);
    }
    if (status != 0) DbError(S.hWndTOP, status, "quvname", 570);
    return 0;  // the person is stored either way
}

// Command 299: stores what the dialog shows. Returns false when a request
// failed (reported; the save stops there).
bool Save(HWND hDlg) {
    // A new person starts from an empty record, not the one last read.
    if (S.uStatus == 0 && D.nnStatus == 0) S.namefile = db::NameFile{};
    ForNameFields([&](Field f) { GetDlgItemText(hDlg, f.id, f.buf, f.size); });
    ForAddressFields(S.address, [&](Field f) { GetDlgItemText(hDlg, f.id, f.buf, f.size); });
    char amount[81] = {};
    GetDlgItemText(hDlg, IDC_AMOUNT, amount, sizeof amount);
    S.namefile.dAmount = ParseAmount(amount);
    for (int i = 0; i < db::kCategories; ++i)
        S.namefile.szChecks[i] = IsDlgButtonChecked(hDlg, CheckId(i)) == 1 ? 'Y' : 'N';
    S.namefile.szChecks[db::kCategories] = '\0';

    int32_t status;
    if (S.uStatus != 0 || D.nnStatus == 1) {
        status = XDbRecordUpdate(S.hDb, db::kNameFile, &S.namefile, db::kNameFileSize);
        if (status != 0) {
            DbError(S.hWndTOP, status, "quvname", 501);
            return false;
        }
    } else {
        S.dEvent = S.dEvents = 0;
        if (AddNewPerson() != 0) return false;
        D.nnStatus = 1;
        // The comment box was emptied for the new person and now belongs to it.
        S.lCommentOwner = S.namefile.lNbr;
        ++S.s;
        ++S.r;
    }

    const bool add = S.uStatus == 0;
    if (D.nRecord > D.nRecords) {
        status = XDbRecordAdd(S.hDb, db::kAddress, &S.address, db::kAddressSize);
        if (status != 0) {
            DbError(S.hWndTOP, status, "quvname", add ? 607 : 509);
            return false;
        }
        status = DbSetAdd(S.hDb, db::kNameFile, db::kAddress);
        if (status != 0) {
            DbError(S.hWndTOP, status, "quvname", add ? 612 : 514);
            return false;
        }
        ++D.nRecords;
    } else {
        status = XDbRecordUpdate(S.hDb, db::kAddress, &S.address, db::kAddressSize);
        if (status != 0) {
            DbError(S.hWndTOP, status, "quvname", add ? 622 : 524);
            return false;
        }
    }
    // Every save shows the stored name at once, in add mode too.
    ReplacePersonLine();
    if (add) {
        char count[64];
        std::snprintf(count, sizeof count, "  %d of %d Records Selected", S.s, S.r);
        SetWindowText(S.hWndStatic[1], count);
    }
    return true;
}

void SetLimits(HWND hDlg) {
    ForNameFields([&](Field f) { SendDlgItemMessage(hDlg, f.id, EM_LIMITTEXT, f.size - 1, 0); });
    ForAddressFields(S.address,
                     [&](Field f) { SendDlgItemMessage(hDlg, f.id, EM_LIMITTEXT, f.size - 1, 0); });
    SendDlgItemMessage(hDlg, IDC_AMOUNT, EM_LIMITTEXT, kAmountLimit, 0);
}

void SetAmount(HWND hDlg, const char* format, double amount) {
    char text[64];
    std::snprintf(text, sizeof text, format, amount);
    SetDlgItemText(hDlg, IDC_AMOUNT, text);
}

BOOL OnInitDialog(HWND hDlg) {
    HMENU sys = GetSystemMenu(hDlg, FALSE);
    AppendMenu(sys, MF_STRING, IDC_COPYADDRESS, "C&opy Address");
    AppendMenu(sys, MF_STRING, IDC_PASTEADDRESS, "&Paste Address");
    D = PersonDialog{};
    for (int i = 0; i < db::kCategories; ++i) SetDlgItemText(hDlg, CheckId(i), S.quvPrCheck[i]);
    SetDlgItemText(hDlg, IDC_AMOUNTLABEL, S.quvPrNumeric);
    SetLimits(hDlg);

    char caption[128];
    if (S.uStatus == 0) {
        std::snprintf(caption, sizeof caption, "%s - ADD Person", S.quvPrSystem);
        SetWindowText(hDlg, caption);
        // A new person starts with the city, state and zip last read.
        SetDlgItemText(hDlg, IDC_CITY, S.address.szCity);
        SetDlgItemText(hDlg, IDC_STATE, S.address.szState);
        SetDlgItemText(hDlg, IDC_ZIP, S.address.szZip);
        SetAmount(hDlg, "%.2f", 0);
        ShowButtons(hDlg, kShow2nd, false, kAdd2nd);
        // The comment box was emptied for the new person: it holds nobody's
        // comments until the person is stored.
        S.lCommentOwner = 0;
        D.nRecord = 1;
        return TRUE;
    }

    // Update: the person of the selected line, fetched by number, since
    // reports and exports read other people into the same buffer.
    const int32_t status = FetchSelectedLinePerson();
    if (status == LB_ERR) {
        MessageBox(hDlg, "You have not selected a Person to update! ", "Selection Error",
                   MB_OK | MB_ICONHAND);
        EndDialog(hDlg, 0);
        return TRUE;
    }
    if (status != 0) {
        DbError(S.hWndTOP, status, "quvname", 165);
        EndDialog(hDlg, 0);
        return TRUE;
    }
    std::snprintf(caption, sizeof caption, "%s - %s %s %s", S.quvPrSystem, S.namefile.szfName,
                  S.namefile.szInitial, S.namefile.szlName);
    SetWindowText(hDlg, caption);
    for (int32_t read = XDbSetGetLast(S.hDb, db::kNameFile, db::kAddress, &S.address, db::kAddressSize);
         read == 0; read = XDbSetGetPrev(S.hDb, db::kNameFile, db::kAddress, &S.address, db::kAddressSize)) {
        ++D.nRecords;
    }
    D.nRecord = 1;
    if (D.nRecords > 1) {
        ShowButtons(hDlg, kShow2nd, true, kSwitch);
    } else {
        ShowButtons(hDlg, kShow2nd, false, kAdd2nd);
    }
    D.dOldAmt = S.namefile.dAmount;
    const int32_t read = XDbSetGetFirst(S.hDb, db::kNameFile, db::kAddress, &S.address, db::kAddressSize);
    if (read != 0) {
        // Saving empty fields would overwrite the person: nothing is stored.
        DbError(S.hWndTOP, read, "quvname", 171);
        EndDialog(hDlg, 0);
        return TRUE;
    }
    ForNameFields([&](Field f) { SetDlgItemText(hDlg, f.id, f.buf); });
    SetAmount(hDlg, "% 10.2f", S.namefile.dAmount);
    ShowAddress(hDlg);
    for (int i = 0; i < db::kCategories; ++i) {
        if (S.namefile.szChecks[i] == 'Y') CheckDlgButton(hDlg, CheckId(i), 1);
    }
    return TRUE;
}

void OnShowButton(HWND hDlg) {
    if (ButtonReads(hDlg, IDC_SHOW, kShow2nd)) {
        if (!Save(hDlg)) return;
        XDbSetGetNext(S.hDb, db::kNameFile, db::kAddress, &S.address, db::kAddressSize);
        ShowAddress(hDlg);
        ShowButtons(hDlg, kShow1st, true, kDelete2nd);
        ++D.nRecord;
    } else if (ButtonReads(hDlg, IDC_SHOW, kShow1st)) {
        if (!Save(hDlg)) return;
        XDbSetGetPrev(S.hDb, db::kNameFile, db::kAddress, &S.address, db::kAddressSize);
        ShowAddress(hDlg);
        ShowButtons(hDlg, kShow2nd, true, kSwitch);
        --D.nRecord;
    }
}

void OnAddressButton(HWND hDlg) {
    if (ButtonReads(hDlg, IDC_ADDRESS, kAdd2nd)) {
        if (!Save(hDlg)) return;
        ForAddressFields(S.address, [&](Field f) { SetDlgItemText(hDlg, f.id, ""); });
        ShowButtons(hDlg, kShow1st, true, kDelete2nd);
        ++D.nRecord;
    } else if (ButtonReads(hDlg, IDC_ADDRESS, kDelete2nd)) {
        if (!Save(hDlg)) return;
        DbSetDelete(S.hDb, db::kNameFile, db::kAddress);
        DbRecordDelete(S.hDb, db::kAddress);
        XDbSetGetFirst(S.hDb, db::kNameFile, db::kAddress, &S.address, db::kAddressSize);
        ShowAddress(hDlg);
        ShowButtons(hDlg, kShow2nd, false, kAdd2nd);
        --D.nRecord;
        --D.nRecords;
    } else if (ButtonReads(hDlg, IDC_ADDRESS, kSwitch)) {
        if (!Save(hDlg)) return;
        // Reconnecting the first address puts it behind the second.
        DbSetDelete(S.hDb, db::kNameFile, db::kAddress);
        DbSetAdd(S.hDb, db::kNameFile, db::kAddress);
        XDbSetGetFirst(S.hDb, db::kNameFile, db::kAddress, &S.address, db::kAddressSize);
        ShowAddress(hDlg);
        ShowButtons(hDlg, kShow2nd, true, kSwitch);
        D.nRecord = 1;
    }
}

void OnOk(HWND hDlg) {
    const bool stored = Save(hDlg) || S.uStatus != 0 || D.nnStatus == 1;
    if (stored) {
        S.dPerson = S.namefile.dAmount;
        S.dPeople = S.dPeople - D.dOldAmt + S.dPerson;
        SendMessage(S.hWndTOP, WM_COMMAND, IDC_AMOUNTS, 0);
    }
    EndDialog(hDlg, 1);
}

void OnCancel(HWND hDlg) {
    // The selected line shows what is stored now, changes saved by a button
    // included.
    if (FetchSelectedLinePerson() == 0) {
        XDbSetGetFirst(S.hDb, db::kNameFile, db::kAddress, &S.address, db::kAddressSize);
        ReplacePersonLine();
        // An add given up before anything was stored leaves the selected
        // person's events and comments on show again, rather than an empty
        // comment box that typing would store over the person's comments.
        if (S.uStatus == 0 && D.nnStatus == 0) MainList();
    }
    EndDialog(hDlg, 0);
}

}  // namespace

BOOL NAMEPROC(HWND hDlg, UINT msg, WPARAM wParam, LPARAM) {
    switch (msg) {
        case WM_INITDIALOG:
            return OnInitDialog(hDlg);
        case WM_SYSCOMMAND:
            if (wParam == IDC_COPYADDRESS) {
                S.szHoldAddress = S.address;
                return TRUE;
            }
            if (wParam == IDC_PASTEADDRESS) {
                ForAddressFields(S.address, [&](Field f) {
                    // The nine fields of the copy, not its reserved bytes.
                    const char* from = reinterpret_cast<const char*>(&S.szHoldAddress) +
                                       (f.buf - reinterpret_cast<char*>(&S.address));
                    std::memcpy(f.buf, from, static_cast<size_t>(f.size));
                });
                ShowAddress(hDlg);
                return TRUE;
            }
            return FALSE;
        case WM_COMMAND:
            switch (static_cast<int>(wParam & 0xFFFF)) {
                case IDC_SAVE:
                    Save(hDlg);
                    break;
                case IDC_SHOW:
                    OnShowButton(hDlg);
                    break;
                case IDC_ADDRESS:
                    OnAddressButton(hDlg);
                    break;
                case IDOK:
                    OnOk(hDlg);
                    break;
                case IDCANCEL:
                    OnCancel(hDlg);
                    break;
                default:
                    break;
            }
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace quv
