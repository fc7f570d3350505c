// Profiles: INI files read and written with Windows semantics.
#include "win/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "win/core/text.h"

using win::core::CopyOut;
using win::core::EqualNoCase;

namespace {

// Drops spaces, tabs and carriage returns at both ends, so CRLF lines compare like LF ones.
std::string_view Trim(std::string_view s) {
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
    return s.substr(a, b - a);
}

// A file as lines (without '\n'; a '\r' before it stays part of the line),
// so lines nobody changes are written back byte for byte.
struct Ini {
    std::vector<std::string> lines;
    // Set when the first line ends in '\r'; new lines then get one too, so the file keeps a single
    // line-ending style.
    bool crlf = false;

    // A header is a trimmed line that opens with '[' and holds a ']'; its name is the trimmed text
    // between them and anything after ']' is ignored, e.g. " [ Fonts ] ;x" gives "Fonts".
    bool Header(size_t i, std::string_view* name) const {
        std::string_view t = Trim(lines[i]);
        if (t.empty() || t[0] != '[') return false;
        size_t close = t.find(']');
        if (close == std::string_view::npos) return false;
        if (name) *name = Trim(t.substr(1, close - 1));
        return true;
    }
    // The key of a "key=value" line; false for comments and other lines.
    bool Key(size_t i, std::string_view* key, std::string_view* value) const {
        std::string_view t = Trim(lines[i]);
        if (t.empty() || t[0] == ';' || t[0] == '[') return false;
        // The first '=' splits the line, so "a=b=c" is key "a" with value "b=c".
        size_t eq = t.find('=');
        if (eq == std::string_view::npos) return false;
        if (key) *key = Trim(t.substr(0, eq));
        if (value) *value = Trim(t.substr(eq + 1));
        return true;
    }
    // The first section of that name: [begin, end) are its lines after the
    // header. False when there is none.
    bool Section(std::string_view name, size_t* header, size_t* end) const {
        // A section name that appears twice resolves to its first occurrence only; keys in the
        // later copy are never read or changed.
        for (size_t i = 0; i < lines.size(); ++i) {
            std::string_view n;
            if (!Header(i, &n) || !EqualNoCase(n, name)) continue;
            // The section runs to the next header or to the end of the file, blank and comment
            // lines included.
            size_t j = i + 1;
            while (j < lines.size() && !Header(j, nullptr)) ++j;
            *header = i;
            *end = j;
            return true;
        }
        return false;
    }
    bool FindKey(std::string_view section, std::string_view key, size_t* line,
                 std::string_view* value) const {
        size_t h = 0, e = 0;
        if (!Section(section, &h, &e)) return false;
        // Only the first matching key counts, with names compared without case.
        for (size_t i = h + 1; i < e; ++i) {
            std::string_view k;
            if (Key(i, &k, value) && EqualNoCase(k, key)) {
                *line = i;
                return true;
            }
        }
        return false;
    }
    std::string NewLine(std::string s) const { return crlf ? s + "\r" : s; }
};

// A missing file reads as empty; a file that exists but cannot be read sets
// *failed, so a write never replaces settings it could not see.
Ini Load(const std::string& path, bool* failed = nullptr) {
    // failed is only ever set to true, so the caller must start it at false.
    Ini ini;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        struct stat st {};
        // A stat that succeeds means the file exists but would not open; any error other than
        // ENOENT also counts as a failure.
        if (failed) *failed = stat(path.c_str(), &st) == 0 || errno != ENOENT;
        return ini;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    if (in.bad() && failed) *failed = true;
    std::string all = ss.str();
    // Splitting on '\n' gives no empty last line for a final newline: "a\nb\n" reads as two lines,
    // and Save writes each line followed by '\n', giving the same bytes back.
    size_t start = 0;
    while (start < all.size()) {
        size_t nl = all.find('\n', start);
        if (nl == std::string::npos) nl = all.size();
        ini.lines.push_back(all.substr(start, nl - start));
        start = nl + 1;
    }
    ini.crlf = !ini.lines.empty() && !ini.lines[0].empty() && ini.lines[0].back() == '\r';
    return ini;
}

// Creates dir and its missing parents, parents first; a path part that exists but is not a
// directory makes it fail, and EEXIST from a concurrent creator counts as success.
bool MakeFolders(const std::string& dir) {
    if (dir.empty()) return true;
    struct stat st {};
    if (stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    size_t slash = dir.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !MakeFolders(dir.substr(0, slash))) return false;
    return mkdir(dir.c_str(), 0777) == 0 || errno == EEXIST;
}

// Writes the whole file to a temporary file beside it and renames it into
// place, so readers and crashes see the old or the new file only.
bool Save(const std::string& name, const Ini& ini) {
    // Through a symbolic link the file it names is replaced, not the link.
    std::string path = name;
    if (char* real = realpath(name.c_str(), nullptr)) {
        path = real;
        std::free(real);
    }
    std::string data;
    for (const auto& l : ini.lines) {
        data += l;
        data += '\n';
    }
    // mkstemp replaces the X's to make a unique name in the same folder, so the rename stays
    // within one filesystem.
    std::string tmp = path + ".XXXXXX";
    int fd = mkstemp(tmp.data());
    if (fd < 0) return false;
    // An existing file keeps its permission bits, and a new one gets 0666 less the umask, which is
    // read by setting it and restoring it at once; fchmod is needed because mkstemp creates the
    // file readable by its owner only.
    mode_t mode = 0666;
    struct stat st {};
    if (stat(path.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        mode_t mask = umask(0);
        umask(mask);
        mode &= ~mask;
    }
    bool ok = fchmod(fd, mode) == 0;
    size_t done = 0;
    // write may write less than asked or be interrupted, so it repeats until all bytes are out; a
    // zero or error return fails the save.
    while (ok && done < data.size()) {
        ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            ok = false;
        else
            done += static_cast<size_t>(n);
    }
    // The data reaches the disk before the rename makes it visible.
    ok = ok && fsync(fd) == 0;
    // close runs first, so the descriptor is closed even when an earlier step failed.
    ok = (close(fd) == 0) && ok;
    if (ok) ok = rename(tmp.c_str(), path.c_str()) == 0;
    // On any failure the temporary file is removed and the original stays untouched.
    if (!ok) unlink(tmp.c_str());
    return ok;
}

// Writes names as zero-terminated strings followed by one more zero and returns the byte count
// before that final zero. A name that does not fit ends the list: "ab" and "c" in 5 bytes give
// "ab\0\0" and 3, since "c" would need 2 bytes and only 1 of the 4 usable is left.
int CopyList(const std::vector<std::string>& names, char* buf, int size) {
    if (buf == nullptr || size <= 0) return 0;
    if (size == 1) {
        buf[0] = '\0';
        return 0;
    }
    size_t used = 0;
    auto cap = static_cast<size_t>(size) - 1;  // room before the final zero
    for (const auto& n : names) {
        if (used + n.size() + 1 > cap) break;
        n.copy(buf + used, n.size());
        used += n.size();
        buf[used++] = '\0';
    }
    buf[used] = '\0';
    return static_cast<int>(used);
}

// A null section lists all section names, and a null key lists the keys of the section (an empty
// list when it is missing); otherwise the value, or def, is copied out.
int GetString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buf, int size, const std::string& path) {
    Ini ini = Load(path);
    if (section == nullptr) {
        std::vector<std::string> names;
        for (size_t i = 0; i < ini.lines.size(); ++i) {
            std::string_view n;
            if (ini.Header(i, &n)) names.emplace_back(n);
        }
        return CopyList(names, buf, size);
    }
    if (key == nullptr) {
        std::vector<std::string> names;
        size_t h = 0, e = 0;
        if (ini.Section(section, &h, &e))
            for (size_t i = h + 1; i < e; ++i) {
                std::string_view k;
                if (ini.Key(i, &k, nullptr)) names.emplace_back(k);
            }
        return CopyList(names, buf, size);
    }
    size_t line = 0;
    std::string_view value;
    if (ini.FindKey(section, key, &line, &value)) return CopyOut(value, buf, size);
    return CopyOut(def ? def : "", buf, size);
}

// Reads an optional '-' and the digits after it, stopping at the first other character: "12px"
// gives 12, while "px" or "-" give def.
UINT GetInt(LPCSTR section, LPCSTR key, int def, const std::string& path) {
    if (section == nullptr || key == nullptr) return static_cast<UINT>(def);
    Ini ini = Load(path);
    size_t line = 0;
    std::string_view v;
    if (!ini.FindKey(section, key, &line, &v)) return static_cast<UINT>(def);
    size_t i = 0;
    bool neg = false;
    if (i < v.size() && v[i] == '-') {
        neg = true;
        ++i;
    }
    if (i >= v.size() || v[i] < '0' || v[i] > '9') return static_cast<UINT>(def);
    unsigned long long n = 0;
    for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i)
        n = (n * 10 + static_cast<unsigned>(v[i] - '0')) & 0xFFFFFFFFull;
    auto u = static_cast<UINT>(n);
    // Negation wraps too: "-5" returns 4294967291.
    return neg ? 0u - u : u;
}

