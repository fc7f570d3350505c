// libzumlink: the client library through which the program reaches zumhost,
// the database server.
//
// One function per database request. Each packs its arguments into the
// 105-byte request block (db/requests.h), sends it over the connection of the
// database handle and waits for the reply, whose result is the function's
// result. Requests are synchronous.
//
// Database handle (HDB): a small number from 1 up, returned by DBOPEN. Each
// DBOPEN makes a connection of its own, with its own current records and set
// positions on the server. The handle stays valid until DBCLOSE. Calls may
// come from several threads; requests on one handle run one at a time.
//
// Buffers:
//  - The "X" functions take the caller's buffer and its size (1 to 32767).
//    The library copies the buffer into a global block of its own
//    (GMEM_DDESHARE | GMEM_MOVEABLE), sends its contents, and copies back
//    into the caller's buffer only what the server returned. The server
//    returns contents only on success (result 0), so a request that fails
//    leaves the caller's buffer exactly as it was.
//  - The other functions take a global memory handle (HGLOBAL) that the
//    caller owns: the library locks it, sends its contents (GlobalSize bytes,
//    1 to 32767) and writes what the server returned into it.
//  - Names (record types, keys, set owner and member types, file names) are
//    zero-terminated texts. The first name of a request holds at most 66
//    bytes, the second at most 31; a longer name is refused, never cut.
//
// Results: 32 bits, the status in the low half and an extended code in the
// high half. 0 is success; 5 nothing found; 8 end of key order; 9 end of set
// (those three carry extended code 0). Other positive statuses are the
// server's failures (db/requests.h, kStatus*). The library's own results:
//
//   -2  kLibNoBuffer      a copying function got no buffer (a null pointer),
//                         or a buffer for a request that carries none.
//                         Nothing was sent.
//   -3  kLibStartFailed   (low half; the high half gives the reason) DBOPEN
//                         could not start the server: an errno value of the
//                         failed step (ENOENT: no server program found;
//                         ETIMEDOUT: the server did not report ready within
//                         10 seconds; ECHILD: the server ended before it was
//                         ready; others: from spawning or connecting).
//   -4  kLibNoMemory      a block could not be allocated or locked. Nothing
//                         was sent.
//   -5  kLibNameTooLong   a name does not fit the request block: a first
//                         name (or DBOPEN's canonical directory) over 66
//                         bytes, a second name (or DBOPEN's schema name)
//                         over 31. Nothing was sent.
//   -6  kLibServerGone    the server closed the connection, died or answered
//                         outside the protocol. Every later request on that
//                         handle gives -6 too; DBCLOSE still frees the
//                         handle, and the next DBOPEN starts a new server.
//   -7  kLibBadHandle     the handle was never opened or is closed.
//   -8  kLibBadSize       a buffer size below 1, or a global block of 0 or
//                         more than 32767 bytes (or not a valid block).
//   -9  kLibNoSocketDir   the socket directory ($XDG_RUNTIME_DIR/zumhost/, or
//                         /tmp/zumhost-<uid>/ without it) cannot be made, or
//                         is not a directory of the user's own with mode 0700
//                         (a symbolic link is refused), or the socket path is
//                         too long.
//
// The error box shows such a result with the low half as the error code and
// the high half as the extended code (-1 for the plain negative values).
// Arguments are checked before the handle, so a refused argument gives its
// own result even on a closed handle. No call throws.
#pragma once

#include <cstdint>

#include "win/windef.h"

using HDB = uint16_t;

