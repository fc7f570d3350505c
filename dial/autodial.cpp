// Modem dialling. The dialler comes with its own unit of work; until then
// the dialling commands dial nothing.
#include "dial/dial.h"

namespace quv {

void AutoDial() {}

}  // namespace quv
