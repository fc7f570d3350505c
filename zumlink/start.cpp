/*
 * Locates, starts and reaches the server process that serves one database. ServerPaths derives a
 * private per-user directory and the socket and lock file names from a hash of the server's title.
 * ServerProgram picks the executable to run. StartServer spawns it with those paths and a pipe
 * whose write end the server sees as descriptor 3, then waits for one byte on that pipe.
 * ConnectServer opens a sequenced-packet connection to the socket. CanonicalDirectory normalises
 * the database path, so every client naming the same directory builds the same title and so
 * reaches the same socket.
 */
#include "zumlink/start.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace zumlink {
namespace {

// The ready pipe's write end in the server.
constexpr int kReadyFd = 3;
// Bounds the whole wait for the ready byte, not each poll; the loop in StartServer recomputes the
// time left before every poll.
constexpr int kReadyTimeoutMs = 10000;

// Anchor for finding this library's own file.
const char kLibraryAnchor = 0;

// Cuts at the last '/': "/usr/bin/app" gives "/usr/bin", "/app" gives "", and a bare "app" gives
// ".".
std::string DirOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

bool Executable(const std::string& path) {
    return access(path.c_str(), X_OK) == 0;
}

}  // namespace

// Each byte is xored in and then multiplied by the FNV prime, so byte order matters. An empty view
// returns the starting value unchanged. Reading bytes as unsigned char keeps values above 0x7F
// from being sign-extended.
uint64_t Fnv1a64(std::string_view s) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

int CanonicalDirectory(const char* dir, std::string* canonical) {
    // realpath resolves symbolic links, "." and "..", and allocates its result, which must be
    // freed. Its errno (for example ENOENT) is returned as is.
    char* real = realpath(dir, nullptr);
    if (real == nullptr) return errno;
    std::string path(real);
    std::free(real);
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return errno;
    if (!S_ISDIR(st.st_mode)) return ENOTDIR;
    // "/srv/./data" becomes "/srv/data/", while "/" already ends in '/' and stays "/", so the
    // slash is never doubled.
    if (path.empty() || path.back() != '/') path += '/';
    *canonical = std::move(path);
    return 0;
}

bool ServerPaths(const std::string& title, std::string* socketPath, std::string* lockPath) {
    std::string dir;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] != '\0') {
        dir = std::string(runtime) + "/zumhost";
    } else {
        dir = "/tmp/zumhost-" + std::to_string(geteuid());
    }
    // When the directory already exists, the EEXIST case falls through to the lstat check below,
    // so an existing directory must pass the same test as a new one.
    if (mkdir(dir.c_str(), 0700) == 0) {
        // The umask may have taken bits the owner needs.
        if (chmod(dir.c_str(), 0700) != 0) return false;
    } else if (errno != EEXIST) {
        return false;
    }
    // Only a private directory keeps other users from planting a socket.
    struct stat st;
    if (lstat(dir.c_str(), &st) != 0) return false;
    // lstat does not follow links, so a symbolic link fails S_ISDIR. The mode must be exactly
    // 0700, not merely include it.
    if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid() || (st.st_mode & 0777) != 0700) return false;

    // 16 zero-padded hex digits plus the terminating zero.
    char name[17];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(Fnv1a64(title)));
    *socketPath = dir + "/" + name + ".sock";
    *lockPath = dir + "/" + name + ".lock";
    // Strictly less, so the terminating zero also fits; ConnectServer relies on this when it
    // copies the path into sun_path.
    return socketPath->size() < sizeof(sockaddr_un{}.sun_path);
}

