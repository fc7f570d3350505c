// The report routines the commands and the people list call.
#pragma once

#include "win/windef.h"

namespace quv {

// The detail history of the person in `namefile` (gReport 0), or, while a
// report series runs (gMerge 2), the report of gReport for that person.
int Report01Proc(HWND hWnd);

}  // namespace quv