extern "C" {

// Opens the database in directory `dir` with schema file `schema` (a name in
// that directory) and stores its handle in *hdb (0 on failure). The caller's
// window may be null. The directory is made canonical (real path, one
// trailing '/'); a directory that does not exist gives status 24 (the
// server's "directory cannot be used", extended code the errno) without
// starting a server. When a server already holds the database, the handle
// attaches to it; otherwise the library starts zumhost: $ZUMHOST if set,
// else zumhost beside the program, beside this library, then on PATH.
int32_t DBOPEN(HWND hwnd, const char* dir, const char* schema, HDB* hdb);
// Ends the connection and frees the handle, even when the server is gone
// (the result then is -6). The handle is invalid afterwards.
int32_t DBCLOSE(HDB hdb);
// Makes the written records durable in the data file.
int32_t DBFLUSH(HDB hdb);

int32_t DBRECORDGETCURRENCY(HDB hdb, const char* type, HGLOBAL h);
int32_t XDBRECORDGETCURRENCY(HDB hdb, const char* type, void* buf, int16_t size);
int32_t DBRECORDUPDCURRENCY(HDB hdb, const char* type, HGLOBAL h);
int32_t XDBRECORDUPDCURRENCY(HDB hdb, const char* type, void* buf, int16_t size);

// Move the current record of `type` in the order of `key` without reading.
int32_t DBRECORDFINDFIRST(HDB hdb, const char* type, const char* key);
int32_t DBRECORDFINDLAST(HDB hdb, const char* type, const char* key);
int32_t DBRECORDFINDNEXT(HDB hdb, const char* type, const char* key);
int32_t DBRECORDFINDPREV(HDB hdb, const char* type, const char* key);
int32_t DBRECORDFINDBYKEY(HDB hdb, const char* type, const char* key, HGLOBAL keyval);
int32_t XDBRECORDFINDBYKEY(HDB hdb, const char* type, const char* key, void* keyval, int16_t keysize);

// Read records of `type` in the order of `key`.
int32_t DBRECORDGETFIRST(HDB hdb, const char* type, const char* key, HGLOBAL h);
int32_t DBRECORDGETLAST(HDB hdb, const char* type, const char* key, HGLOBAL h);
int32_t DBRECORDGETNEXT(HDB hdb, const char* type, const char* key, HGLOBAL h);
int32_t DBRECORDGETPREV(HDB hdb, const char* type, const char* key, HGLOBAL h);
int32_t XDBRECORDGETFIRST(HDB hdb, const char* type, const char* key, void* buf, int16_t size);
int32_t XDBRECORDGETLAST(HDB hdb, const char* type, const char* key, void* buf, int16_t size);
int32_t XDBRECORDGETNEXT(HDB hdb, const char* type, const char* key, void* buf, int16_t size);
int32_t XDBRECORDGETPREV(HDB hdb, const char* type, const char* key, void* buf, int16_t size);
// Reads the record whose key equals the key value; the key value block
// travels too.
int32_t DBRECORDGETBYKEY(HDB hdb, const char* type, const char* key, HGLOBAL h, HGLOBAL keyval);
int32_t XDBRECORDGETBYKEY(HDB hdb, const char* type, const char* key, void* buf, int16_t size, void* keyval,
                          int16_t keysize);
int32_t DBRECORDGETCURRENT(HDB hdb, const char* type, HGLOBAL h);
int32_t XDBRECORDGETCURRENT(HDB hdb, const char* type, void* buf, int16_t size);

int32_t DBRECORDADD(HDB hdb, const char* type, HGLOBAL h);
int32_t XDBRECORDADD(HDB hdb, const char* type, void* buf, int16_t size);
int32_t DBRECORDUPDATE(HDB hdb, const char* type, HGLOBAL h);
int32_t XDBRECORDUPDATE(HDB hdb, const char* type, void* buf, int16_t size);
int32_t DBRECORDDELETE(HDB hdb, const char* type);

// Sets are named by owner type and member type.
int32_t DBSETFINDFIRST(HDB hdb, const char* owner, const char* member);
int32_t DBSETFINDLAST(HDB hdb, const char* owner, const char* member);
int32_t DBSETFINDNEXT(HDB hdb, const char* owner, const char* member);
int32_t DBSETFINDPREV(HDB hdb, const char* owner, const char* member);
int32_t DBSETGETFIRST(HDB hdb, const char* owner, const char* member, HGLOBAL h);
int32_t DBSETGETLAST(HDB hdb, const char* owner, const char* member, HGLOBAL h);
int32_t DBSETGETNEXT(HDB hdb, const char* owner, const char* member, HGLOBAL h);
int32_t DBSETGETPREV(HDB hdb, const char* owner, const char* member, HGLOBAL h);
int32_t XDBSETGETFIRST(HDB hdb, const char* owner, const char* member, void* buf, int16_t size);
int32_t XDBSETGETLAST(HDB hdb, const char* owner, const char* member, void* buf, int16_t size);
int32_t XDBSETGETNEXT(HDB hdb, const char* owner, const char* member, void* buf, int16_t size);
int32_t XDBSETGETPREV(HDB hdb, const char* owner, const char* member, void* buf, int16_t size);
int32_t DBSETGETOWNER(HDB hdb, const char* owner, const char* member, HGLOBAL h);
int32_t XDBSETGETOWNER(HDB hdb, const char* owner, const char* member, void* buf, int16_t size);
int32_t DBSETADD(HDB hdb, const char* owner, const char* member);
int32_t DBSETDELETE(HDB hdb, const char* owner, const char* member);

// Advisory locks on a file name of the database directory. The lock status
// is one byte: 0 not locked, 1 locked by this connection, 2 by another.
int32_t DBFILELOCK(HDB hdb, const char* file);
int32_t DBFILEUNLOCK(HDB hdb, const char* file);
int32_t DBFILEGETLOCKSTATUS(HDB hdb, const char* file, uint8_t* status);
// Stores the number of connections attached to the database's server.
int32_t DBGETNBRCLIENTS(HDB hdb, int16_t* count);

// The library's exit procedure; does nothing and returns 1.
int32_t WEP(int16_t exitType = 0);

}  // extern "C"

