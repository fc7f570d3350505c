// The server process: one thread, one epoll loop serving every connection.
//
// Start: the caller holds an exclusive flock on the lock file while it starts
// the server and sends the open request. The server removes a stale file at
// the socket path, binds and listens there (mode 0600), then writes one byte
// to the ready descriptor and closes it. It refuses a peer of another user.
//
// Each readable connection gets one request answered per turn of the loop,
// so requests of one connection run in order and others are not starved.
// After answering, the loop polls without blocking for db::WireSpinMicros()
// before it blocks, since a blocking wake-up costs more than a round trip.
// When commits wait in the log, it blocks for a few milliseconds at most; a
// wait that ends with nothing to do copies the log into the data file, so
// the copying and syncing happen while no client waits for a reply.
//
// Exit: when the last connection is gone (or none came within the start
// timeout), the server takes the lock file without waiting. If that fails, a
// client is starting up, so it keeps serving and tries again shortly. If it
// succeeds and a connection is pending, it serves that one. Otherwise it
// removes the socket, closes the database (checkpointing the log away),
// releases the lock and returns 0. SIGTERM, SIGINT and SIGHUP drop every
// connection and close the database the same way at once.
#pragma once

#include <string>

namespace zumhost {

struct ServerOptions {
    std::string socketPath;
    std::string lockPath;
    int readyFd = -1;
    int startTimeoutMs = 30000;
};

// Parses "--socket PATH --lock LOCKPATH [--ready-fd N]". Returns false (and
// leaves *out partly filled) on anything else.
bool ParseServerArgs(int argc, char** argv, ServerOptions* out);

// Runs the server until it exits. Returns the process exit status: 0 after
// an orderly exit, 1 when the socket or lock file cannot be set up.
int RunServer(const ServerOptions& opt);

}  // namespace zumhost
