// The About box "ABOUT" and the quick-start prompt "QUICK_START_DLG".
#include "resources/resources.h"
#include "win/resource.h"
#include "win/user.h"

namespace quv {

void RegisterShellDialogs() {
    win::DialogTemplate about;
    about.name = "ABOUT";
    about.caption = "About QUV: Gaxora...";
    about.style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU;
    about.x = 61, about.y = 41, about.cx = 245, about.cy = 208;
    about.font = "Helv";
    about.pointSize = 8;
    // Both title lines start left of the box's edge (x -9 and -5) and end at x 245, the box's
    // width. The two SS_ICON statics name their icons by the text "RIX_ICON" and "QUV_ICON", which
    // RegisterIcons registers. The Ok button's id is 100.
    about.items = {
        {"QUV: Gaxora", 134, "static", SS_CENTER, -9, 9, 254, 9},
        {"Version 1.23", 115, "static", SS_CENTER, -5, 20, 250, 10},
        {"RIX_ICON", 113, "static", SS_ICON, 68, 33, 17, 16},
        {"QUV_ICON", 114, "static", SS_ICON, 154, 33, 17, 16},
        {"&Ok", 100, "button", BS_DEFPUSHBUTTON | WS_TABSTOP, 70, 177, 35, 14},
    };
    win::RegisterDialog(std::move(about));

    win::DialogTemplate quick;
    quick.name = "QUICK_START_DLG";
    quick.caption = "Quick Start";
    quick.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    // No font or point size is set, unlike the other templates here, so this one keeps the
    // DialogTemplate defaults.
    quick.x = 10, quick.y = 35, quick.cx = 261, quick.cy = 154;
    // The dialog ends with IDOK for Quick Start and with IDCANCEL for a new database. Escape and
    // the close box also report IDCANCEL in a Windows dialog.
    quick.items = {
        {"Welcome to QUV: Gaxora (GAX)", 106, "static", SS_CENTER, 29, 4, 209, 12},
        {"This version of GAX has a Quick Start Tutorial.", 103, "static", SS_CENTER, 28, 20, 209, 12},
        {"Quick Start is a separate database and may be accessed at any time by choosing Quick Start "
         "Company in the FILE OPEN menu command.",
         104, "static", SS_CENTER, 5, 34, 250, 22},
        {"If you choose to open a new database, remember to choose FILE SETUP SYSTEM PARAMETERS to setup "
         "the name for your new database.  The default name will be NO SYSTEM NAME.",
         105, "static", SS_CENTER, 5, 59, 250, 26},
        {"Open &Quick Start Company", IDOK, "button", BS_DEFPUSHBUTTON | WS_TABSTOP, 79, 94, 116, 22},
        {"Open &New Database", IDCANCEL, "button", BS_PUSHBUTTON | WS_TABSTOP, 79, 121, 116, 22},
    };
    win::RegisterDialog(std::move(quick));
}

}  // namespace quv
