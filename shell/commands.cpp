// The dispatch of the main window's menu commands and buttons, and the two
// deletions that are the main window's own database work.
#include "shell/commands.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "catalogue/catalogue.h"
#include "db/records.h"
#include "db/requests.h"
#include "dial/dial.h"
#include "merge/merge.h"
#include "people/people.h"
#include "reports/reports.h"
#include "resources/ids.h"
#include "shell/help.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "subsets/subsets.h"
#include "win/user.h"
#include "zumlink/zumlink.h"

namespace quv {

int32_t ActOnSelectedPerson(HWND hWnd) {
    const int32_t status = FetchSelectedPerson();
    // Only a real fetch failure gets an error box; LB_ERR, meaning no line is selected, goes back
    // to the caller silently.
    if (status != 0 && status != LB_ERR) DbError(hWnd, status, "quvwnd", 850);
    return status;
}

namespace {

// The dialog's result is dropped, so this is used only where the caller does not need it.
void RunDialog(HWND hWnd, const char* name, DLGPROC proc) {
    DialogBox(S.hInst, name, hWnd, proc);
}

// Only a gCustom of 2 is lowered to 1; every other value is kept.
void CustomisationReset() {
    if (S.gCustom == 2) S.gCustom = 1;
}

// A one-button box; icon 0 adds no icon.
void Say(HWND hWnd, const char* text, const char* caption, UINT icon = 0) {
    MessageBox(hWnd, text, caption, MB_OK | icon);
}

// The list line `index` of `list`, or empty when it does not fit `size`.
void LineText(HWND list, int32_t index, char* buf, size_t size) {
    // The buffer is emptied first, so a bad index or a line that is too long yields "".
    // LB_GETTEXTLEN gives a negative LB_ERR for a bad index, and `len < size` leaves a byte for
    // the terminator: with size 128, a line of up to 127 characters is copied.
    buf[0] = '\0';
    const LRESULT len = SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (len >= 0 && static_cast<size_t>(len) < size) {
        SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buf));
    }
}

// Disconnects the set's current member and deletes it. False when either
// request failed: a loop that reads the set again would find the same
// member forever.
bool DeleteMember(const char* owner, const char* member) {
    // && short-circuits, so the record is deleted only after it has been disconnected from its
    // owner.
    return DbSetDelete(S.hDb, owner, member) == 0 && DbRecordDelete(S.hDb, member) == 0;
}

// Deletes the comment chunks of the current event.
void DeleteEventComments() {
    // The walk starts at the current event's last chunk, which is read into S.message, and goes
    // backwards; an event with no chunks returns at once.
    if (XDbSetGetLast(S.hDb, db::kDetail, db::kMessage, S.message, db::kMessageSize) != 0) return;
    do {
        // A failed delete stops the walk and leaves the rest of the chunks in place.
        if (!DeleteMember(db::kDetail, db::kMessage)) return;
    } while (XDbSetGetPrev(S.hDb, db::kDetail, db::kMessage, S.message, db::kMessageSize) == 0);
}

