// Help: WinHelp opens a help file in a help window.
//
// The help file is an HTML document. A viewer (the window driver's help
// window) is installed by the program; without one no help can be shown.
#pragma once

#include <functional>
#include <string>

#include "win/windef.h"

constexpr UINT HELP_CONTEXT = 0x0001;
constexpr UINT HELP_QUIT = 0x0002;
constexpr UINT HELP_INDEX = 0x0003;

// Opens `file` for `owner`: HELP_INDEX and HELP_CONTEXT show the file from
// its start; HELP_QUIT closes the help window. Returns FALSE when the file
// cannot be read or no viewer is installed.
BOOL WinHelp(HWND owner, LPCSTR file, UINT command, DWORD data);

namespace win {

// Shows an HTML help file whose text is `html`, read from `path`; returns
// false when it could not be shown. A null viewer removes it.
using HelpViewer = std::function<bool(HWND owner, const std::string& path, const std::string& html)>;
void SetHelpViewer(HelpViewer viewer);

}  // namespace win