// A null key removes the whole section and a null value removes one key; removing what is not
// there succeeds without writing.
BOOL Write(LPCSTR section, LPCSTR key, LPCSTR value, const std::string& path, bool makeFolder) {
    if (section == nullptr) return TRUE;  // a cache flush on Windows; nothing is cached here
    bool failed = false;
    Ini ini = Load(path, &failed);
    // An existing file that could not be read is never overwritten.
    if (failed) return FALSE;
    size_t h = 0, e = 0;
    bool have = ini.Section(section, &h, &e);
    if (key == nullptr) {
        if (!have) return TRUE;
        // Only the first section of that name is removed, from its header through its last line.
        ini.lines.erase(ini.lines.begin() + static_cast<std::ptrdiff_t>(h),
                        ini.lines.begin() + static_cast<std::ptrdiff_t>(e));
    } else {
        size_t line = 0;
        std::string_view old;
        bool found = ini.FindKey(section, key, &line, &old);
        if (value == nullptr) {
            if (!found) return TRUE;
            ini.lines.erase(ini.lines.begin() + static_cast<std::ptrdiff_t>(line));
        } else {
            // A line break in a value would end the line and let the rest
            // read as other keys or sections; it is kept as a blank.
            std::string v = value;
            for (char& c : v)
                if (c == '\r' || c == '\n') c = ' ';
            std::string text = ini.NewLine(std::string(key) + "=" + v);
            if (found) {
                ini.lines[line] = text;
            } else if (have) {
                // After the section's last non-blank line, so a blank line
                // before the next section stays where it is.
                size_t at = e;
                while (at > h + 1 && Trim(ini.lines[at - 1]).empty()) --at;
                ini.lines.insert(ini.lines.begin() + static_cast<std::ptrdiff_t>(at), text);
            } else {
                // A new section goes at the end of the file, separated from the text before it by
                // a blank line.
                if (!ini.lines.empty() && !Trim(ini.lines.back()).empty())
                    ini.lines.push_back(ini.NewLine(""));
                ini.lines.push_back(ini.NewLine("[" + std::string(section) + "]"));
                ini.lines.push_back(text);
            }
        }
    }
    // Parent folders are created only when asked, which WriteProfileString does and
    // WritePrivateProfileString does not.
    if (makeFolder) {
        size_t slash = path.find_last_of('/');
        if (slash != std::string::npos && slash > 0 && !MakeFolders(path.substr(0, slash))) return FALSE;
    }
    return Save(path, ini) ? TRUE : FALSE;
}

}  // namespace