void DeletePerson(HWND hWnd) {
    S.sCurSel = static_cast<int32_t>(SendMessage(S.hWndLB, LB_GETCURSEL, 0, 0));
    if (S.sCurSel == LB_ERR) {
        Say(hWnd, "No Member Selected to Delete", "Selection Error");
        return;
    }
    char line[128], text[192];
    LineText(S.hWndLB, S.sCurSel, line, sizeof line);
    std::snprintf(text, sizeof text, "About to Delete %s - Are you SURE ?", line);
    // A wrong Yes loses the person: No is the default.
    if (MessageBox(hWnd, text, "Person Delete", MB_YESNO | MB_DEFBUTTON2) != IDYES) return;
    // The selected person must be current in the database before his sets are walked; a failed
    // fetch has already been reported.
    if (ActOnSelectedPerson(hWnd) != 0) return;

    // The events, last first, each with its comment chunks.
    while (XDbSetGetLast(S.hDb, db::kNameFile, db::kDetail, &S.detail, db::kDetailSize) == 0) {
        DeleteEventComments();
        if (!DeleteMember(db::kNameFile, db::kDetail)) break;
        SendMessage(S.hWndLB1, LB_DELETESTRING, 0, 0);
    }
    // The person's own comment chunks.
    while (XDbSetGetLast(S.hDb, db::kNameFile, db::kMessage, S.message, db::kMessageSize) == 0) {
        if (!DeleteMember(db::kNameFile, db::kMessage)) break;
    }
    // This also clears any event lines left when a failed delete stopped the loop.
    SendMessage(S.hWndLB1, LB_RESETCONTENT, 0, 0);
    // A comment pending for him goes with him.
    SetWindowText(S.hWndLB2, "");
    S.gSave = 0;

    // The person's total leaves the grand total: dPeople 500 with a person holding 120 leaves 380.
    // The other three totals go to zero because no person is current any more.
    S.dPeople -= S.namefile.dAmount;
    S.dEvents = S.dEvent = S.dPerson = 0;
    // The addresses, still connected, go with the person.
    DbRecordDelete(S.hDb, db::kNameFile);
    // The line removed is the one that was selected before the confirmation.
    SendMessage(S.hWndLB, LB_DELETESTRING, static_cast<WPARAM>(S.sCurSel), 0);
    // r and s feed the status text "s of r Records Selected", and both drop by one.
    --S.r;
    --S.s;
    std::snprintf(text, sizeof text, "  %d of %d Records Selected", S.s, S.r);
    SetWindowText(S.hWndStatic[1], text);
    // Sending IDC_AMOUNTS through the window redraws the amount lines from the new totals.
    SendMessage(hWnd, WM_COMMAND, IDC_AMOUNTS, 0);
}

void DeleteEvent(HWND hWnd) {
    S.sCurSel = static_cast<int32_t>(SendMessage(S.hWndLB1, LB_GETCURSEL, 0, 0));
    if (S.sCurSel == LB_ERR) {
        Say(hWnd, "No Event Selected to Delete", "Selection Error");
        return;
    }
    // The event's line is kept in a local, so the list line removed at the end is the one that was
    // selected even if S.sCurSel changes.
    const int32_t eventLine = S.sCurSel;
    char line[128], text[192];
    LineText(S.hWndLB1, eventLine, line, sizeof line);
    // The person is made current first, then the event is found by its line text among his events.
    // Either failure returns before anything is asked or deleted.
    if (ActOnSelectedPerson(hWnd) != 0) return;
    if (FindEventByLine(line, "quvwnd", 871, 895) != 0) return;
    // The question names the description of the record that was found, not the list text.
    std::snprintf(text, sizeof text, "About to Delete %s - Are you SURE ?", S.detail.szDesc);
    if (MessageBox(hWnd, text, "Event Delete", MB_YESNO | MB_DEFBUTTON2) != IDYES) return;

    // The chunks are deleted while the event is still current. The event is then disconnected from
    // the person, and the record itself is deleted only after the person's new total is saved.
    DeleteEventComments();
    DbSetDelete(S.hDb, db::kNameFile, db::kDetail);
    // The amount of the event found, which is the selected one: dEvent may
    // be stale after a report has rebuilt the totals.
    const double amount = S.detail.dAmount;
    // Example: a person holding 120 and an event of 30 give dPerson 90, and dPeople and dEvents
    // each drop by 30.
    S.dPerson = S.namefile.dAmount - amount;
    S.dPeople -= amount;
    S.dEvents -= amount;
    S.dEvent = 0;
    S.namefile.dAmount = S.dPerson;
    const int32_t status = XDbRecordUpdate(S.hDb, db::kNameFile, &S.namefile, db::kNameFileSize);
    // A failed update is reported and ends the deletion before the record and its list line are
    // removed.
    if (status != 0) {
        DbError(hWnd, status, "quvwnd", 926);
        return;
    }
    DbRecordDelete(S.hDb, db::kDetail);
    SendMessage(S.hWndLB1, LB_DELETESTRING, static_cast<WPARAM>(eventLine), 0);
    SendMessage(hWnd, WM_COMMAND, IDC_AMOUNTS, 0);
}