// The names the program uses.
inline int32_t DbOpen(HWND w, const char* d, const char* s, HDB* h) {
    return DBOPEN(w, d, s, h);
}
inline int32_t DbClose(HDB h) {
    return DBCLOSE(h);
}
inline int32_t DbFlush(HDB h) {
    return DBFLUSH(h);
}
inline int32_t DbRecordGetCurrency(HDB h, const char* t, HGLOBAL g) {
    return DBRECORDGETCURRENCY(h, t, g);
}
inline int32_t XDbRecordGetCurrency(HDB h, const char* t, void* b, int16_t s) {
    return XDBRECORDGETCURRENCY(h, t, b, s);
}
inline int32_t DbRecordUpdCurrency(HDB h, const char* t, HGLOBAL g) {
    return DBRECORDUPDCURRENCY(h, t, g);
}
inline int32_t XDbRecordUpdCurrency(HDB h, const char* t, void* b, int16_t s) {
    return XDBRECORDUPDCURRENCY(h, t, b, s);
}
inline int32_t DbRecordFindFirst(HDB h, const char* t, const char* k) {
    return DBRECORDFINDFIRST(h, t, k);
}
inline int32_t DbRecordFindLast(HDB h, const char* t, const char* k) {
    return DBRECORDFINDLAST(h, t, k);
}
inline int32_t DbRecordFindNext(HDB h, const char* t, const char* k) {
    return DBRECORDFINDNEXT(h, t, k);
}
inline int32_t DbRecordFindPrev(HDB h, const char* t, const char* k) {
    return DBRECORDFINDPREV(h, t, k);
}
inline int32_t DbRecordFindByKey(HDB h, const char* t, const char* k, HGLOBAL v) {
    return DBRECORDFINDBYKEY(h, t, k, v);
}
inline int32_t XDbRecordFindByKey(HDB h, const char* t, const char* k, void* v, int16_t vs) {
    return XDBRECORDFINDBYKEY(h, t, k, v, vs);
}
inline int32_t DbRecordGetFirst(HDB h, const char* t, const char* k, HGLOBAL g) {
    return DBRECORDGETFIRST(h, t, k, g);
}
inline int32_t DbRecordGetLast(HDB h, const char* t, const char* k, HGLOBAL g) {
    return DBRECORDGETLAST(h, t, k, g);
}
inline int32_t DbRecordGetNext(HDB h, const char* t, const char* k, HGLOBAL g) {
    return DBRECORDGETNEXT(h, t, k, g);
}
inline int32_t DbRecordGetPrev(HDB h, const char* t, const char* k, HGLOBAL g) {
    return DBRECORDGETPREV(h, t, k, g);
}
inline int32_t XDbRecordGetFirst(HDB h, const char* t, const char* k, void* b, int16_t s) {
    return XDBRECORDGETFIRST(h, t, k, b, s);
}
inline int32_t XDbRecordGetLast(HDB h, const char* t, const char* k, void* b, int16_t s) {
    return XDBRECORDGETLAST(h, t, k, b, s);
}
inline int32_t XDbRecordGetNext(HDB h, const char* t, const char* k, void* b, int16_t s) {
    return XDBRECORDGETNEXT(h, t, k, b, s);
}
inline int32_t XDbRecordGetPrev(HDB h, const char* t, const char* k, void* b, int16_t s) {
    return XDBRECORDGETPREV(h, t, k, b, s);
}
inline int32_t DbRecordGetByKey(HDB h, const char* t, const char* k, HGLOBAL g, HGLOBAL v) {
    return DBRECORDGETBYKEY(h, t, k, g, v);
}
inline int32_t XDbRecordGetByKey(HDB h, const char* t, const char* k, void* b, int16_t s, void* v,
                                 int16_t vs) {
    return XDBRECORDGETBYKEY(h, t, k, b, s, v, vs);
}
inline int32_t DbRecordGetCurrent(HDB h, const char* t, HGLOBAL g) {
    return DBRECORDGETCURRENT(h, t, g);
}
inline int32_t XDbRecordGetCurrent(HDB h, const char* t, void* b, int16_t s) {
    return XDBRECORDGETCURRENT(h, t, b, s);
}
inline int32_t DbRecordAdd(HDB h, const char* t, HGLOBAL g) {
    return DBRECORDADD(h, t, g);
}
inline int32_t XDbRecordAdd(HDB h, const char* t, void* b, int16_t s) {
    return XDBRECORDADD(h, t, b, s);
}
inline int32_t DbRecordUpdate(HDB h, const char* t, HGLOBAL g) {
    return DBRECORDUPDATE(h, t, g);
}
inline int32_t XDbRecordUpdate(HDB h, const char* t, void* b, int16_t s) {
    return XDBRECORDUPDATE(h, t, b, s);
}
inline int32_t DbRecordDelete(HDB h, const char* t) {
    return DBRECORDDELETE(h, t);
}
inline int32_t DbSetFindFirst(HDB h, const char* o, const char* m) {
    return DBSETFINDFIRST(h, o, m);
}
inline int32_t DbSetFindLast(HDB h, const char* o, const char* m) {
    return DBSETFINDLAST(h, o, m);
}
inline int32_t DbSetFindNext(HDB h, const char* o, const char* m) {
    return DBSETFINDNEXT(h, o, m);
}
inline int32_t DbSetFindPrev(HDB h, const char* o, const char* m) {
    return DBSETFINDPREV(h, o, m);
}
inline int32_t DbSetGetFirst(HDB h, const char* o, const char* m, HGLOBAL g) {
    return DBSETGETFIRST(h, o, m, g);
}
inline int32_t DbSetGetLast(HDB h, const char* o, const char* m, HGLOBAL g) {
    return DBSETGETLAST(h, o, m, g);
}
inline int32_t DbSetGetNext(HDB h, const char* o, const char* m, HGLOBAL g) {
    return DBSETGETNEXT(h, o, m, g);
}
inline int32_t DbSetGetPrev(HDB h, const char* o, const char* m, HGLOBAL g) {
    return DBSETGETPREV(h, o, m, g);
}
inline int32_t XDbSetGetFirst(HDB h, const char* o, const char* m, void* b, int16_t s) {
    return XDBSETGETFIRST(h, o, m, b, s);
}
inline int32_t XDbSetGetLast(HDB h, const char* o, const char* m, void* b, int16_t s) {
    return XDBSETGETLAST(h, o, m, b, s);
}
inline int32_t XDbSetGetNext(HDB h, const char* o, const char* m, void* b, int16_t s) {
    return XDBSETGETNEXT(h, o, m, b, s);
}
inline int32_t XDbSetGetPrev(HDB h, const char* o, const char* m, void* b, int16_t s) {
    return XDBSETGETPREV(h, o, m, b, s);
}
inline int32_t DbSetGetOwner(HDB h, const char* o, const char* m, HGLOBAL g) {
    return DBSETGETOWNER(h, o, m, g);
}
inline int32_t XDbSetGetOwner(HDB h, const char* o, const char* m, void* b, int16_t s) {
    return XDBSETGETOWNER(h, o, m, b, s);
}
inline int32_t DbSetAdd(HDB h, const char* o, const char* m) {
    return DBSETADD(h, o, m);
}
inline int32_t DbSetDelete(HDB h, const char* o, const char* m) {
    return DBSETDELETE(h, o, m);
}
inline int32_t DbFileLock(HDB h, const char* f) {
    return DBFILELOCK(h, f);
}
inline int32_t DbFileUnlock(HDB h, const char* f) {
    return DBFILEUNLOCK(h, f);
}
inline int32_t DbFileGetLockStatus(HDB h, const char* f, uint8_t* st) {
    return DBFILEGETLOCKSTATUS(h, f, st);
}
inline int32_t DbGetNbrClients(HDB h, int16_t* n) {
    return DBGETNBRCLIENTS(h, n);
}
