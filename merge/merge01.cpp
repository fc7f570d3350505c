// Merge export and import come with their own unit of work; until then the
// commands change nothing.
#include "merge/merge.h"

namespace quv {

int Merge01Proc(HWND) {
    return 0;
}
int Merge02Proc(HWND) {
    return 0;
}

}  // namespace quv