void ChooseSubset(HWND hWnd, int command) {
    HMENU hMenu = GetMenu(hWnd);
    // The four filter flags are saved so that a cancelled dialog can restore them.
    S.goPartial = S.gPartial;
    S.goEvent = S.gEvent;
    S.goAnd = S.gAnd;
    S.goOr = S.gOr;
    // Example: IDM_EVENTALL gives gEvent 1, gAnd 1 and gOr 0, while IDM_PEOPLEANY gives gEvent 0,
    // gAnd 0 and gOr 1. gPartial is 1 while the dialog is open.
    const bool any = command == IDM_PEOPLEANY || command == IDM_EVENTANY;
    S.gPartial = 1;
    S.gEvent = command == IDM_EVENTANY || command == IDM_EVENTALL ? 1 : 0;
    S.gAnd = any ? 0 : 1;
    S.gOr = any ? 1 : 0;
    // A result above 0 accepts the dialog. Then only the chosen item of the four is checked, and
    // the people list is reloaded under the new filter.
    if (DialogBox(S.hInst, "CHECKBOX", hWnd, CHECKPROC) > 0) {
        for (int id : {IDM_PEOPLEALL, IDM_PEOPLEANY, IDM_EVENTANY, IDM_EVENTALL}) {
            CheckMenuItem(hMenu, id, MF_BYCOMMAND | (id == command ? MF_CHECKED : MF_UNCHECKED));
        }
        LOADLISTBOX(S.hWndLB);
    } else {
        S.gPartial = S.goPartial;
        S.gEvent = S.goEvent;
        S.gAnd = S.goAnd;
        S.gOr = S.goOr;
        // After a cancel, only the people-all command reloads the list, using the restored flags.
        if (command == IDM_PEOPLEALL) LOADLISTBOX(S.hWndLB);
    }
    SendMessage(hWnd, WM_COMMAND, IDC_STATUS, 0);
}

void EditLabels(HWND hWnd, int command) {
    // The same CHECKBOX dialog is used here with gPartial 0 and gEvent 1 only for the event
    // checks, and its result is ignored. gPartial and gEvent are put back afterwards; gAnd and gOr
    // are never touched.
    const int32_t partial = S.gPartial, event = S.gEvent;
    S.goPartial = S.gPartial;
    S.gPartial = 0;
    S.gEvent = command == IDM_ECHECKS ? 1 : 0;
    DialogBox(S.hInst, "CHECKBOX", hWnd, CHECKPROC);
    S.gPartial = partial;
    S.gEvent = event;
}

void RestoreFullList(HWND hWnd) {
    HMENU hMenu = GetMenu(hWnd);
    // All four filter flags and all five check marks are cleared, and the extra dropbox is hidden
    // before the full list is reloaded.
    S.gPartial = S.gOr = S.gAnd = S.gEvent = 0;
    for (int id : {IDM_PEOPLEALL, IDM_PEOPLEANY, IDM_EVENTANY, IDM_EVENTALL, IDM_RESTORE}) {
        CheckMenuItem(hMenu, id, MF_BYCOMMAND | MF_UNCHECKED);
    }
    ShowWindow(S.hWndDropbox1, SW_HIDE);
    LOADLISTBOX(S.hWndLB);
    SendMessage(hWnd, WM_COMMAND, IDC_STATUS, 0);
}

void ReportSeries(HWND hWnd, int code) {
    char text[96];
    // S.s is the selected count shown in the status line. The series runs by reloading the list
    // with gReport set to the code and gMerge set to 2, and both go back to 0 afterwards.
    std::snprintf(text, sizeof text, "About to Produce %d Reports - Are you SURE ?", S.s);
    if (MessageBox(hWnd, text, "Report Generation", MB_YESNO) != IDYES) {
        // The customisation value is lowered on both the No path and the Yes path.
        CustomisationReset();
        return;
    }
    S.gReport = code;
    S.gMerge = 2;
    LOADLISTBOX(S.hWndLB);
    S.gMerge = 0;
    S.gReport = 0;
    CustomisationReset();
}

