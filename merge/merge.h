// Merge export and import.
#pragma once

#include "win/windef.h"

namespace quv {

// Writes the listed people to a merge file. Returns non-zero when it wrote.
int Merge01Proc(HWND hWnd);

// Imports people from a merge-style file. Returns non-zero when it imported.
int Merge02Proc(HWND hWnd);

}  // namespace quv
