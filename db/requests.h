// Requests of the database server: codes, the request block, the argument
// kinds and the result values shared by the client library and zumhost.
#pragma once

#include <cstddef>
#include <cstdint>

namespace db {

// Request codes 0 to 34.
enum RequestCode : uint16_t {
    kReqOpen = 0,
    kReqClose = 1,
    kReqFlush = 2,
    kReqRecordGetCurrency = 3,
    kReqRecordUpdCurrency = 4,
    kReqRecordFindFirst = 5,
    kReqRecordFindLast = 6,
    kReqRecordFindNext = 7,
    kReqRecordFindPrev = 8,
    kReqRecordFindByKey = 9,
    kReqRecordGetFirst = 10,
    kReqRecordGetLast = 11,
    kReqRecordGetNext = 12,
    kReqRecordGetPrev = 13,
    kReqRecordGetByKey = 14,
    kReqRecordGetCurrent = 15,
    kReqRecordAdd = 16,
    kReqRecordUpdate = 17,
    kReqRecordDelete = 18,
    kReqSetFindFirst = 19,
    kReqSetFindLast = 20,
    kReqSetFindNext = 21,
    kReqSetFindPrev = 22,
    kReqSetGetFirst = 23,
    kReqSetGetLast = 24,
    kReqSetGetNext = 25,
    kReqSetGetPrev = 26,
    kReqSetGetOwner = 27,
    kReqSetAdd = 28,
    kReqSetDelete = 29,
    kReqFileLock = 30,
    kReqFileUnlock = 31,
    kReqFileGetLockStatus = 32,
    kReqAttach = 33,
    kReqGetNbrClients = 34,
};
inline constexpr int kRequestCodeCount = 35;

// The request block: 105 bytes, fields a request does not use stay zero.
inline constexpr size_t kBlockSize = 105;
inline constexpr size_t kBlockCodeOffset = 0;
inline constexpr size_t kBlockName1Offset = 2;
inline constexpr size_t kBlockName1Width = 67;  // at most 66 characters
inline constexpr size_t kBlockName2Offset = 69;
inline constexpr size_t kBlockName2Width = 32;  // at most 31 characters
inline constexpr size_t kBlockHandle1Offset = 101;
inline constexpr size_t kBlockHandle2Offset = 103;

#pragma pack(push, 1)
struct RequestBlock {
    uint16_t code;
    char name1[kBlockName1Width];
    char name2[kBlockName2Width];
    uint16_t handle1;
    uint16_t handle2;
};
#pragma pack(pop)
static_assert(sizeof(RequestBlock) == kBlockSize);
static_assert(offsetof(RequestBlock, code) == kBlockCodeOffset);
static_assert(offsetof(RequestBlock, name1) == kBlockName1Offset);
static_assert(offsetof(RequestBlock, name2) == kBlockName2Offset);
static_assert(offsetof(RequestBlock, handle1) == kBlockHandle1Offset);
static_assert(offsetof(RequestBlock, handle2) == kBlockHandle2Offset);

// What a block carries, by request code.
enum ArgKind : uint8_t {
    kArgCodeOnly = 1,            // 1, 2, 33
    kArgName1 = 2,               // 18, 30, 31
    kArgName1Name2 = 3,          // 0, 5-8, 19-22, 28, 29
    kArgName1Handle1 = 4,        // 3, 4, 16, 17, 32
    kArgName1Name2Handle1 = 5,   // 9-13, 15, 23-27
    kArgName1Name2Handles = 6,   // 14
    kArgHandle1 = 7,             // 34
};

inline constexpr ArgKind kArgKinds[kRequestCodeCount] = {
    kArgName1Name2,         // 0 open
    kArgCodeOnly,           // 1 close
    kArgCodeOnly,           // 2 flush
    kArgName1Handle1,       // 3 record get currency
    kArgName1Handle1,       // 4 record update currency
    kArgName1Name2,         // 5 record find first
    kArgName1Name2,         // 6 record find last
    kArgName1Name2,         // 7 record find next
    kArgName1Name2,         // 8 record find prev
    kArgName1Name2Handle1,  // 9 record find by key
    kArgName1Name2Handle1,  // 10 record get first
    kArgName1Name2Handle1,  // 11 record get last
    kArgName1Name2Handle1,  // 12 record get next
    kArgName1Name2Handle1,  // 13 record get prev
    kArgName1Name2Handles,  // 14 record get by key
    kArgName1Name2Handle1,  // 15 record get current (name2 stays empty)
    kArgName1Handle1,       // 16 record add
    kArgName1Handle1,       // 17 record update
    kArgName1,              // 18 record delete
    kArgName1Name2,         // 19 set find first
    kArgName1Name2,         // 20 set find last
    kArgName1Name2,         // 21 set find next
    kArgName1Name2,         // 22 set find prev
    kArgName1Name2Handle1,  // 23 set get first
    kArgName1Name2Handle1,  // 24 set get last
    kArgName1Name2Handle1,  // 25 set get next
    kArgName1Name2Handle1,  // 26 set get prev
    kArgName1Name2Handle1,  // 27 set get owner
    kArgName1Name2,         // 28 set add
    kArgName1Name2,         // 29 set delete
    kArgName1,              // 30 file lock
    kArgName1,              // 31 file unlock
    kArgName1Handle1,       // 32 file get lock status
    kArgCodeOnly,           // 33 attach
    kArgHandle1,            // 34 get number of clients
};

constexpr bool KindHasName1(ArgKind k) { return k != kArgCodeOnly && k != kArgHandle1; }
constexpr bool KindHasName2(ArgKind k) {
    return k == kArgName1Name2 || k == kArgName1Name2Handle1 || k == kArgName1Name2Handles;
}
constexpr bool KindHasHandle1(ArgKind k) {
    return k == kArgName1Handle1 || k == kArgName1Name2Handle1 || k == kArgName1Name2Handles ||
           k == kArgHandle1;
}
constexpr bool KindHasHandle2(ArgKind k) { return k == kArgName1Name2Handles; }

// Results: 32 bits, the status in the low half, an extended code in the high
// half. The expected end-of-data statuses carry extended code 0.
constexpr int32_t MakeResult(int16_t status, int16_t extended) {
    return static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint16_t>(extended)) << 16) |
                                static_cast<uint16_t>(status));
}
constexpr int16_t ResultStatus(int32_t r) { return static_cast<int16_t>(r & 0xFFFF); }
constexpr int16_t ResultExtended(int32_t r) {
    return static_cast<int16_t>((static_cast<uint32_t>(r) >> 16) & 0xFFFF);
}

