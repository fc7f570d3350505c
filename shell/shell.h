// The application shell: start-up, the database connection, the main
// window and the About box and quick-start prompt.
#pragma once

#include <cstdint>

#include "win/windef.h"

namespace quv {

// The program entry. `cmdLine`, when not empty, is the database directory.
// Registers the resources and the main window class, reads the settings and
// the catalogue, creates the main window (which opens the database) and runs
// the message loop. Returns 0 when the loop ends.
int WINMAIN(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPCSTR cmdLine, int nCmdShow);

// Opens the database of `dbdPath` with the schema "quvrix.dbd" into hDb and
// creates its setup record when the database is new ("Creating New
// Database"). Returns 1 on success, 0 after reporting the failure.
int InitDatabase(HWND hWnd);

// Shows the database error box for a failed request: the status's low and
// high halves, the source unit and the line of the request site. Returns the
// message box result, which callers ignore.
int DbError(HWND hWnd, int32_t status, const char* unit, unsigned line);

// The main window's procedure (class "QUV:MAIN").
LRESULT QUVWNDPROC(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The About box ("ABOUT"); the dialog's result is always 1.
BOOL ABOUTPROC(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam);

// The quick-start prompt ("QUICK_START_DLG"): 1 when the user chose the
// tutorial (gReport is then 9), else 0.
BOOL QUICKPROC(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace quv
