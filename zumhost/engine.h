// The record engine: the database a server holds (Host) and one client's
// view of it (Session), which decodes request messages and answers them.
//
// Currency, per session: one current record per record type and one position
// per set. A position belongs to one owner record; when another record of the
// owner type becomes current, the positions of its sets are none. Every
// record read, found or added becomes the current record of its type; a set
// read also moves the set's position onto the member. A read that fails
// (end of key, end of set, nothing found) changes no currency at all.
//
// Requests, by code (statuses from db/requests.h):
//   0 open     name1 the database directory, name2 the schema file name (a
//              plain name inside the directory). The directory is made
//              canonical (real path, one trailing '/'). The first open of
//              the server opens the database, creating quvr0000.dat when it
//              is missing; a later one naming the same directory and schema
//              attaches; another database gives kStatusWrongDatabase. A
//              failed open leaves the server without a database.
//   1 close    ends the session's use of the database and releases its file
//              locks; the last close checkpoints the log into the data file.
//   2 flush    checkpoints the log into the data file and syncs it.
//   3/4        the current record of a type as a 4-byte record address (a
//              little-endian record id); 4 with address 0 makes no record
//              current, with an address that is no record of the type gives
//              kStatusNotFound.
//   5-8, 10-13 first, last, next, previous in a key's order; 5-8 move
//              currency without reading. First/last on an empty type: 5;
//              next/previous past the end: 8; next/previous need a current
//              record and go on from it.
//   9, 14      by key value: the first record (in stored order) with that
//              value; none: 5. Key values: 4 bytes for a long key, 1 to the
//              field width for a text key (compared up to the first zero).
//   15         the current record. 16 add, 17 update (the current record,
//              keys included; set places of a changed order field follow),
//              18 delete (the current record and, through the sets it owns,
//              the members still connected, and theirs in turn).
//   19-22, 23-26 first, last, next, previous member of the current owner in
//              set order; 19-22 without reading. An empty set: 5; the end,
//              or no position to move from: 9.
//   27 get owner: the owner of the current record of the member type in
//              that set, which becomes current with the set's position on
//              the member; kStatusNotConnected when it is not connected.
//   28 set add: connects the current record of the member type to the
//              current owner at its place in set order; the position goes
//              onto it. Already connected: kStatusConnected.
//   29 set delete: disconnects the member at the position, which stays the
//              current record of its type; no member at the position:
//              kStatusNotConnected. The position becomes the gap the
//              member left: next and previous go on from the place it held,
//              remembered when it was disconnected, so the gap outlives the
//              record's deletion or any change to it.
//   30-32      advisory locks on a file name of the database directory (no
//              '/', not "." or "..", not empty: else kStatusBadName), held
//              by the session until unlocked or closed. 32 returns one byte:
//              0 not locked, 1 locked by this session, 2 by another.
//   33 attach  joins the database the server holds.
//   34         the number of sessions attached, as a 16-bit count.
//
// Requests that need a current record, or a current owner for the set
// requests, give kStatusNoCurrent when there is none; a record another
// session deleted counts as none. Every write is one SQLite transaction,
// committed before the reply.
//
// Malformed messages give kStatusBadRequest with an extended code: 1 length,
// 2 magic, 3 unknown code, 4 a name not zero-terminated in its field or a
// name the kind does not carry that is not all zero, 5 handles that do not
// match the kind. Buffer sizes that differ from the record or key give
// kStatusBadSize with the expected size. Nothing here throws: a failed
// allocation while answering gives kStatusStorage with SQLITE_NOMEM and
// rolls the request's writes back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "zumhost/schema.h"
#include "zumhost/store.h"

namespace zumhost {

class Session;

// The database of one server, shared by its sessions. Single-threaded.
class Host {
  public:
    Host() = default;
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    bool HasDatabase() const { return store_.IsOpen(); }
    // "ZUMHOST " followed by the canonical directory and the schema name;
    // empty while no database is open.
    const std::string& Title() const { return title_; }
    // The sessions attached to the database.
    int Clients() const { return clients_; }
    // Checkpoints, truncates the log and closes the database (at exit).
    void CloseDatabase();
    // Whether commits wait in the log to be copied into the data file; the
    // server copies them when no request has come for a while.
    bool CheckpointPending() const { return store_.IsOpen() && store_.LogPending(); }
    void CheckpointIdle() { store_.CheckpointIdle(); }

  private:
    friend class Session;
    int32_t Open(const char* dir, const char* schemaName);
    // Builds key entries and set orders anew when the schema's layout is not
    // the one they were built for. Records of a size other than the schema
    // gives, or values that break a unique key, refuse the schema with the
    // record type's line.
    int32_t Reconcile(const Schema& schema);
    void Detach(const Session* s);

    Schema schema_;
    Store store_;
    std::string dir_;
    std::string title_;
    int clients_ = 0;
    std::map<std::string, const Session*> locks_;
};

// One client's requests. Owns nothing of the host; must not outlive it.
class Session {
  public:
    explicit Session(Host& host) : host_(host) {}
    ~Session() { Detach(); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Answers one request message of len bytes. Writes the reply message
    // into reply, which holds db::kWireMaxReply bytes, and returns its
    // length. Any input gives a reply.
    size_t Handle(const void* msg, size_t len, void* reply);

    // Ends the use of the database as a close does (the connection is gone).
    void Detach();
    bool Attached() const { return attached_; }

  private:
    struct Position {
        enum State : uint8_t { kNone, kOn, kGap } state = kNone;
        int64_t owner = 0;
        int64_t member = 0;  // kOn: the member
        OrderValue ord;      // the member's place when last seen
        int64_t seq = 0;
    };
    struct Request;

    int32_t Dispatch(Request& rq);
    int32_t Attach();
    void SetCurrent(int type, int64_t id);
    int32_t Current(int type, int64_t* id, std::string* body);
    int32_t KeyWalk(int type, int key, Seek how, uint8_t* buf);
    int32_t KeyFind(int type, int key, const uint8_t* keyval, size_t keylen, uint8_t* buf);
    int32_t Add(int type, const uint8_t* buf);
    int32_t Update(int type, const uint8_t* buf);
    int32_t Delete(int type);
    int32_t SetRead(int set, Seek how, uint8_t* buf);
    int32_t SetOwner(int set, uint8_t* buf);
    int32_t SetAdd(int set);
    int32_t SetDelete(int set);
    int32_t Lock(int code, const std::string& name, uint8_t* buf, size_t len);

    // The body of a type's current record as last read, valid while the
    // store's generation is unchanged: a key walk then needs one query per
    // step instead of two.
    struct Copy {
        int64_t id = 0;
        uint64_t generation = 0;
        std::string body;
    };
    void Remember(int type, int64_t id, const std::string& body);

    Host& host_;
    bool attached_ = false;
    int walk_ = -1;      // the store's walk slot of this session
    int walkType_ = -1;  // the type and the record its open walk is on
    int64_t walkLast_ = 0;
    std::vector<int64_t> current_;  // by record type; 0: none
    std::vector<Copy> copies_;      // by record type
    std::vector<Position> pos_;     // by set
};

}  // namespace zumhost
