// People, events and comments: the people list, the event list of the
// selected person, the comment storage and the person and event dialogs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>

#include "db/records.h"
#include "win/windef.h"

namespace quv {

// Builds the people list `hWndList` (always the main window's people list)
// in last-name order under the current subset, or, with gMerge 2, runs the
// detail report for each selected person instead. Counts r and s, sums
// dPeople, resets the other amounts. Returns 1 when the walk ended normally
// (an empty database included), 0 after a database error, which it reports.
int LOADLISTBOX(HWND hWndList);

// Makes the person selected in the people list current: stores a pending
// comment (gSave), fetches the person by number, fills the event list
// newest first, loads the comment box and refreshes the amounts.
void MainList();

// Fetches the person of the people list's selected line into namefile by
// the number kept as the line's item data, making him the current person.
// Reports nothing. Returns the status of the fetch; LB_ERR when no line is
// selected.
int32_t FetchSelectedPerson();

// Stores the comment box, when gSave is 1, as the comments of the person
// it was loaded for (lCommentOwner), fetched again by number; clears gSave.
// The person buffer then holds that person. A person who no longer exists
// loses the pending text; another failed fetch is reported.
void StoreCommentBox();

// A people list line from namefile and the address buffer under gType: the
// company, the zip code and last name, or, when the chosen field is empty,
// "last, first, initial" (the person dialog's lines end in a blank).
void FormatPersonLine(char* line, size_t size, bool trailingBlank);

// Moves one comment text between the window `hWnd` (or szBigBuff) and the
// chunk records of the current person or event, as gFile, gAction and
// gDisplay of the shared state say.
void MsgSave(HWND hWnd);

// The event list line: "%s/%s/%s %s:%s %s - %s" of month, day, year, hour,
// minute, meridiem and description.
void FormatEventLine(const db::Detail& d, char* buf, size_t size);

// An amount typed into a dialog: the whole text, blanks around it allowed,
// must be a finite decimal number; anything else gives 0.
double ParseAmount(const char* text);

// Walks the current person's events from the first and stops at the first
// whose line equals `line` without regard to case, leaving it in `detail`
// as the set's current member. Returns 0 when found; otherwise the failing
// status, reported with DbError under `unit` and `lineFirst` (first read)
// or `lineNext` (a later read). The end of the set without a match is
// reported like any other failed read.
int32_t FindEventByLine(const char* line, const char* unit, unsigned lineFirst, unsigned lineNext);

// A new event's date and time from the local time `t`: month, day and
// two-digit year, and the hour on a 12-hour clock with "AM" or "PM" (hour 0
// is 12 AM, hour 12 is 12 PM), each number as two digits.
void FillEventClock(const std::tm& t, db::Detail& d);

// The person dialog "RIXNAME" and the event dialog "EVENTBOX"; uStatus says
// whether they add (0) or update (1).
BOOL NAMEPROC(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL EVENTPROC(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace quv
