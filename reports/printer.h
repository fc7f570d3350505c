// The printer choice: the Windows default printer and its driver module.
#pragma once

namespace quv {

// The device, driver and port of the default printer ([windows] "device" of
// WIN.INI: "Name,DRIVER,PORT") into szDevice, szDriver and szPort, and its
// driver module (szDriver + ".DRV") loaded into hLibrary; a driver that
// cannot be loaded leaves an error code below 32 there, unreported. When
// WIN.INI names no default printer, the PDF printer is entered as the
// default first.
void ReadDefaultPrinter();

// Frees the driver module when one is loaded.
void FreeDefaultPrinter();

}  // namespace quv
