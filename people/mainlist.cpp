// The event list and comments of the person selected in the people list.
#include <strings.h>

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

void StoreCommentBox() {
    if (S.gSave != 1) return;
    S.gSave = 0;
    // The box was loaded for one person; reports, exports and dialogs may
    // have read others into the person buffer since, so that person is
    // fetched again by number. A box loaded for nobody, or for a person who
    // no longer exists, has no comment to store.
    if (S.lCommentOwner == 0) return;
    int32_t key = S.lCommentOwner;
    const int32_t status = XDbRecordGetByKey(S.hDb, db::kNameFile, db::kKeyNumber, &S.namefile,
                                             db::kNameFileSize, &key, sizeof key);
    if (db::ResultStatus(status) == db::kStatusNotFound) {
        S.lCommentOwner = 0;
        return;
    }
    if (status != 0) {
        DbError(S.hWndTOP, status, "mainlist", 41);
        return;
    }
    S.gFile = 2;
    S.gAction = 1;
    S.gDisplay = 0;
    MsgSave(S.hWndLB2);
    SendMessage(S.hWndLB2, EM_SETMODIFY, FALSE, 0);  // stored: not pending any more
}

int32_t FetchSelectedPerson() {
    const auto line = static_cast<int32_t>(SendMessage(S.hWndLB, LB_GETCURSEL, 0, 0));
    if (line == LB_ERR) return LB_ERR;
    int32_t key = static_cast<int32_t>(SendMessage(S.hWndLB, LB_GETITEMDATA, static_cast<WPARAM>(line), 0));
    return XDbRecordGetByKey(S.hDb, db::kNameFile, db::kKeyNumber, &S.namefile, db::kNameFileSize, &key,
                             sizeof key);
}

void MainList() {
    S.dEvent = S.dEvents = S.dPerson = 0;
    StoreCommentBox();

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
    S.lCommentOwner = S.namefile.lNbr;

    S.gSave = 0;
    S.dPerson = S.namefile.dAmount;
    SendMessage(S.hWndTOP, WM_COMMAND, IDC_AMOUNTS, 0);
}

}  // namespace quv
