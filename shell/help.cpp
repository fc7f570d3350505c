/*
 * Opens the program's help file at its index, looking for the file in the program's own folder.
 */
#include "shell/help.h"

#include <cstring>
#include <string>

#include "win/help.h"
#include "win/kernel.h"
#include "win/user.h"

namespace quv {

void OpenHelp(HWND hWnd) {
    char program[4096] = {};
    GetModuleFileName(nullptr, program, sizeof program);
    std::string file = program;
    // When the path has no '/', find_last_of gives npos and npos + 1 wraps to 0, so the whole path
    // is erased and the bare file name is used.
    file.erase(file.find_last_of('/') + 1);
    file += "quvgax.hlp";
    if (!WinHelp(hWnd, file.c_str(), HELP_INDEX, 0)) {
        MessageBox(hWnd, "Error opening help file", file.c_str(), MB_OK | MB_ICONHAND);
    }
}

}  // namespace quv
