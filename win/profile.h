// Profiles: settings in INI files, with the semantics of Windows.
//
// Section and key names compare without regard to case; the first of several
// equal sections or keys counts. Values are the text after the first '=',
// with blanks trimmed at both ends. Other lines (comments, blank lines,
// lines without '=', other sections) are kept as they are. Every write
// replaces the file atomically (a temporary file in the same folder renamed
// over it), so a crash leaves the old or the new file, never half of one.
//
// WIN.INI is $QUV_WININI, else $XDG_CONFIG_HOME/quvrix/win.ini, else
// ~/.config/quvrix/win.ini; its folder is created by the first write. A
// private profile is the named file (relative to the current directory);
// its folder must exist.
#pragma once

#include <string>

#include "win/windef.h"

// Copies the value (or `def` when the section or key is missing; null def
// counts as "") into buf: at most size - 1 bytes, never cutting a character,
// then a zero byte. Returns the number of bytes copied. A null key lists the
// section's keys instead, each followed by a zero byte, the list ended by a
// second zero byte.
int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buf, int size);
int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buf, int size, LPCSTR file);

// The value's leading decimal digits (after blanks, with an optional minus
// sign) as a number; `def` when the key is missing or the value starts with
// no digit.
UINT GetProfileInt(LPCSTR section, LPCSTR key, int def);
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int def, LPCSTR file);

// Sets key=value (an empty value is kept as "key="), adding the section and
// key when missing. A null value removes the key; a null key removes the
// whole section. Returns FALSE when the file cannot be written.
BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value);
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);

namespace win {
// The path WIN.INI has now (it follows the environment).
std::string WinIniPath();
}  // namespace win
