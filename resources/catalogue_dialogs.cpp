// The database selection dialog "OPENFILEPROC".
#include "resources/resources.h"
#include "win/resource.h"
#include "win/user.h"

namespace quv {

void RegisterCatalogueDialogs() {
    win::DialogTemplate open;
    open.name = "OPENFILEPROC";
    open.caption = "QUV: Gaxora - Database Selection";
    open.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    open.x = 40, open.y = 30, open.cx = 200, open.cy = 130;
    open.font = "Helv";
    open.pointSize = 8;
    // The list box, id 101, sends its selection notifications through LBS_NOTIFY. A press on OK or
    // CANCEL reaches the dialog procedure as id 102 or 103, the ids it has to test for.
    open.items = {
        {"", 101, "listbox", LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP, 10, 10, 180, 88},
        {"OK", 102, "button", BS_DEFPUSHBUTTON | WS_TABSTOP, 40, 106, 50, 14},
        {"CANCEL", 103, "button", BS_PUSHBUTTON | WS_TABSTOP, 110, 106, 50, 14},
    };
    win::RegisterDialog(std::move(open));
}

}  // namespace quv