bool DatesSet(HWND hWnd) {
    // Any nonzero gDate counts as dates being set.
    if (S.gDate != 0) return true;
    Say(hWnd, "Dates have not been set", "Selection Error");
    return false;
}

// The label, summary and statistics commands: each sets its report code and
// runs its report routine; gReport keeps the code afterwards.
void RunReport(HWND hWnd, int id) {
    // Two label commands share code 11, and only the range summary needs dates. The table is
    // scanned in order and the first matching id wins.
    static constexpr struct {
        int id;
        int32_t code;
        int (*proc)(HWND);
        bool needsDates;
    } kReports[] = {
        {IDM_LABELS1X, 11, Report04Proc, false},    {IDM_LABELS1, 11, Report04Proc, false},
        {IDM_LABELS2, 12, Report04Proc, false},     {IDM_LABELS3, 13, Report04Proc, false},
        {IDM_SUMACTIVITY, 21, Report03Proc, false}, {IDM_SUMLAST, 22, Report03Proc, false},
        {IDM_SUMRANGE, 23, Report03Proc, true},     {IDM_SUMPEOPLE, 31, Report03Proc, false},
        {IDM_STATS, 32, Report05Proc, false},
    };
    for (const auto& report : kReports) {
        if (report.id != id) continue;
        if (report.needsDates && !DatesSet(hWnd)) return;
        S.gReport = report.code;
        // The report routine's return value is ignored.
        report.proc(hWnd);
        return;
    }
    // Other ids are no commands of the main window.
}

void Dial(HWND hWnd, int32_t& flag, bool createEvent) {
    // The flag, one of gHome, gBusiness or gFax as chosen by the caller, is 1 only while AutoDial
    // runs and while the optional event box is open in add mode (uStatus 0).
    flag = 1;
    AutoDial();
    if (createEvent) {
        S.uStatus = 0;
        RunDialog(hWnd, "EVENTBOX", EVENTPROC);
    }
    flag = 0;
}

}  // namespace

