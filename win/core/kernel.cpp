// Files, the current directory, and modules.
#include "win/kernel.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "win/core/text.h"

using win::core::CopyOut;

namespace {

// Only the low two bits of the mode choose the access; any value other than OF_WRITE or
// OF_READWRITE opens read-only.
int AccessFlags(int mode) {
    switch (mode & 0x3) {
        case OF_WRITE:
            return O_WRONLY;
        case OF_READWRITE:
            return O_RDWR;
        default:
            return O_RDONLY;
    }
}

// Maps errno to the number stored in nErrCode; any errno not listed becomes 1.
WORD ErrorCode(int err) {
    switch (err) {
        case ENOENT:
            return 2;
        case ENOTDIR:
            return 3;
        case EACCES:
        case EPERM:
        case EISDIR:
            return 5;
        default:
            return 1;
    }
}

// An absolute path is returned as given. A relative path is joined to the current directory with
// one slash, or returned unchanged if the directory can't be read. Dot segments are not resolved.
std::string FullPath(const char* path) {
    if (path[0] == '/') return path;
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd) == nullptr) return path;
    std::string s = cwd;
    if (s.back() != '/') s += '/';
    return s + path;
}

}  // namespace

HFILE _lopen(LPCSTR path, int mode) {
    if (path == nullptr) return HFILE_ERROR;
    int fd = open(path, AccessFlags(mode) | O_CLOEXEC);
    // The HFILE is the POSIX descriptor itself, so the other _l functions pass it straight to
    // read, write, lseek and close.
    return fd < 0 ? HFILE_ERROR : fd;
}

