// Detail reports. Printing comes with the print job; until then a report
// request prints nothing and reports success so a series runs to its end.
#include "reports/reports.h"

namespace quv {

int Report01Proc(HWND) {
    return 1;
}

}  // namespace quv
