// The reports come with the print job; until then a report request prints
// nothing and reports success so a series runs to its end.
#include "reports/reports.h"

namespace quv {

int Report01Proc(HWND) {
    return 1;
}
int Report03Proc(HWND) {
    return 1;
}
int Report04Proc(HWND) {
    return 1;
}
int Report05Proc(HWND) {
    return 1;
}
BOOL PSETUPPROC(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

}  // namespace quv
