// Building the people list under the current subset.
#include <strings.h>

#include <cstdio>
#include <cstring>

#include "db/requests.h"
#include "people/people.h"
#include "reports/reports.h"
#include "resources/ids.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "win/user.h"
#include "zumlink/zumlink.h"

namespace quv {

namespace {

// An event counts for the subset when the date limits are off or its date
// lies within them.
bool InsideDateLimits(const db::Detail& d) {
    return S.gDate != 1 ||
           (strcasecmp(d.szDate, S.quvPrStDate) >= 0 && strcasecmp(d.szDate, S.quvPrEnDate) <= 0);
}

// The pattern gChecks against the flags tested.
bool Selected(const char* flags) {
    if (S.gPartial != 1) return true;
    const char* pattern = S.gChecks;
    if (S.gOr == 1) {
        for (int i = 0; i < db::kCategories; ++i) {
            if ((pattern[i] == 'Y' || pattern[i] == 'N') && pattern[i] == flags[i]) return true;
        }
        return false;
    }
    if (S.gAnd == 1) {
        for (int i = 0; i < db::kCategories; ++i) {
            if (pattern[i] == 'Y' && flags[i] != 'Y') return false;
            if (pattern[i] == 'N' && flags[i] != 'N') return false;
        }
        return true;
    }
    return false;
}

}  // namespace

void FormatPersonLine(char* line, size_t size, bool trailingBlank) {
    if (S.gType == 1 && S.address.szCompanyName[0] != '\0') {
        std::snprintf(line, size, "%s", S.address.szCompanyName);
    } else if (S.gType == 2 && S.address.szZip[0] != '\0') {
        std::snprintf(line, size, "%s, %s", S.address.szZip, S.namefile.szlName);
    } else {
        std::snprintf(line, size, "%s, %s, %s%s", S.namefile.szlName, S.namefile.szfName,
                      S.namefile.szInitial, trailingBlank ? " " : "");
    }
}

namespace {

void Select(HWND hWndList, const char* line) {
    if (S.gMerge == 2) {
        Report01Proc(S.hWndTOP);
    } else {
        const LRESULT index = SendMessage(hWndList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
        SendMessage(hWndList, LB_SETITEMDATA, static_cast<WPARAM>(index), S.namefile.lNbr);
    }
    ++S.s;
    S.dPeople += S.namefile.dAmount;
}

// The person's first address, for the company and zip code line formats. A
// person without one gets an empty address: the buffer still holds the
// previous person's, whose company or zip would be listed as his.
void ReadFirstAddress() {
    if (XDbSetGetFirst(S.hDb, db::kNameFile, db::kAddress, &S.address, db::kAddressSize) != 0) {
        std::memset(&S.address, 0, sizeof S.address);
    }
}

// The union of the flags of the current person's events inside the date
// limits, left in detail.szChecks. Returns 0, or the failing status after
// reporting it.
int32_t EventFlagsUnion() {
    char flags[db::kCategories + 1];
    std::memset(flags, 'N', db::kCategories);
    flags[db::kCategories] = '\0';
    int32_t status = XDbSetGetLast(S.hDb, db::kNameFile, db::kDetail, &S.detail, db::kDetailSize);
    if (status == db::kStatusNotFound || status == db::kStatusEndOfSet) {
        ++S.r;
        std::memcpy(S.detail.szChecks, flags, sizeof flags);
        return 0;
    }
    if (status != 0) {
        DbError(S.hWndTOP, status, "loadlist", 88);
        return status;
    }
    ++S.r;
    if (InsideDateLimits(S.detail)) std::memcpy(flags, S.detail.szChecks, db::kCategories);
    for (;;) {
        status = XDbSetGetPrev(S.hDb, db::kNameFile, db::kDetail, &S.detail, db::kDetailSize);
        if (status == db::kStatusNotFound || status == db::kStatusEndOfSet) break;
        if (status != 0) {
            DbError(S.hWndTOP, status, "loadlist", 113);
            return status;
        }
        if (!InsideDateLimits(S.detail)) continue;
        for (int i = 0; i < db::kCategories; ++i) {
            flags[i] = flags[i] == 'Y' || S.detail.szChecks[i] == 'Y' ? 'Y' : 'N';
        }
    }
    std::memcpy(S.detail.szChecks, flags, sizeof flags);
    return 0;
}

}  // namespace

int LOADLISTBOX(HWND hWndList) {
    if (S.gMerge == 0) {
        // A comment being edited is stored before the box is emptied.
        if (SendMessage(S.hWndLB2, EM_GETMODIFY, 0, 0) != 0) S.gSave = 1;
        StoreCommentBox();
        SendMessage(hWndList, LB_RESETCONTENT, 0, 0);
        SendMessage(S.hWndLB1, LB_RESETCONTENT, 0, 0);
        SetWindowText(S.hWndLB2, "");
        S.lCommentOwner = 0;
    }
    S.dPerson = S.dEvents = S.dEvent = S.dPeople = 0;
    S.r = S.s = 0;

    const bool eventWalk = S.gEvent == 1;
    char line[128];
    int32_t status =
        XDbRecordGetFirst(S.hDb, db::kNameFile, db::kKeyLastName, &S.namefile, db::kNameFileSize);
    if (status == db::kStatusNotFound || status == db::kStatusEndOfKey) {
        if (!eventWalk) MessageBox(S.hWndTOP, "File is empty", "DBMessage", MB_OK);
    }
    while (status == 0) {
        if (!eventWalk) {
            ReadFirstAddress();
            FormatPersonLine(line, sizeof line, false);
            ++S.r;
            if (Selected(S.namefile.szChecks)) Select(hWndList, line);
        } else {
            if (S.gType != 0) ReadFirstAddress();
            if (EventFlagsUnion() != 0) return 0;
            FormatPersonLine(line, sizeof line, false);
            if (Selected(S.detail.szChecks)) Select(hWndList, line);
        }
        status = XDbRecordGetNext(S.hDb, db::kNameFile, db::kKeyLastName, &S.namefile, db::kNameFileSize);
    }
    if (status != db::kStatusNotFound && status != db::kStatusEndOfKey) {
        DbError(S.hWndTOP, status, "loadlist", eventWalk ? 68 : 299);
        return 0;
    }

    if (S.gMerge == 0) {
        char count[64];
        std::snprintf(count, sizeof count, "%d of %d Records Selected", S.s, S.r);
        SetWindowText(S.hWndStatic[1], count);
        SendMessage(S.hWndTOP, WM_COMMAND, IDC_AMOUNTS, 0);
        SendMessage(hWndList, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    }
    SetFocus(hWndList);
    return 1;
}

}  // namespace quv
