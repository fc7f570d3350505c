// The SQLite storage of one database: records, key entries and set
// memberships in a single file.
//
// Records live in table `records` (id, type name, body bytes). Every key of
// a record has one row in `keyvals` (key number, value, record id); key
// order is (value, id), so equal values keep the order the records were
// stored in. A set membership is one row in `members` (seq, set number,
// owner, member, order value); set order is (order value, seq), and seq
// grows with every connection, so equal order values (and connection
// ordered sets, whose order value is 0) keep the order of connection. Set
// numbers are given out once per set name and kept in `sets`; key numbers
// are positions in the schema, and the key entries are built anew whenever
// the schema changes.
//
// Record ids and seqs are given out from counters that start above the
// largest in the file, so one server never uses an id twice; a session's
// current record cannot turn into another record.
//
// All statements are prepared once with bound parameters. Calls return 0 or
// the SQLite result code of the failure; they do not throw.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zumhost {

// A key or set order value: a 32-bit long, or the bytes of a text field up to
// its first zero byte (compared bytewise, a shorter prefix first).
struct OrderValue {
    bool isText = false;
    int64_t number = 0;
    std::string text;
    bool operator==(const OrderValue&) const = default;
};

// Which neighbour a seek looks for.
// kOnly is kEqual on a unique key, where no order among equals is needed.
enum class Seek { kFirst, kLast, kNext, kPrev, kEqual, kOnly };

class Store {
  public:
    Store() = default;
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Opens or creates the file at path: exclusive locking, WAL journal,
    // synchronous NORMAL; creates the tables when missing. *created tells
    // whether the file was new.
    int Open(const std::string& path, bool* created);
    // Checkpoints with TRUNCATE, finalizes and closes. Safe to call twice.
    void Close();
    bool IsOpen() const { return db_ != nullptr; }
    // Copies the log into the file, truncates the log and syncs the file.
    int Checkpoint();

    // SQLite's own checkpoint every thousand or so log pages is off: it would
    // copy pages and sync both files inside a write request. The server
    // calls CheckpointIdle when no request is waiting instead, and a commit
    // checkpoints at once only when the log has grown past kMaxLogFrames,
    // which bounds what reads look through. A commit is in the log before
    // its reply either way, so a crash of the server loses no acknowledged
    // write.
    static constexpr int kMaxLogFrames = 16384;
    // Whether the log holds commits not yet copied into the file.
    bool LogPending() const { return logPending_; }
    // Copies the log into the file and syncs both, leaving the log file in
    // place: the next write starts the log again from its beginning and
    // reuses the file's pages.
    int CheckpointIdle();

    // One write transaction around each write request.
    int Begin();
    int Commit();
    void Rollback();
    // Grows with every write transaction that ended (committed or not), so
    // a copy of a record taken at the same generation is still current.
    uint64_t Generation() const { return generation_; }

    // The body of record id if it exists and is of that type; found false
    // otherwise.
    int Body(int64_t id, const std::string& type, std::string* body, bool* found);
    int Insert(const std::string& type, const std::string& body, int64_t* id);
    int Replace(int64_t id, const std::string& body);
    // Removes the record and its memberships as member (its key entries go
    // with DropKey).
    int Erase(int64_t id);

    // Key entries. A unique key's entries live in `ukeys` and carry a copy
    // of the record's body, so a lookup by such a key (a person by number)
    // reads one b-tree instead of two; body is used for unique keys only,
    // and KeyBody renews that copy when the record changes and the key
    // value does not.
    int PutKey(int64_t key, bool unique, const OrderValue& v, int64_t id, const std::string& body);
    int KeyBody(int64_t key, const OrderValue& v, int64_t id, const std::string& body);
    int DropKey(int64_t key, bool unique, const OrderValue& v, int64_t id);
    // Whether another record than exceptId holds value v under the key.
    int KeyTaken(int64_t key, bool unique, const OrderValue& v, int64_t exceptId, bool* taken);
    // The record found from (v, id) in key order, or *found = 0. kFirst and
    // kLast ignore v and id; kEqual takes the first record whose value is v.
    int KeySeek(int64_t key, bool unique, Seek how, const OrderValue& v, int64_t id, int64_t* found,
                std::string* body);