// Server statuses.
enum ServerStatus : int16_t {
    kStatusOk = 0,
    kStatusNotFound = 5,   // no record of the type, an empty set, no such key value
    kStatusEndOfKey = 8,   // end of key order
    kStatusEndOfSet = 9,   // end of set, or no set position to move from
    // Failures; the extended code gives detail where noted.
    kStatusBadRequest = 10,    // malformed block, unknown code, arguments not of the code's kind
    kStatusUnknownType = 11,   // no such record type in the schema
    kStatusUnknownKey = 12,    // no such key of the type
    kStatusUnknownSet = 13,    // no set with that owner and member
    kStatusBadSize = 14,       // buffer size differs from the record or key size; ext = expected size
    kStatusNoCurrent = 15,     // the request needs a current record (of the type or the owner)
    kStatusDuplicate = 16,     // a unique key value exists already
    kStatusConnected = 17,     // DbSetAdd of a record already connected to that set
    kStatusNotConnected = 18,  // set delete or get owner with no member at the position
    kStatusNotOpen = 19,       // no database open on this connection
    kStatusStorage = 20,       // the storage engine failed; ext = SQLite result code
    kStatusSchema = 21,        // schema file missing or wrong; ext = line number (0: unreadable)
    kStatusLocked = 22,        // the file is locked by another client
    kStatusBadName = 23,       // a file name that would leave the database directory
    kStatusNoDirectory = 24,   // the database directory cannot be used; ext = errno
    kStatusAlreadyOpen = 25,   // open or attach on a connection that has a database
    kStatusNotLocked = 26,     // unlock of a file this client has not locked
    kStatusWrongDatabase = 27, // open names another database than the server holds
};

// The client library's own results, as plain 32-bit values (the error box
// shows the low half as the code and -1 as the extended code), except the
// start failure, which carries the start error in the high half.
inline constexpr int32_t kLibNoBuffer = -2;         // copying function on a kind with no buffer
inline constexpr int16_t kLibStartFailed = -3;      // low half; high half: errno of the start
inline constexpr int32_t kLibNoMemory = -4;         // a block could not be allocated; nothing sent
inline constexpr int32_t kLibNameTooLong = -5;      // a name does not fit the request block
inline constexpr int32_t kLibServerGone = -6;       // the server closed the connection or died
inline constexpr int32_t kLibBadHandle = -7;        // the handle was never opened or is closed
inline constexpr int32_t kLibBadSize = -8;          // a buffer size below 1
inline constexpr int32_t kLibNoSocketDir = -9;      // the socket directory is missing or unsafe

}  // namespace db
