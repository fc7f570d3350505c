// The program's help.
#pragma once

#include "win/windef.h"

namespace quv {

// Opens the help file "quvgax.hlp" beside the program at its index, or says
// "Error opening help file" with the file's name as caption.
void OpenHelp(HWND hWnd);

}  // namespace quv
