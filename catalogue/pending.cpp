// The new database and system parameters dialogs come with their own unit
// of work; until their templates exist the commands open nothing.
#include "catalogue/catalogue.h"

namespace quv {

BOOL OPENPROC(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}
BOOL SYSTEMPROC(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

}  // namespace quv