namespace win {

// QUV_WININI set to a non-empty path wins; XDG_CONFIG_HOME counts only when it is absolute;
// otherwise the file sits under HOME's .config folder, or under the current folder when HOME is
// unset or empty.
std::string WinIniPath() {
    if (const char* p = std::getenv("QUV_WININI"); p && *p) return p;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && x[0] == '/')
        return std::string(x) + "/quvrix/win.ini";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.config/quvrix/win.ini";
}

}  // namespace win

int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buf, int size) {
    return GetString(section, key, def, buf, size, win::WinIniPath());
}

int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buf, int size, LPCSTR file) {
    // Without a file, the default is returned as it would be for a missing key.
    if (file == nullptr) return CopyOut(def ? def : "", buf, size);
    return GetString(section, key, def, buf, size, file);
}

UINT GetProfileInt(LPCSTR section, LPCSTR key, int def) {
    return GetInt(section, key, def, win::WinIniPath());
}

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int def, LPCSTR file) {
    if (file == nullptr) return static_cast<UINT>(def);
    return GetInt(section, key, def, file);
}

BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value) {
    return Write(section, key, value, win::WinIniPath(), true);
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
    // A private file must be named, and unlike win.ini its folder is not created.
    if (file == nullptr || *file == '\0') return FALSE;
    return Write(section, key, value, file, false);
}
