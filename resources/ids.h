// Command and control ids of the main window and its menu.
//
// Menu items and the main window's buttons share their ids, so a button
// press and the menu item are the same command.
#pragma once

namespace quv {

enum CommandId : int {
    // File
    IDM_NEW = 111,
    IDM_OPEN = 112,
    IDM_FLUSH = 113,  // no menu item
    IDM_EXIT = 114,
    IDM_ABOUT = 115,
    IDM_PRINTSETUP = 116,
    IDM_IMPORT = 117,
    IDM_EXPORT = 118,
    IDM_DELETEDB = 119,
    IDM_SYSTEM = 141,
    IDM_ECHECKS = 142,
    IDM_PCHECKS = 143,
    IDM_SYSTEM2 = 144,  // no menu item
    // Edit
    IDM_UNDO = 121,
    IDM_CUT = 122,
    IDM_COPY = 123,
    IDM_PASTE = 124,
    // Maintenance (and the six buttons)
    IDM_ADDPERSON = 131,
    IDM_DELPERSON = 132,
    IDM_UPDPERSON = 133,
    IDM_ADDEVENT = 161,
    IDM_DELEVENT = 162,
    IDM_UPDEVENT = 163,
    // Subset List
    IDM_PEOPLEALL = 134,
    IDM_PEOPLEANY = 136,
    IDM_SETDATE = 176,
    IDM_EVENTANY = 174,
    IDM_EVENTALL = 175,
    IDM_RESTORE = 179,
    // AutoDial
    IDM_DIALHOME = 181,
    IDM_DIALBUS = 182,
    IDM_DIALFAX = 183,
    IDM_DIALHOMEEV = 184,
    IDM_DIALBUSEV = 185,
    IDM_DIALFAXEV = 186,
    // Reports
    IDM_RPTRANGE = 152,
    IDM_LABELS1X = 153,  // no menu item
    IDM_RPTPERSON = 154,
    IDM_RPTSUBSET = 155,
    IDM_LABELS1 = 156,
    IDM_LABELS2 = 157,
    IDM_LABELS3 = 158,
    IDM_RPTLAST = 159,
    IDM_SUMACTIVITY = 251,
    IDM_SUMLAST = 252,
    IDM_SUMRANGE = 253,
    IDM_SUMPEOPLE = 261,
    IDM_STATS = 262,
    // Options
    IDM_COMPANY = 231,
    IDM_SHOWEVENTS = 232,
    IDM_ZIP = 233,
    IDM_AMOUNTS = 234,
    IDM_CUSTOM = 235,
    // Help
    IDM_HELP = 190,
    // Internal commands and child controls
    IDC_AMOUNTS = 387,     // refresh the four amount lines
    IDC_STATUS = 388,      // refresh the selection status line (also the captions' id)
    IDC_CRITERIA = 389,    // criteria box
    IDC_COUNT = 390,       // record count line
    IDC_EVENTLIST = 397,   // event list
    IDC_COMMENTS = 398,    // comment box
    IDC_PEOPLELIST = 399,  // people list
};

}  // namespace quv