HFILE _lcreat(LPCSTR path, int) {
    if (path == nullptr) return HFILE_ERROR;
    // The attribute argument is ignored; the file is created or truncated, opened for reading and
    // writing, with mode 0666 minus the umask.
    int fd = open(path, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    return fd < 0 ? HFILE_ERROR : fd;
}

UINT _lread(HFILE file, void* buf, UINT count) {
    size_t done = 0;
    // Retries on EINTR until count bytes are read. End of file stops early and returns the bytes
    // read so far; any other error returns HFILE_ERROR even after a partial read.
    while (done < count) {
        ssize_t n = read(file, static_cast<char*>(buf) + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return static_cast<UINT>(HFILE_ERROR);
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    return static_cast<UINT>(done);
}

UINT _lwrite(HFILE file, const void* buf, UINT count) {
    size_t done = 0;
    while (done < count) {
        ssize_t n = write(file, static_cast<const char*>(buf) + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        // A write of zero bytes also counts as an error, so the loop can't spin forever.
        if (n <= 0) return static_cast<UINT>(HFILE_ERROR);
        done += static_cast<size_t>(n);
    }
    return static_cast<UINT>(done);
}

LONG _llseek(HFILE file, LONG offset, int origin) {
    // Origin 1 chooses SEEK_CUR and origin 2 SEEK_END; any other value seeks from the start.
    int whence = origin == 1 ? SEEK_CUR : (origin == 2 ? SEEK_END : SEEK_SET);
    off_t r = lseek(file, offset, whence);
    // A position too large for a positive 32-bit LONG is reported as -1, like a failure.
    return r < 0 || r > 0x7FFFFFFF ? -1 : static_cast<LONG>(r);
}

HFILE _lclose(HFILE file) {
    return close(file) == 0 ? 0 : HFILE_ERROR;
}

// The OFSTRUCT is always filled, with a local one used when of is null; it gets the full path and,
// on failure, an error code. OF_PARSE stops after the path and returns 0, and OF_DELETE unlinks
// and returns 1. Otherwise the file is opened, and OF_CREATE also creates or truncates it.
HFILE OpenFile(LPCSTR path, OFSTRUCT* of, UINT flags) {
    OFSTRUCT dummy{};
    if (of == nullptr) of = &dummy;
    std::memset(of, 0, sizeof *of);
    of->cBytes = sizeof(OFSTRUCT);
    of->fFixedDisk = 1;
    if (path == nullptr || *path == '\0') {
        of->nErrCode = 2;
        return HFILE_ERROR;
    }
    CopyOut(FullPath(path), of->szPathName, sizeof of->szPathName);
    if (flags & OF_PARSE) return 0;
    if (flags & OF_DELETE) {
        if (unlink(path) != 0) {
            of->nErrCode = ErrorCode(errno);
            return HFILE_ERROR;
        }
        return 1;
    }
    int access = AccessFlags(static_cast<int>(flags));
    int fd;
    if (flags & OF_CREATE)
        fd = open(path, (access == O_RDONLY ? O_RDWR : access) | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    else
        fd = open(path, access | O_CLOEXEC);
    if (fd < 0) {
        of->nErrCode = ErrorCode(errno);
        return HFILE_ERROR;
    }
    struct stat st {};
    // POSIX lets a directory be opened, but here it fails with error code 5.
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        close(fd);
        of->nErrCode = 5;
        return HFILE_ERROR;
    }
    if (flags & OF_EXIST) {
        close(fd);
        return fd;
    }
    return fd;
}

BOOL DeleteFile(LPCSTR path) {
    return path && unlink(path) == 0;
}
BOOL CreateDirectory(LPCSTR path, void*) {
    return path && mkdir(path, 0777) == 0;
}
BOOL RemoveDirectory(LPCSTR path) {
    return path && rmdir(path) == 0;
}

DWORD GetCurrentDirectory(DWORD size, LPSTR buf) {
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd) == nullptr) return 0;
    size_t len = std::strlen(cwd);
    // A null or too-small buffer returns the size needed, counting the terminator; success returns
    // the length without it, so callers can tell the two apart.
    if (buf == nullptr || len + 1 > size) return static_cast<DWORD>(len + 1);
    std::memcpy(buf, cwd, len + 1);
    return static_cast<DWORD>(len);
}

BOOL SetCurrentDirectory(LPCSTR path) {
    return path && chdir(path) == 0;
}

// ---- Modules --------------------------------------------------------------

namespace {

// loads counts LoadLibrary calls minus FreeLibrary calls and never drops below zero.
struct Module {
    std::string name;
    const win::ModuleExport* exports = nullptr;
    size_t count = 0;
    int loads = 0;
};

// Built-in modules by name; the map's nodes give stable addresses, which
// serve as their handles.
std::map<std::string, Module>& Builtins() {
    static std::map<std::string, Module> m;
    return m;
}

// Keys are uppercased ASCII with one trailing .DRV, .DLL or .SO removed, so "sound.drv" and
// "SOUND" share a key. A name that is only the extension keeps it, since the name must be longer
// than the extension.
std::string ModuleKey(std::string_view name) {
    std::string k;
    for (char c : name) k += static_cast<char>((c >= 'a' && c <= 'z') ? c - 32 : c);
    for (const char* ext : {".DRV", ".DLL", ".SO"}) {
        size_t n = std::strlen(ext);
        if (k.size() > n && k.compare(k.size() - n, n, ext) == 0) {
            k.resize(k.size() - n);
            break;
        }
    }
    return k;
}

// A linear scan over node addresses; this is how a handle from LoadLibrary is recognised as built
// in.
Module* BuiltinOf(HINSTANCE h) {
    for (auto& [k, m] : Builtins())
        if (static_cast<void*>(&m) == h) return &m;
    return nullptr;
}

HINSTANCE ErrorHandle(uintptr_t code) {
    return reinterpret_cast<HINSTANCE>(code);
}

std::string ProgramDir() {
    char exe[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return "";
    std::string s(exe, static_cast<size_t>(n));
    return s.substr(0, s.find_last_of('/') + 1);
}

}  // namespace

namespace win {
void RegisterModule(const char* name, const ModuleExport* exports, size_t count) {
    // Registering a key again replaces its name and exports but keeps its load count.
    Module& m = Builtins()[ModuleKey(name)];
    m.name = name;
    m.exports = exports;
    m.count = count;
}
}  // namespace win

HINSTANCE LoadLibrary(LPCSTR name) {
    if (name == nullptr || *name == '\0') return ErrorHandle(2);
    // A built-in module is chosen over a shared library of the same name.
    auto it = Builtins().find(ModuleKey(name));
    if (it != Builtins().end()) {
        ++it->second.loads;
        return &it->second;
    }
    void* h = nullptr;
    // A name with a slash is opened as given; a bare name is tried beside the executable first and
    // then through the dynamic loader's normal search.
    if (std::strchr(name, '/') != nullptr) {
        h = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    } else {
        std::string beside = ProgramDir() + name;
        h = dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (h == nullptr) h = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    }
    return h ? h : ErrorHandle(2);
}

void FreeLibrary(HINSTANCE module) {
    if (!IsModuleHandle(module)) return;
    // Built-in modules are never unloaded; only their count drops.
    if (Module* m = BuiltinOf(module)) {
        if (m->loads > 0) --m->loads;
        return;
    }
    dlclose(module);
}

FARPROC GetProcAddress(HINSTANCE module, LPCSTR procName) {
    if (!IsModuleHandle(module) || procName == nullptr) return nullptr;
    if (Module* m = BuiltinOf(module)) {
        // Export names are compared without regard to case.
        for (size_t i = 0; i < m->count; ++i)
            if (win::core::EqualNoCase(m->exports[i].name, procName)) return m->exports[i].proc;
        return nullptr;
    }
    void* sym = dlsym(module, procName);
    FARPROC f = nullptr;
    // The data pointer from dlsym is copied bit for bit into the function pointer; the assertion
    // requires the two to be the same size.
    static_assert(sizeof f == sizeof sym);
    std::memcpy(&f, &sym, sizeof f);
    return f;
}

int GetModuleFileName(HINSTANCE module, LPSTR buf, int size) {
    if (buf != nullptr && size > 0) buf[0] = '\0';
    // A null handle or a built-in module reports the path of the executable; buf was emptied
    // first, so a failed call leaves an empty string.
    if (module == nullptr || BuiltinOf(module) != nullptr) {
        char exe[PATH_MAX];
        ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
        if (n <= 0) return 0;
        return CopyOut(std::string_view(exe, static_cast<size_t>(n)), buf, size);
    }
    if (!IsModuleHandle(module)) return 0;
    link_map* map = nullptr;
    // For a loaded library, the name comes from the dynamic linker's link map.
    if (dlinfo(module, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr || map->l_name == nullptr) return 0;
    return CopyOut(map->l_name, buf, size);
}
