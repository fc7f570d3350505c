#include "reports/printer.h"

#include <cstdio>
#include <cstring>

#include "shell/state.h"
#include "win/kernel.h"
#include "win/profile.h"

namespace quv {

namespace {

// The PDF printer entered when WIN.INI has no default printer.
constexpr const char* kPdfDevice = "PDF";
constexpr const char* kPdfDeviceEntry = "PDF,PDF,FILE:";
constexpr const char* kPdfDevicesValue = "PDF,FILE:";

// Copies the next comma-separated part of `p` into `out` (trimmed of blanks)
// and moves `p` past it.
void NextPart(const char*& p, char* out, size_t size) {
    while (*p == ' ') ++p;
    size_t n = 0;
    while (*p != '\0' && *p != ',') {
        if (n + 1 < size) out[n++] = *p;
        ++p;
    }
    while (n > 0 && out[n - 1] == ' ') --n;
    out[n] = '\0';
    if (*p == ',') ++p;
}

}  // namespace

void ReadDefaultPrinter() {
    char device[128] = {};
    GetProfileString("windows", "device", "", device, sizeof device);
    if (device[0] == '\0') {
        WriteProfileString("windows", "device", kPdfDeviceEntry);
        WriteProfileString("devices", kPdfDevice, kPdfDevicesValue);
        std::snprintf(device, sizeof device, "%s", kPdfDeviceEntry);
    }
    const char* p = device;
    NextPart(p, S.szDevice, sizeof S.szDevice);
    NextPart(p, S.szDriver, sizeof S.szDriver);
    NextPart(p, S.szPort, sizeof S.szPort);
    std::snprintf(S.szDriverFile, sizeof S.szDriverFile, "%.27s.DRV", S.szDriver);
    FreeDefaultPrinter();
    S.hLibrary = LoadLibrary(S.szDriverFile);
}

void FreeDefaultPrinter() {
    if (IsModuleHandle(S.hLibrary)) FreeLibrary(S.hLibrary);
    S.hLibrary = nullptr;
}

}  // namespace quv
