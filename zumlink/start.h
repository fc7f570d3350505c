// Finding and starting the server of a database (internal to the library).
//
// One server serves one database. Its socket and lock file live in the
// socket directory and are named from a 64-bit FNV-1a hash of the server's
// title, "ZUMHOST " followed by the canonical directory and the schema name.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace zumlink {

// 64-bit FNV-1a of the bytes of s.
uint64_t Fnv1a64(std::string_view s);

// The canonical form of a database directory: its real path with one
// trailing '/'. Returns 0, or the errno that made it unusable (a directory
// that does not exist, or a path that is no directory).
int CanonicalDirectory(const char* dir, std::string* canonical);

// The socket and lock paths of the server whose title is given. Makes the
// socket directory ($XDG_RUNTIME_DIR/zumhost/, else /tmp/zumhost-<uid>/)
// with mode 0700 when it is missing. Returns false when the directory cannot
// be made or is not a directory of the user's own with mode 0700 (a symbolic
// link included), or when the socket path would not fit a socket address.
bool ServerPaths(const std::string& title, std::string* socketPath, std::string* lockPath);

// The server program: $ZUMHOST if set; else zumhost beside the program,
// beside this library, then "zumhost" to be looked up on PATH (*searchPath).
std::string ServerProgram(bool* searchPath);

// Starts the server for the socket and lock paths and waits up to 10 seconds
// for its ready byte. Returns 0 with the child's id in *pid, or an errno
// value: the spawn's error, ENOENT for a program not found, ETIMEDOUT when
// no ready byte came (the child is killed), ECHILD when the child ended
// before it was ready.
int StartServer(const std::string& socketPath, const std::string& lockPath, pid_t* pid);

// Connects to the server socket. Returns the connected descriptor, or
// -errno.
int ConnectServer(const std::string& socketPath);

}  // namespace zumlink