    // Key walks kept open between requests. A walk slot belongs to one
    // session; it holds a statement positioned in key order, so the next
    // step of a walk costs one step instead of a new search. Every write
    // transaction, checkpoint and close ends all walks (their snapshot would
    // be stale), and the next request searches afresh.
    int NewWalk();  // a slot number
    void FreeWalk(int slot);
    // Starts a walk: kFirst/kLast from an end, kNext/kPrev from (v, id).
    // *found = 0 when there is no record that way.
    int WalkStart(int slot, int64_t key, bool unique, Seek how, const OrderValue& v, int64_t id,
                  int64_t* found, std::string* body);
    // Whether the slot's walk on that key in that direction (kNext going up,
    // kPrev going down) is still open.
    bool WalkLive(int slot, int64_t key, Seek how) const;
    // The next record of an open walk, or *found = 0 at its end (which ends
    // the walk).
    int WalkStep(int slot, int64_t* found, std::string* body);

    // The number of the set with that name, given out on first use.
    int SetNumber(const std::string& name, int64_t* number);
    // The membership of record member in the set: *seq = 0 when it is not
    // connected.
    int Membership(int64_t set, int64_t member, int64_t* seq, int64_t* owner, OrderValue* ord);
    int Connect(int64_t set, int64_t owner, int64_t member, const OrderValue& ord, int64_t* seq);
    int Disconnect(int64_t seq);
    // Sets a connected member's order value anew (after its record changed).
    int Reorder(int64_t set, int64_t member, const OrderValue& ord);
    // The owner's member found from (ord, seq) in set order, or *member = 0.
    int SetSeek(int64_t set, int64_t owner, Seek how, const OrderValue& ord, int64_t seq, int64_t* member,
                OrderValue* foundOrd, int64_t* foundSeq, std::string* body);
    // All members of the owner in the set.
    int Members(int64_t set, int64_t owner, std::vector<int64_t>* out);

    // For rebuilding what depends on the schema. Every record of a type,
    // every member of a set (with its body), the stored schema layout.
    int Records(const std::string& type, std::vector<std::pair<int64_t, std::string>>* out);
    int SetMembers(int64_t set, std::vector<std::pair<int64_t, std::string>>* out);
    int ClearKeys();
    // The layout the key entries and set orders were built for; found false
    // when none was stored yet.
    int Layout(std::string* layout, bool* found);
    int SetLayout(const std::string& layout);

  private:
    enum StmtId {
        kBegin,
        kCommit,
        kRollback,
        kBody,
        kInsert,
        kReplace,
        kEraseRecord,
        kEraseMembers,
        kPutKey,
        kDropKey,
        kKeyTaken,
        kKeyFirst,
        kKeyLast,
        kKeyNext,
        kKeyPrev,
        kKeyEqual,
        kKeyOnly,
        kMembership,
        kConnect,
        kDisconnect,
        kReorder,
        kSetFirst,
        kSetLast,
        kSetNext,
        kSetPrev,
        kMembers,
        kSetNumber,
        kNewSet,
        kRecords,
        kSetMembers,
        kClearKeys,
        kClearUKeys,
        kLayout,
        kSetLayout,
        kUPut,
        kUDrop,
        kUTaken,
        kUBody,
        kUFirst,
        kULast,
        kUNext,
        kUPrev,
        kUOnly,
        kStmtCount
    };
    sqlite3_stmt* Stmt(StmtId id);
    int Exec(const char* sql);
    int LoadCounters();
    void EndWalks();
    int CheckpointMode(int mode);
    static int OnCommit(void* self, sqlite3* db, const char* name, int frames);

    struct Walk {
        bool used = false;
        sqlite3_stmt* stmts[8] = {};  // first, last, next, prev; then for unique keys
        sqlite3_stmt* open = nullptr;
        int64_t key = 0;
        bool up = true;
    };
    std::vector<Walk> walks_;

    sqlite3* db_ = nullptr;
    uint64_t generation_ = 1;
    int logFrames_ = 0;  // frames in the log after the last commit
    bool logPending_ = false;
    int64_t nextId_ = 1;
    int64_t nextSeq_ = 1;
    sqlite3_stmt* stmts_[kStmtCount] = {};
};

}  // namespace zumhost
