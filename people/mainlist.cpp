// The event list and comments of the person selected in the people list.
#include <strings.h>

#include <cstring>

#include "people/people.h"
#include "resources/ids.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "win/user.h"
#include "zumlink/zumlink.h"

namespace quv {

namespace {

bool EventListed(const db::Detail& d) {
    if (S.gShow != 1) return true;
    if (S.gDate == 1 &&
        (strcasecmp(d.szDate, S.quvPrStDate) < 0 || strcasecmp(d.szDate, S.quvPrEnDate) > 0)) {
        return false;
    }
    if (S.gPartial == 1 && S.gEvent == 1 && S.gOr == 1) {
        for (int i = 0; i < db::kCategories; ++i) {
            if ((S.gChecks[i] == 'Y' || S.gChecks[i] == 'N') && S.gChecks[i] == d.szChecks[i]) return true;
        }
        return false;
    }
    if (S.gPartial == 1 && S.gEvent == 1 && S.gAnd == 1) {
        for (int i = 0; i < db::kCategories; ++i) {
            if (S.gChecks[i] == 'Y' && d.szChecks[i] == 'Y') return true;
        }
        return false;
    }
    return true;
}

}  // namespace

void MainList() {
    S.dEvent = S.dEvents = S.dPerson = 0;
    if (S.gSave == 1) {
        S.gSave = 0;
        S.gFile = 2;
        S.gAction = 1;
        S.gDisplay = 0;
        MsgSave(S.hWndLB2);
    }

    S.sCurSel = static_cast<int32_t>(SendMessage(S.hWndLB, LB_GETCURSEL, 0, 0));
    if (S.sCurSel == LB_ERR) return;

    S.namefile.lNbr =
        static_cast<int32_t>(SendMessage(S.hWndLB, LB_GETITEMDATA, static_cast<WPARAM>(S.sCurSel), 0));
    int32_t key = S.namefile.lNbr;
    const int32_t status = XDbRecordGetByKey(S.hDb, db::kNameFile, db::kKeyNumber, &S.namefile,
                                             db::kNameFileSize, &key, sizeof key);
    if (status != 0) {
        // Another program may have deleted the person. The database stays
        // open: closing it would leave the program without one.
        DbError(S.hWndTOP, status, "mainlist", 53);
        return;
    }

    SendMessage(S.hWndLB1, LB_RESETCONTENT, 0, 0);
    char line[128];
    for (int32_t read = XDbSetGetFirst(S.hDb, db::kNameFile, db::kDetail, &S.detail, db::kDetailSize);
         read == 0; read = XDbSetGetNext(S.hDb, db::kNameFile, db::kDetail, &S.detail, db::kDetailSize)) {
        if (!EventListed(S.detail)) continue;
        FormatEventLine(S.detail, line, sizeof line);
        SendMessage(S.hWndLB1, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(line));
        S.dEvents += S.detail.dAmount;
    }

    S.gFile = 2;
    S.gAction = 2;
    S.gDisplay = 1;
    MsgSave(S.hWndLB2);

    S.gSave = 0;
    S.dPerson = S.namefile.dAmount;
    SendMessage(S.hWndTOP, WM_COMMAND, IDC_AMOUNTS, 0);
}

}  // namespace quv