void DoCommand(HWND hWnd, int id) {
    switch (id) {
        case IDM_NEW:
            // A comment being edited is stored before the database or the shown person can change.
            StorePendingComment();
            RunDialog(hWnd, "OPEN_BOX", OPENPROC);
            // The title is set again from quvPrSystem after the dialog.
            SetWindowText(hWnd, S.quvPrSystem);
            break;
        case IDM_OPEN:
        case IDM_DELETEDB:
            StorePendingComment();
            // Open and delete share one dialog, and gDelete is 1 only for IDM_DELETEDB.
            S.gDelete = id == IDM_DELETEDB ? 1 : 0;
            RunDialog(hWnd, "OPENFILEPROC", OPENFILEPROC);
            SetWindowText(hWnd, S.quvPrSystem);
            break;
        case IDM_FLUSH:
            StorePendingComment();
            DbFlush(S.hDb);
            break;
        case IDM_EXIT:
            StorePendingComment();
            DestroyWindow(hWnd);
            break;
        case IDM_ABOUT:
            RunDialog(hWnd, "ABOUT", ABOUTPROC);
            break;
        case IDM_PRINTSETUP:
            RunDialog(hWnd, "PSETUP", PSETUPPROC);
            break;
        case IDM_IMPORT:
            // The list is reloaded only when Merge02Proc returns nonzero.
            if (Merge02Proc(hWnd) != 0) LOADLISTBOX(S.hWndLB);
            break;
        case IDM_EXPORT:
            // gMerge is 1 only while the export runs; report series use 2.
            S.gMerge = 1;
            Merge01Proc(hWnd);
            S.gMerge = 0;
            break;
        case IDM_UNDO:
            // The edit commands act on the comment box, hWndLB2.
            SendMessage(S.hWndLB2, WM_UNDO, 0, 0);
            break;
        case IDM_CUT:
            SendMessage(S.hWndLB2, WM_CUT, 0, 0);
            break;
        case IDM_COPY:
            SendMessage(S.hWndLB2, WM_COPY, 0, 0);
            break;
        case IDM_PASTE:
            SendMessage(S.hWndLB2, WM_PASTE, 0, 0);
            break;
        case IDM_ADDPERSON:
            StorePendingComment();
            SendMessage(S.hWndLB1, LB_RESETCONTENT, 0, 0);
            SetWindowText(S.hWndLB2, "");
            // uStatus 0 opens the person and event dialogs to add, and 1 opens them to update.
            S.uStatus = 0;
            RunDialog(hWnd, "RIXNAME", NAMEPROC);
            break;
        case IDM_DELPERSON:
            DeletePerson(hWnd);
            break;
        case IDM_UPDPERSON:
            S.uStatus = 1;
            RunDialog(hWnd, "RIXNAME", NAMEPROC);
            break;
        case IDM_PEOPLEALL:
        case IDM_PEOPLEANY:
        case IDM_EVENTANY:
        case IDM_EVENTALL:
            ChooseSubset(hWnd, id);
            break;
        case IDM_SYSTEM:
        case IDM_SYSTEM2:
            RunDialog(hWnd, "SYSTEM_BOX", SYSTEMPROC);
            break;
        case IDM_ECHECKS:
        case IDM_PCHECKS:
            EditLabels(hWnd, id);
            break;
        case IDM_RPTRANGE:
            if (DatesSet(hWnd)) ReportSeries(hWnd, 3);
            break;
        case IDM_RPTPERSON:
            // gReport is cleared before the single-person report, which runs only when a people
            // line is selected.
            S.gReport = 0;
            S.sCurSel = static_cast<int32_t>(SendMessage(S.hWndLB, LB_GETCURSEL, 0, 0));
            if (S.sCurSel == LB_ERR) {
                Say(hWnd, "You have not selected a Person to print! ", "Selection Error", MB_ICONHAND);
            } else {
                Report01Proc(hWnd);
                CustomisationReset();
            }
            break;
        case IDM_RPTSUBSET:
            ReportSeries(hWnd, 1);
            break;
        case IDM_RPTLAST:
            ReportSeries(hWnd, 2);
            break;
        case IDM_ADDEVENT:
            S.uStatus = 0;
            RunDialog(hWnd, "EVENTBOX", EVENTPROC);
            break;
        case IDM_DELEVENT:
            DeleteEvent(hWnd);
            break;
        case IDM_UPDEVENT:
            S.uStatus = 1;
            RunDialog(hWnd, "EVENTBOX", EVENTPROC);
            break;
        case IDM_SETDATE:
            RunDialog(hWnd, "SETDATEBOX", SETDATEPROC);
            // The check mark shows only gDate == 1. The main list and the status line are then
            // refreshed for the new dates.
            CheckMenuItem(GetMenu(hWnd), IDM_SETDATE,
                          MF_BYCOMMAND | (S.gDate == 1 ? MF_CHECKED : MF_UNCHECKED));
            MainList();
            SendMessage(hWnd, WM_COMMAND, IDC_STATUS, 0);
            break;
        case IDM_RESTORE:
            RestoreFullList(hWnd);
            break;
        case IDM_DIALHOME:
        case IDM_DIALHOMEEV:
            Dial(hWnd, S.gHome, id == IDM_DIALHOMEEV);
            break;
        case IDM_DIALBUS:
        case IDM_DIALBUSEV:
            Dial(hWnd, S.gBusiness, id == IDM_DIALBUSEV);
            break;
        case IDM_DIALFAX:
        case IDM_DIALFAXEV:
            Dial(hWnd, S.gFax, id == IDM_DIALFAXEV);
            break;
        case IDM_HELP:
            OpenHelp(hWnd);
            break;
        default:
            // Any other id is looked up in the report table.
            RunReport(hWnd, id);
            break;
    }
}

}  // namespace quv