std::string ServerProgram(bool* searchPath) {
    *searchPath = false;
    if (const char* env = std::getenv("ZUMHOST"); env != nullptr && env[0] != '\0') {
        *searchPath = std::strchr(env, '/') == nullptr;
        return env;
    }
    char exe[PATH_MAX];
    // readlink does not write a terminating zero, so one byte is kept free for it.
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) {
        exe[n] = '\0';
        std::string candidate = DirOf(exe) + "/zumhost";
        if (Executable(candidate)) return candidate;
    }
    Dl_info info{};
    // The anchor is data inside this library, so dladdr reports the file of the object that
    // contains it.
    if (dladdr(&kLibraryAnchor, &info) != 0 && info.dli_fname != nullptr) {
        std::string candidate = DirOf(info.dli_fname) + "/zumhost";
        if (Executable(candidate)) return candidate;
    }
    *searchPath = true;
    return "zumhost";
}

int StartServer(const std::string& socketPath, const std::string& lockPath, pid_t* pid) {
    bool searchPath = false;
    const std::string program = ServerProgram(&searchPath);

    int pipeFds[2];
    // Close-on-exec keeps both ends out of any other program this process runs. The child still
    // gets the write end through the dup2 below, which clears the flag on descriptor 3.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return errno;
    int readEnd = pipeFds[0];
    int writeEnd = pipeFds[1];
    if (writeEnd == kReadyFd) {
        // dup2 onto itself would leave close-on-exec set.
        int moved = fcntl(writeEnd, F_DUPFD_CLOEXEC, kReadyFd + 1);
        int err = errno;
        close(writeEnd);
        if (moved < 0) {
            close(readEnd);
            return err;
        }
        writeEnd = moved;
    }

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, writeEnd, kReadyFd);
    // Closes every descriptor above 3 in the child, the read end included. Descriptor 2 is not
    // touched, so the server shares this program's standard error.
    posix_spawn_file_actions_addclosefrom_np(&actions, kReadyFd + 1);
    // A session of its own: the server is shared by programs, so a signal
    // meant for this program's terminal must not end it.
    sigset_t none;
    sigemptyset(&none);
    // Without this, the child would inherit the caller's blocked signals.
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK);

    const std::string readyArg = std::to_string(kReadyFd);
    char* argv[] = {const_cast<char*>(program.c_str()),    const_cast<char*>("--socket"),
                    const_cast<char*>(socketPath.c_str()), const_cast<char*>("--lock"),
                    const_cast<char*>(lockPath.c_str()),   const_cast<char*>("--ready-fd"),
                    const_cast<char*>(readyArg.c_str()),   nullptr};
    pid_t child = -1;
    // posix_spawn and posix_spawnp return the error number itself rather than setting errno.
    int rc = searchPath ? posix_spawnp(&child, program.c_str(), &actions, &attr, argv, environ)
                        : posix_spawn(&child, program.c_str(), &actions, &attr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    // After this, only the child holds the write end, so its exit closes the pipe and read returns
    // 0 instead of blocking until the deadline.
    close(writeEnd);
    if (rc != 0) {
        close(readEnd);
        return rc;
    }

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReadyTimeoutMs);
    int result = ETIMEDOUT;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{readEnd, POLLIN, 0};
        int n = poll(&p, 1, static_cast<int>(left.count()));
        if (n < 0 && errno == EINTR) continue;
        // n == 0 means the deadline passed. A poll error other than EINTR also leaves the loop,
        // with result still ETIMEDOUT.
        if (n <= 0) break;
        char byte;
        ssize_t got = read(readEnd, &byte, 1);
        if (got < 0 && errno == EINTR) continue;
        // A read of 0 means end of file: the child closed the pipe without writing. That case, and
        // any read error other than EINTR, gives ECHILD.
        result = got == 1 ? 0 : ECHILD;
        break;
    }
    close(readEnd);
    if (result != 0) {
        // The wait reaps the killed child so no zombie is left behind.
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        return result;
    }
    *pid = child;
    return 0;
}

int ConnectServer(const std::string& socketPath) {
    int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0) return -errno;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // Copies the terminating zero too. This fits only because the path came from ServerPaths,
    // which checked its length.
    std::memcpy(addr.sun_path, socketPath.c_str(), socketPath.size() + 1);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        int err = errno;
        close(fd);
        return -err;
    }
    return fd;
}

}  // namespace zumlink
