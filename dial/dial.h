// Modem dialling.
#pragma once

namespace quv {

// Dials the current person's home, business or fax number (gHome,
// gBusiness or gFax says which) through the modem on quvPrComPort.
void AutoDial();

}  // namespace quv
