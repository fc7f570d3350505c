// Kernel services: files, the current directory, modules and the string
// table. Paths use '/' as the separator.
#pragma once

#include <cstddef>

#include "win/profile.h"
#include "win/windef.h"

// ---- Files ----------------------------------------------------------------

using HFILE = int;
constexpr HFILE HFILE_ERROR = -1;

constexpr int OF_READ = 0x0000;
constexpr int OF_WRITE = 0x0001;
constexpr int OF_READWRITE = 0x0002;
constexpr int OF_SHARE_COMPAT = 0x0000;
constexpr int OF_SHARE_EXCLUSIVE = 0x0010;
constexpr int OF_SHARE_DENY_WRITE = 0x0020;
constexpr int OF_SHARE_DENY_READ = 0x0030;
constexpr int OF_SHARE_DENY_NONE = 0x0040;
constexpr int OF_PARSE = 0x0100;
constexpr int OF_DELETE = 0x0200;
constexpr int OF_VERIFY = 0x0400;
constexpr int OF_CANCEL = 0x0800;
constexpr int OF_CREATE = 0x1000;
constexpr int OF_PROMPT = 0x2000;
constexpr int OF_EXIST = 0x4000;
constexpr int OF_REOPEN = 0x8000;

// OpenFile's record of the file it opened, laid out as on Windows.
#pragma pack(push, 1)
struct OFSTRUCT {
    BYTE cBytes;
    BYTE fFixedDisk;
    WORD nErrCode;
    BYTE reserved[4];
    char szPathName[128];
};
#pragma pack(pop)
static_assert(sizeof(OFSTRUCT) == 136, "OFSTRUCT is 136 bytes");

// Opens (OF_READ, OF_WRITE, OF_READWRITE) an existing file. HFILE_ERROR on
// failure. Share modes are accepted and ignored.
HFILE _lopen(LPCSTR path, int mode);
// Creates the file, or empties an existing one, for writing and reading.
HFILE _lcreat(LPCSTR path, int attribute);
// Read and write return the byte count, or (UINT)HFILE_ERROR on failure.
UINT _lread(HFILE file, void* buf, UINT count);
UINT _lwrite(HFILE file, const void* buf, UINT count);
// origin 0 start, 1 current, 2 end. Returns the new position or -1.
LONG _llseek(HFILE file, LONG offset, int origin);
HFILE _lclose(HFILE file);
// OF_EXIST: whether the file exists (it is opened and closed again);
// OF_DELETE: deletes it; OF_CREATE: creates or empties it; otherwise opens
// it with the access mode in flags. The full path goes into of->szPathName
// (cut at a character boundary). Returns HFILE_ERROR on failure with
// of->nErrCode set (2 file not found, 3 path not found, 5 access denied),
// otherwise a file handle (for OF_EXIST and OF_DELETE a non-negative value
// that is already closed).
HFILE OpenFile(LPCSTR path, OFSTRUCT* of, UINT flags);

BOOL DeleteFile(LPCSTR path);
// Creates one folder (mode 0777 less the umask). FALSE when it exists or
// its parent is missing.
BOOL CreateDirectory(LPCSTR path, void* securityAttributes);
BOOL RemoveDirectory(LPCSTR path);

// ---- Current directory ----------------------------------------------------

// Copies the current directory into buf. Returns its length; when it does
// not fit, returns the size needed (length + 1) and copies nothing; 0 on
// failure.
DWORD GetCurrentDirectory(DWORD size, LPSTR buf);
BOOL SetCurrentDirectory(LPCSTR path);

// ---- Modules --------------------------------------------------------------

// Loads a module: a module registered in the program under that name
// (compared without regard to case, with or without a ".drv"/".dll"
// ending), else a shared library by path, beside the program, or on the
// library path. As on Windows 3.x a handle below 32 means failure (2: not
// found). Each load is matched by one FreeLibrary.
HINSTANCE LoadLibrary(LPCSTR name);
void FreeLibrary(HINSTANCE module);
FARPROC GetProcAddress(HINSTANCE module, LPCSTR procName);
// The program file's full path (null module) or a loaded module's; cut to
// size - 1 bytes. Returns the count copied.
int GetModuleFileName(HINSTANCE module, LPSTR buf, int size);
// True when a LoadLibrary result is a module and not an error code.
inline bool IsModuleHandle(HINSTANCE h) {
    return reinterpret_cast<uintptr_t>(h) >= 32;
}

namespace win {
// An entry point of a module built into the program.
struct ModuleExport {
    const char* name;
    FARPROC proc;
};
// Registers a module of the program itself (a printer driver, say) that
// LoadLibrary finds by name; the table must live as long as the program.
void RegisterModule(const char* name, const ModuleExport* exports, size_t count);
}  // namespace win

// ---- String table ---------------------------------------------------------

// Copies string `id` of the string table into buf (at most size - 1 bytes).
// Returns the count copied, 0 when there is no such string.
int LoadString(HINSTANCE hInst, UINT id, LPSTR buf, int size);
