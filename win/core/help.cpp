/*
 * WinHelp reads a whole help file into memory and passes the owner, path and text to the viewer
 * stored by SetHelpViewer; without a viewer, every command except HELP_QUIT fails.
 */
#include "win/help.h"

#include <fstream>
#include <sstream>

namespace {

win::HelpViewer& Viewer() {
    static win::HelpViewer viewer;
    return viewer;
}

}  // namespace

namespace win {

void SetHelpViewer(HelpViewer viewer) {
    Viewer() = std::move(viewer);
}

}  // namespace win

BOOL WinHelp(HWND owner, LPCSTR file, UINT command, DWORD) {
    if (command == HELP_QUIT) return TRUE;
    if (file == nullptr || !Viewer()) return FALSE;
    std::ifstream in(file, std::ios::binary);
    if (!in) return FALSE;
    std::stringstream text;
    text << in.rdbuf();
    if (in.bad()) return FALSE;
    return Viewer()(owner, file, text.str()) ? TRUE : FALSE;
}
