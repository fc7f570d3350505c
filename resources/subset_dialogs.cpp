// The category label and subset dialog "CHECKBOX" and the date limits
// dialog "SETDATEBOX".
#include <cstdio>

#include "resources/resources.h"
#include "win/resource.h"
#include "win/user.h"

namespace quv {

namespace {

win::DialogTemplate CheckBoxDialog() {
    win::DialogTemplate d;
    d.name = "CHECKBOX";
    d.caption = "System CheckBox Labels";
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    d.x = 20, d.y = 20, d.cx = 290, d.cy = 196;
    d.font = "Helv";
    d.pointSize = 8;
    // Two columns of ten rows: the N box, the Y box, then the label. The tab
    // order of a row is label, N, Y.
    for (int column = 0; column < 2; ++column) {
        // Columns start at x 8 and 150. A row holds the N box at x, the Y box at x+14 and the
        // label edit at x+30, so a column spans 130 units.
        const int x = 8 + column * 142;
        d.items.push_back({"N   Y", -1, "static", SS_LEFT, x + 1, 6, 30, 8});
        for (int row = 1; row <= 10; ++row) {
            const int i = column * 10 + row;
            // Rows are 15 apart from y 16, so row 10 sits at 151 and its edit ends at 163, above
            // the buttons at 172.
            const int y = 16 + (row - 1) * 15;
            // For i 13 (right column, row 3) the ids are label 333, N 363 and Y 343.
            const int label = i <= 10 ? 300 + i : 320 + i;
            const int no = 350 + i;
            const int yes = i <= 10 ? 320 + i : 330 + i;
            d.items.push_back(
                {"", label, "edit", ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, x + 30, y, 100, 12});
            d.items.push_back({"", no, "button", BS_AUTOCHECKBOX | WS_TABSTOP, x, y + 2, 10, 10});
            d.items.push_back({"", yes, "button", BS_AUTOCHECKBOX | WS_TABSTOP, x + 14, y + 2, 10, 10});
        }
    }
    // OK 311 and CANCEL 312 fall between the left labels (301-310) and the left Y boxes (321-330).
    // They stay clear of the right labels (331-340), the right Y boxes (341-350) and the N boxes
    // (351-370).
    d.items.push_back({"OK", 311, "button", BS_DEFPUSHBUTTON | WS_TABSTOP, 86, 172, 50, 14});
    d.items.push_back({"CANCEL", 312, "button", BS_PUSHBUTTON | WS_TABSTOP, 154, 172, 50, 14});
    return d;
}

// Adds one date group: edits with ids month, month+1 and month+2 separated by slashes, then the
// step bar month+3 at the group's right.
void AddDate(win::DialogTemplate& d, const char* title, int x, int month) {
    d.items.push_back({title, -1, "button", BS_GROUPBOX, x, 8, 92, 40});
    const int y = 24;
    d.items.push_back({"", month, "edit", ES_LEFT | WS_BORDER | WS_TABSTOP, x + 8, y, 16, 12});
    d.items.push_back({"/", -1, "static", SS_CENTER, x + 24, y + 2, 8, 8});
    d.items.push_back({"", month + 1, "edit", ES_LEFT | WS_BORDER | WS_TABSTOP, x + 32, y, 16, 12});
    d.items.push_back({"/", -1, "static", SS_CENTER, x + 48, y + 2, 8, 8});
    d.items.push_back({"", month + 2, "edit", ES_LEFT | WS_BORDER | WS_TABSTOP, x + 56, y, 16, 12});
    d.items.push_back({"", month + 3, "scrollbar", SBS_VERT, x + 76, y - 2, 9, 16});
}

win::DialogTemplate SetDateDialog() {
    win::DialogTemplate d;
    d.name = "SETDATEBOX";
    d.caption = "Set Event Search Dates";
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    d.x = 40, d.y = 40, d.cx = 216, d.cy = 84;
    d.font = "Helv";
    d.pointSize = 8;
    // Start uses ids 1110-1113 and End uses 1114-1117, so the two groups never share an id. Their
    // boxes span x 10-102 and 114-206 of the 216-wide dialog.
    AddDate(d, "Start Date", 10, 1110);
    AddDate(d, "End Date", 114, 1114);
    // The four buttons are 40 wide at 52-unit steps, two under each date group.
    d.items.push_back({"OK", 1101, "button", BS_DEFPUSHBUTTON | WS_TABSTOP, 10, 60, 40, 14});
    d.items.push_back({"CANCEL", 1102, "button", BS_PUSHBUTTON | WS_TABSTOP, 62, 60, 40, 14});
    d.items.push_back({"CLEAR", 1103, "button", BS_PUSHBUTTON | WS_TABSTOP, 114, 60, 40, 14});
    d.items.push_back({"SET", 1104, "button", BS_PUSHBUTTON | WS_TABSTOP, 166, 60, 40, 14});
    return d;
}

}  // namespace

void RegisterSubsetDialogs() {
    win::RegisterDialog(CheckBoxDialog());
    win::RegisterDialog(SetDateDialog());
}

}  // namespace quv
