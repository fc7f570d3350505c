// The program-wide shared state.
//
// The main window and every dialog exchange the current records, counters,
// totals, subset and option flags and mode codes through this one instance.
// Dialogs take no arguments: they read and write these values and report
// their outcome through the dialog result. Tests reset it with
// ResetSharedState() so each starts from the program's initial values.
#pragma once

#include <cstdint>

#include "db/records.h"
#include "win/windef.h"

namespace quv {

// Text buffer sizes; a buffer of N bytes holds at most N - 1 bytes of text.
inline constexpr int kPathSize = 80;      // InstallPath, dbdPath, TempPath, quvPrFile
inline constexpr int kSystemSize = 40;    // "System"
inline constexpr int kAdminSize = 50;     // "Admin", "Home", "Business", "Fax"
inline constexpr int kNumericSize = 20;   // "Numeric"
inline constexpr int kComPortSize = 5;    // "ComPort"
inline constexpr int kAtPrefixSize = 40;  // "AtPrefix"
inline constexpr int kDateSize = 7;       // "StDate", "EnDate": YYMMDD
inline constexpr int kLabelSize = 20;     // "Check1".."Check20", "ECheck1".."ECheck20"
inline constexpr int kPrinterNameSize = 32;

// The settings file's section.
inline constexpr const char* quvPr = "QUVrix";

struct SharedState {
    // Database and windows.
    uint16_t hDb = 0;
    HWND hWndTOP = nullptr;
    HINSTANCE hInst = nullptr;
    HWND hWndLB = nullptr;        // people list, id 399
    HWND hWndLB1 = nullptr;       // event list, id 397
    HWND hWndLB2 = nullptr;       // comment box, id 398
    HWND hWndDropbox1 = nullptr;  // criteria box, id 389
    HWND hWndStatic[10] = {};     // hWndStatic1..9 at [1]..[9]; [0] unused
    HWND hWndBut[7] = {};         // hWndBut1..6 at [1]..[6]; [0] unused

    // Record buffers: one per type, every read and write of the type uses it.
    db::NameFile namefile{};
    db::Address address{};
    db::Detail detail{};
    char message[db::kMessageBufferSize] = {};  // a db::Message image plus one byte
    db::Setup setup{};
    db::Detail event{};           // an event copied with "C&opy Event"
    char szEventBuff[2048] = {};  // the comments of the copied event
    db::Address szHoldAddress{};  // an address copied with "C&opy Address"

    // Totals and counts. Counts and indexes are 32-bit so lists of more than
    // 32,767 people count right.
    double dPeople = 0;
    double dEvents = 0;
    double dPerson = 0;
    double dEvent = 0;
    int32_t r = 0;         // people records read by the last list build
    int32_t s = 0;         // people shown in the list
    int32_t sCurSel = -1;  // index of the list item last looked up
    int16_t uStatus = 0;   // 0: the person/event dialog adds; 1: it updates

    // Flags and modes.
    int32_t gSave = 0;
    int32_t gPartial = 0;
    int32_t gOr = 0;
    int32_t gAnd = 0;
    int32_t gEvent = 0;
    int32_t goPartial = 0, goEvent = 0, goAnd = 0, goOr = 0;
    char gChecks[db::kCategories + 1] = {};  // 'Y', 'N' or ' ' per category
    int32_t gDate = 0;
    int32_t nLastField = 0;  // the date field that last had the focus, in the date limits or event dialog
    int32_t gShow = 0;
    int32_t gType = 0;    // people list line format: 0 names, 1 company, 2 zip code
    int32_t gCustom = 0;  // 0 off, 1 on, 2 on and used in the running report series
    int32_t gReport = 0;
    int32_t gMerge = 0;
    int32_t gDelete = 0;
    int32_t gHome = 0, gBusiness = 0, gFax = 0;

    // The comment mover's controls and its text buffer.
    int32_t gFile = 0;     // 1: the current event's comment; 2: the current person's
    int32_t gAction = 0;   // 1: save; 2: load
    int32_t gDisplay = 0;  // load: also show in the window; person save: the text is in szBigBuff
    char szBigBuff[2048] = {};
    // The person whose comments the comment box holds (0: none); a pending
    // comment is stored to this person, whoever was read since.
    int32_t lCommentOwner = 0;

    // Printer.
    char szDevice[kPrinterNameSize] = {};
    char szDriver[kPrinterNameSize] = {};
    char szPort[kPrinterNameSize] = {};
    char szDriverFile[kPrinterNameSize] = {};
    HMODULE hLibrary = nullptr;

    // Start-up values and paths.
    int16_t gSystem = 0;
    int32_t gFirstTime = 0;
    int16_t iReopen = 1;
    char InstallPath[kPathSize] = {};
    char dbdPath[kPathSize] = {};
    char TempPath[kPathSize] = {};
    char quvPrFile[kPathSize] = ".\\QUV.INI";

    // Settings values of the open database.
    char quvPrSystem[kSystemSize] = "No System Name";
    char quvPrAdmin[kAdminSize] = "No Administrator";
    char quvPrHome[kAdminSize] = {};
    char quvPrBusiness[kAdminSize] = {};
    char quvPrFax[kAdminSize] = {};
    char quvPrNumeric[kNumericSize] = "Amount";
    char quvPrComPort[kComPortSize] = {};
    char quvPrAtPrefix[kAtPrefixSize] = "ATE0M1S7=60S10=255V0\r";
    char quvPrStDate[kDateSize] = {};
    char quvPrEnDate[kDateSize] = {};
    char quvPrCheck[db::kCategories][kLabelSize] = {};   // [i]: label of people category i + 1
    char quvPrECheck[db::kCategories][kLabelSize] = {};  // [i]: label of event category i + 1

    // The main window's position and size as written at exit.
    int32_t x = 0, y = 0, cx = 0, cy = 0;
    // Layout values fixed at start-up.
    int32_t cx1 = 0, cy1 = 0, cxo1 = 10, cyo1 = 10;
};

// The one instance.
extern SharedState S;

// Puts every value back to the program's initial state.
void ResetSharedState();

}  // namespace quv
