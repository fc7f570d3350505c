/*
 * Keeps records, key entries and set memberships in one SQLite file through a fixed list of SQL
 * texts: Stmt prepares an entry of kSql into stmts_ on first use, each method binds its parameters
 * and steps, and a Use object resets the statement when the method returns. Open sets up the
 * connection (locking, journal, commit hook, schema, id counters), and Close finalizes every
 * prepared statement before it checkpoints and closes. Writes run between Begin and Commit or
 * Rollback. OnCommit records the log's length after each commit, so Commit and the idle checkpoint
 * know when the log needs copying. Key walks keep a statement from kWalkSql open in a slot across
 * calls, and EndWalks resets them before each Begin and each checkpoint.
 */
#include "zumhost/store.h"

#include <sys/stat.h>

#include <cstring>

namespace zumhost {

namespace {

// The val columns have no declared type, so integers and blobs are stored as bound. The WITHOUT
// ROWID primary keys are the b-tree order the seeks read. The ukeys key (k, val) allows one record
// per value, and members_of lets a record be a member of a set at most once.
const char* const kSchemaSql =
    "CREATE TABLE IF NOT EXISTS records("
    "  id INTEGER PRIMARY KEY, type TEXT NOT NULL, body BLOB NOT NULL);"
    "CREATE TABLE IF NOT EXISTS keyvals("
    "  k INTEGER NOT NULL, val NOT NULL, id INTEGER NOT NULL, PRIMARY KEY(k, val, id)) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS ukeys("
    "  k INTEGER NOT NULL, val NOT NULL, id INTEGER NOT NULL, body BLOB NOT NULL, PRIMARY KEY(k, val))"
    "  WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS sets(id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE);"
    "CREATE TABLE IF NOT EXISTS members("
    "  seq INTEGER PRIMARY KEY, s INTEGER NOT NULL, owner INTEGER NOT NULL,"
    "  mem INTEGER NOT NULL, ord NOT NULL);"
    "CREATE INDEX IF NOT EXISTS members_order ON members(s, owner, ord, seq);"
    "CREATE UNIQUE INDEX IF NOT EXISTS members_of ON members(mem, s);"
    "CREATE TABLE IF NOT EXISTS meta(name TEXT PRIMARY KEY, value TEXT NOT NULL);";

// ?1 is the key number; the join to records supplies the body that every seek returns alongside
// the id.
#define KEY_SEEK "SELECT k.id, r.body FROM keyvals k JOIN records r ON r.id = k.id WHERE k.k = ?1 "
#define UKEY_SEEK "SELECT id, body FROM ukeys WHERE k = ?1 "
// ?1 is the set and ?2 the owner. The members_order index (s, owner, ord, seq) serves both the
// filter and the ordering.
#define SET_SEEK                                                                        \
    "SELECT m.mem, m.ord, m.seq, r.body FROM members m JOIN records r ON r.id = m.mem " \
    "WHERE m.s = ?1 AND m.owner = ?2 "

// Indexed by Store::StmtId.
const char* const kSql[] = {
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
    "SELECT body FROM records WHERE id = ?1 AND type = ?2",
    "INSERT INTO records(id, type, body) VALUES(?3, ?1, ?2)",
    "UPDATE records SET body = ?2 WHERE id = ?1",
    "DELETE FROM records WHERE id = ?1",
    "DELETE FROM members WHERE mem = ?1",
    "INSERT INTO keyvals(k, val, id) VALUES(?1, ?2, ?3)",
    "DELETE FROM keyvals WHERE k = ?1 AND val = ?2 AND id = ?3",
    "SELECT 1 FROM keyvals WHERE k = ?1 AND val = ?2 AND id <> ?3 LIMIT 1",
    KEY_SEEK "ORDER BY k.val, k.id LIMIT 1",
    KEY_SEEK "ORDER BY k.val DESC, k.id DESC LIMIT 1",
    KEY_SEEK "AND (k.val, k.id) > (?2, ?3) ORDER BY k.val, k.id LIMIT 1",
    KEY_SEEK "AND (k.val, k.id) < (?2, ?3) ORDER BY k.val DESC, k.id DESC LIMIT 1",
    KEY_SEEK "AND k.val = ?2 ORDER BY k.id LIMIT 1",
    KEY_SEEK "AND k.val = ?2 LIMIT 1",
    "SELECT seq, owner, ord FROM members WHERE mem = ?2 AND s = ?1",
    "INSERT INTO members(seq, s, owner, mem, ord) VALUES(?5, ?1, ?2, ?3, ?4)",
    "DELETE FROM members WHERE seq = ?1",
    "UPDATE members SET ord = ?3 WHERE mem = ?2 AND s = ?1",
    SET_SEEK "ORDER BY m.ord, m.seq LIMIT 1",
    SET_SEEK "ORDER BY m.ord DESC, m.seq DESC LIMIT 1",
    SET_SEEK "AND (m.ord, m.seq) > (?3, ?4) ORDER BY m.ord, m.seq LIMIT 1",
    SET_SEEK "AND (m.ord, m.seq) < (?3, ?4) ORDER BY m.ord DESC, m.seq DESC LIMIT 1",
    "SELECT mem FROM members WHERE s = ?1 AND owner = ?2",
    "SELECT id FROM sets WHERE name = ?1",
    "INSERT INTO sets(name) VALUES(?1)",
    "SELECT id, body FROM records WHERE type = ?1",
    "SELECT m.mem, r.body FROM members m JOIN records r ON r.id = m.mem WHERE m.s = ?1",
    "DELETE FROM keyvals",
    "DELETE FROM ukeys",
    "SELECT value FROM meta WHERE name = 'layout'",
    "INSERT OR REPLACE INTO meta(name, value) VALUES('layout', ?1)",
    "INSERT INTO ukeys(k, val, id, body) VALUES(?1, ?2, ?3, ?4)",
    "DELETE FROM ukeys WHERE k = ?1 AND val = ?2 AND id = ?3",
    "SELECT 1 FROM ukeys WHERE k = ?1 AND val = ?2 AND id <> ?3 LIMIT 1",
    "UPDATE ukeys SET body = ?4 WHERE k = ?1 AND val = ?2 AND id = ?3",
    UKEY_SEEK "ORDER BY val LIMIT 1",
    UKEY_SEEK "ORDER BY val DESC LIMIT 1",
    UKEY_SEEK "AND val > ?2 ORDER BY val LIMIT 1",
    UKEY_SEEK "AND val < ?2 ORDER BY val DESC LIMIT 1",
    UKEY_SEEK "AND val = ?2",
};

// The walks: the key seeks without their LIMIT, by Seek (first, last, next,
// previous).
const char* const kWalkSql[] = {
    KEY_SEEK "ORDER BY k.val, k.id",
    KEY_SEEK "ORDER BY k.val DESC, k.id DESC",
    KEY_SEEK "AND (k.val, k.id) > (?2, ?3) ORDER BY k.val, k.id",
    KEY_SEEK "AND (k.val, k.id) < (?2, ?3) ORDER BY k.val DESC, k.id DESC",
    // A unique key's value alone fixes the place.
    UKEY_SEEK "ORDER BY val",
    UKEY_SEEK "ORDER BY val DESC",
    UKEY_SEEK "AND val > ?2 ORDER BY val",
    UKEY_SEEK "AND val < ?2 ORDER BY val DESC",
};

// Resets a statement when a call is done with it, so the next call finds it
// ready and no read stays open.
class Use {
  public:
    explicit Use(sqlite3_stmt* s) : s_(s) {}
    // Bindings are cleared too, so no SQLITE_STATIC pointer into a caller's string stays attached
    // after the call.
    ~Use() {
        if (s_ != nullptr) {
            sqlite3_reset(s_);
            sqlite3_clear_bindings(s_);
        }
    }
    // Copying would reset the same statement twice, once of them while another Use still holds it.
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    sqlite3_stmt* get() const { return s_; }

  private:
    sqlite3_stmt* s_;
};

// SQLITE_STATIC: t must stay unchanged until the statement is reset, which the caller's Use does
// when the calling method returns.
void BindText(sqlite3_stmt* s, int i, const std::string& t) {
    sqlite3_bind_text(s, i, t.data(), static_cast<int>(t.size()), SQLITE_STATIC);
}

// A blob of length 0 must still be a blob, not NULL, so the pointer is never
// null.
void BindBlob(sqlite3_stmt* s, int i, const std::string& b) {
    static const char kEmpty = 0;
    sqlite3_bind_blob(s, i, b.empty() ? &kEmpty : b.data(), static_cast<int>(b.size()), SQLITE_STATIC);
}

// Text is bound as a blob, so SQLite compares it bytewise rather than through a collation. In
// SQLite's type order every integer sorts before every blob.
void BindValue(sqlite3_stmt* s, int i, const OrderValue& v) {
    if (v.isText)
        BindBlob(s, i, v.text);
    else
        sqlite3_bind_int64(s, i, v.number);
}

void ColumnBlob(sqlite3_stmt* s, int i, std::string* out) {
    const void* p = sqlite3_column_blob(s, i);
    int n = sqlite3_column_bytes(s, i);
    // NULL and zero-length columns both come back as an empty string.
    if (p == nullptr || n <= 0)
        out->clear();
    else
        out->assign(static_cast<const char*>(p), static_cast<size_t>(n));
}

void ColumnValue(sqlite3_stmt* s, int i, OrderValue* v) {
    // Only an INTEGER column counts as a number; any other storage class is read as bytes.
    if (sqlite3_column_type(s, i) == SQLITE_INTEGER) {
        v->isText = false;
        v->number = sqlite3_column_int64(s, i);
        v->text.clear();
    } else {
        v->isText = true;
        v->number = 0;
        ColumnBlob(s, i, &v->text);
    }
}

// Runs a statement that returns no rows.
int Run(sqlite3_stmt* s) {
    int rc = sqlite3_step(s);
    // SQLITE_ROW is also returned as a failure code, because only DONE maps to SQLITE_OK.
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace

Store::~Store() {
    Close();
}

// sqlite3_exec runs every statement in the text in turn, which the multi-statement schema script
// needs.
int Store::Exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
}

int Store::Open(const std::string& path, bool* created) {
    // Reopening closes any earlier connection first, so neither its handle nor its statements
    // leak.
    Close();
    struct stat st;
    *created = lstat(path.c_str(), &st) != 0;
    // NOFOLLOW refuses a path that is a symbolic link. NOMUTEX drops the connection's own locking,
    // so the Store must be used from one thread at a time.
    int rc = sqlite3_open_v2(
        path.c_str(), &db_,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_NOMUTEX, nullptr);
    // With extended codes off, callers compare against the primary result codes only.
    if (rc == SQLITE_OK) sqlite3_extended_result_codes(db_, 0);
    // Exclusive locking before the journal switches to WAL, so the log index
    // lives in memory and no shared-memory file exists; the exclusive
    // transaction takes the file lock at once and keeps it, so a second
    // server on the same file fails here instead of later.
    if (rc == SQLITE_OK) rc = Exec("PRAGMA locking_mode=EXCLUSIVE");
    // Records are a few hundred bytes and every commit writes its changed
    // pages whole into the log: small pages keep a commit small. Only a new
    // file takes the size; an existing one keeps its own.
    if (rc == SQLITE_OK) rc = Exec("PRAGMA page_size=1024");
    if (rc == SQLITE_OK) rc = Exec("PRAGMA journal_mode=WAL");
    if (rc == SQLITE_OK) rc = Exec("PRAGMA synchronous=NORMAL");
    // The commit hook takes the place of SQLite's automatic checkpoint (the
    // two share one slot); it only notes how long the log has grown.
    if (rc == SQLITE_OK) {
        // A threshold of 0 turns the automatic checkpoint off. The hook registered next replaces
        // it, since both use the same slot.
        sqlite3_wal_autocheckpoint(db_, 0);
        sqlite3_wal_hook(db_, &Store::OnCommit, this);
    }
    // Walks in key order visit records all over the file; reading them
    // through a mapping and a larger cache keeps a step off the system call
    // path. Neither changes what reaches the disk.
    if (rc == SQLITE_OK) rc = Exec("PRAGMA cache_size=-32768");
    if (rc == SQLITE_OK) rc = Exec("PRAGMA mmap_size=268435456");
    // The schema runs in one exclusive transaction, so either all its tables and indexes are
    // created or none are.
    if (rc == SQLITE_OK) rc = Exec("BEGIN EXCLUSIVE");
    if (rc == SQLITE_OK) {
        rc = Exec(kSchemaSql);
        if (rc == SQLITE_OK)
            rc = Exec("COMMIT");
        else
            Exec("ROLLBACK");
    }
    // Counters are loaded after the schema, so an empty file still has the tables to query.
    if (rc == SQLITE_OK) rc = LoadCounters();
    if (rc == SQLITE_OK) {
        // The journal mode must really be WAL: a file that refuses it would
        // break the durability promise silently.
        sqlite3_stmt* s = nullptr;
        rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode", -1, &s, nullptr);
        if (rc == SQLITE_OK) {
            if (sqlite3_step(s) != SQLITE_ROW ||
                std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "wal") != 0)
                rc = SQLITE_CANTOPEN;
            sqlite3_finalize(s);
        }
    }
    // sqlite3_open_v2 can hand back a handle even when it fails, so any handle is closed on every
    // failure path.
    if (rc != SQLITE_OK) {
        if (db_ != nullptr) sqlite3_close(db_);
        db_ = nullptr;
    }
    // A log a crashed server left behind is copied at the first idle moment.
    logFrames_ = 0;
    logPending_ = rc == SQLITE_OK;
    return rc;
}

void Store::Close() {
    if (db_ == nullptr) return;
    for (auto*& s : stmts_) {
        if (s != nullptr) sqlite3_finalize(s);
        s = nullptr;
    }
    for (Walk& w : walks_) {
        for (auto*& s : w.stmts) {
            if (s != nullptr) sqlite3_finalize(s);
            s = nullptr;
        }
        w.open = nullptr;
    }
    Checkpoint();
    sqlite3_close(db_);
    db_ = nullptr;
}

int Store::LoadCounters() {
    // coalesce makes an empty table start at 1. For example, a largest id of 41 gives nextId_ 42.
    for (auto [sql, counter] : {std::pair{"SELECT coalesce(max(id), 0) + 1 FROM records", &nextId_},
                                std::pair{"SELECT coalesce(max(seq), 0) + 1 FROM members", &nextSeq_}}) {
        sqlite3_stmt* s = nullptr;
        int rc = sqlite3_prepare_v2(db_, sql, -1, &s, nullptr);
        if (rc != SQLITE_OK) return rc;
        rc = sqlite3_step(s);
        if (rc == SQLITE_ROW) *counter = sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
        // An aggregate always yields one row, so DONE here is reported as SQLITE_ERROR rather than
        // as success.
        if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_ERROR : rc;
    }
    return SQLITE_OK;
}

int Store::Checkpoint() {
    return CheckpointMode(SQLITE_CHECKPOINT_TRUNCATE);
}

int Store::CheckpointIdle() {
    return CheckpointMode(SQLITE_CHECKPOINT_PASSIVE);
}

int Store::CheckpointMode(int mode) {
    if (db_ == nullptr) return SQLITE_MISUSE;
    // Resetting the open walks first lets the checkpoint copy every frame rather than stop at a
    // read snapshot.
    EndWalks();  // a statement left open would keep the checkpoint out
    int log = 0, copied = 0;
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, mode, &log, &copied);
    // This connection is the file's only reader, so a checkpoint that
    // succeeds copies every frame.
    if (rc == SQLITE_OK && copied >= log) {
        logFrames_ = 0;
        logPending_ = false;
    }
    return rc;
}

// SQLite calls this after each commit, with the log's total frame count. Returning SQLITE_OK
// leaves the commit's result unchanged.
int Store::OnCommit(void* self, sqlite3*, const char*, int frames) {
    auto* store = static_cast<Store*>(self);
    store->logFrames_ = frames;
    store->logPending_ = frames > 0;
    return SQLITE_OK;
}

// Preparation is lazy. A failed prepare leaves the slot null, PREPARE turns that into an error
// code, and the next call tries to prepare again.
sqlite3_stmt* Store::Stmt(StmtId id) {
    static_assert(sizeof kSql / sizeof kSql[0] == kStmtCount);
    if (stmts_[id] == nullptr)
        sqlite3_prepare_v3(db_, kSql[id], -1, SQLITE_PREPARE_PERSISTENT, &stmts_[id], nullptr);
    return stmts_[id];
}

// Declares a Use named name in the current block, and returns from the enclosing int method when
// the statement could not be prepared. Two uses in one method need separate blocks, because both
// declare the same name.
#define PREPARE(name, id)                             \
    Use name(Stmt(id));                               \
    if (name.get() == nullptr) {                      \
        int err = sqlite3_errcode(db_);               \
        return err == SQLITE_OK ? SQLITE_ERROR : err; \
    }

int Store::Begin() {
    // Walks are reset before the write transaction starts.
    EndWalks();
    PREPARE(s, kBegin);
    return Run(s.get());
}

int Store::Commit() {
    // The generation grows before COMMIT runs, so it moves even when the commit fails.
    ++generation_;
    int rc;
    {
        // The inner block resets the COMMIT statement before any checkpoint runs.
        PREPARE(s, kCommit);
        rc = Run(s.get());
    }
    // The commit stands whatever the checkpoint does; one that fails is
    // tried again after the next commit or when the server is idle.
    if (rc == SQLITE_OK && logFrames_ >= kMaxLogFrames) CheckpointIdle();
    return rc;
}

void Store::Rollback() {
    ++generation_;
    // With no open transaction (for example, after Begin failed) there is nothing to roll back,
    // but the generation has still moved.
    if (db_ == nullptr || sqlite3_get_autocommit(db_)) return;
    Use s(Stmt(kRollback));
    if (s.get() != nullptr) Run(s.get());
}

int Store::Body(int64_t id, const std::string& type, std::string* body, bool* found) {
    *found = false;
    PREPARE(s, kBody);
    sqlite3_bind_int64(s.get(), 1, id);
    BindText(s.get(), 2, type);
    int rc = sqlite3_step(s.get());
    if (rc == SQLITE_ROW) {
        *found = true;
        ColumnBlob(s.get(), 0, body);
        return SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int Store::Insert(const std::string& type, const std::string& body, int64_t* id) {
    PREPARE(s, kInsert);
    BindText(s.get(), 1, type);
    BindBlob(s.get(), 2, body);
    // Ids are given out by the counter, not by SQLite. nextId_ moves only on success, so a failed
    // insert leaves the number free and reports *id = 0.
    sqlite3_bind_int64(s.get(), 3, nextId_);
    int rc = Run(s.get());
    *id = rc == SQLITE_OK ? nextId_++ : 0;
    return rc;
}

int Store::Replace(int64_t id, const std::string& body) {
    PREPARE(s, kReplace);
    sqlite3_bind_int64(s.get(), 1, id);
    BindBlob(s.get(), 2, body);
    return Run(s.get());
}

int Store::Erase(int64_t id) {
    int rc;
    {
        // Memberships where the record is the member go first. If that step fails, the record row
        // is left in place.
        PREPARE(s, kEraseMembers);
        sqlite3_bind_int64(s.get(), 1, id);
        rc = Run(s.get());
        if (rc != SQLITE_OK) return rc;
    }
    PREPARE(s, kEraseRecord);
    sqlite3_bind_int64(s.get(), 1, id);
    return Run(s.get());
}

int Store::PutKey(int64_t key, bool unique, const OrderValue& v, int64_t id, const std::string& body) {
    // A unique key writes to ukeys with the body as ?4. Other keys write to keyvals, which has no
    // body column, so body is ignored. A duplicate unique value fails on the (k, val) primary key.
    PREPARE(s, unique ? kUPut : kPutKey);
    sqlite3_bind_int64(s.get(), 1, key);
    BindValue(s.get(), 2, v);
    sqlite3_bind_int64(s.get(), 3, id);
    if (unique) BindBlob(s.get(), 4, body);
    return Run(s.get());
}

// Updates only the ukeys row that matches key, value and id. With no such row, nothing changes and
// the result is still SQLITE_OK.
int Store::KeyBody(int64_t key, const OrderValue& v, int64_t id, const std::string& body) {
    PREPARE(s, kUBody);
    sqlite3_bind_int64(s.get(), 1, key);
    BindValue(s.get(), 2, v);
    sqlite3_bind_int64(s.get(), 3, id);
    BindBlob(s.get(), 4, body);
    return Run(s.get());
}

int Store::DropKey(int64_t key, bool unique, const OrderValue& v, int64_t id) {
    PREPARE(s, unique ? kUDrop : kDropKey);
    sqlite3_bind_int64(s.get(), 1, key);
    BindValue(s.get(), 2, v);
    sqlite3_bind_int64(s.get(), 3, id);
    return Run(s.get());
}

int Store::KeyTaken(int64_t key, bool unique, const OrderValue& v, int64_t exceptId, bool* taken) {
    *taken = false;
    PREPARE(s, unique ? kUTaken : kKeyTaken);
    sqlite3_bind_int64(s.get(), 1, key);
    BindValue(s.get(), 2, v);
    sqlite3_bind_int64(s.get(), 3, exceptId);
    int rc = sqlite3_step(s.get());
    // A row found and no row found both count as success; only the taken flag differs.
    if (rc == SQLITE_ROW) *taken = true;
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int Store::KeySeek(int64_t key, bool unique, Seek how, const OrderValue& v, int64_t id, int64_t* found,
                   std::string* body) {
    *found = 0;
    StmtId sid;
    // On a unique key, kEqual and kOnly both map to kUOnly, because the value alone names at most
    // one row.
    if (unique) {
        sid = how == Seek::kFirst  ? kUFirst
              : how == Seek::kLast ? kULast
              : how == Seek::kNext ? kUNext
              : how == Seek::kPrev ? kUPrev
                                   : kUOnly;
    } else {
        sid = how == Seek::kFirst  ? kKeyFirst
              : how == Seek::kLast ? kKeyLast
              : how == Seek::kNext ? kKeyNext
              : how == Seek::kPrev ? kKeyPrev
              : how == Seek::kOnly ? kKeyOnly
                                   : kKeyEqual;
    }
    PREPARE(s, sid);
    sqlite3_bind_int64(s.get(), 1, key);
    // kFirst and kLast bind neither v nor id. Unique statements have no ?3, because their value
    // alone fixes the position.
    if (how != Seek::kFirst && how != Seek::kLast) BindValue(s.get(), 2, v);
    // Non-unique order is (value, id) taken strictly. For example, with entries (5,10), (5,12),
    // (7,3), kNext from (5,10) finds 12, and kNext from (5,12) finds 3.
    if (!unique && (how == Seek::kNext || how == Seek::kPrev)) sqlite3_bind_int64(s.get(), 3, id);
    int rc = sqlite3_step(s.get());
    if (rc == SQLITE_ROW) {
        *found = sqlite3_column_int64(s.get(), 0);
        ColumnBlob(s.get(), 1, body);
        return SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int Store::Membership(int64_t set, int64_t member, int64_t* seq, int64_t* owner, OrderValue* ord) {
    *seq = 0;
    *owner = 0;
    PREPARE(s, kMembership);
    sqlite3_bind_int64(s.get(), 1, set);
    sqlite3_bind_int64(s.get(), 2, member);
    int rc = sqlite3_step(s.get());
    if (rc == SQLITE_ROW) {
        *seq = sqlite3_column_int64(s.get(), 0);
        *owner = sqlite3_column_int64(s.get(), 1);
        ColumnValue(s.get(), 2, ord);
        return SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int Store::Connect(int64_t set, int64_t owner, int64_t member, const OrderValue& ord, int64_t* seq) {
    PREPARE(s, kConnect);
    sqlite3_bind_int64(s.get(), 1, set);
    sqlite3_bind_int64(s.get(), 2, owner);
    sqlite3_bind_int64(s.get(), 3, member);
    BindValue(s.get(), 4, ord);
    sqlite3_bind_int64(s.get(), 5, nextSeq_);
    int rc = Run(s.get());
    *seq = rc == SQLITE_OK ? nextSeq_++ : 0;
    return rc;
}

int Store::Disconnect(int64_t seq) {
    PREPARE(s, kDisconnect);
    sqlite3_bind_int64(s.get(), 1, seq);
    return Run(s.get());
}

int Store::Reorder(int64_t set, int64_t member, const OrderValue& ord) {
    PREPARE(s, kReorder);
    sqlite3_bind_int64(s.get(), 1, set);
    sqlite3_bind_int64(s.get(), 2, member);
    BindValue(s.get(), 3, ord);
    return Run(s.get());
}

int Store::SetSeek(int64_t set, int64_t owner, Seek how, const OrderValue& ord, int64_t seq, int64_t* member,
                   OrderValue* foundOrd, int64_t* foundSeq, std::string* body) {
    *member = 0;
    // The kEqual and kOnly cases fall through to kSetPrev in this chain, but the next line rejects
    // them before the statement is used.
    StmtId sid = how == Seek::kFirst  ? kSetFirst
                 : how == Seek::kLast ? kSetLast
                 : how == Seek::kNext ? kSetNext
                                      : kSetPrev;
    if (how == Seek::kEqual || how == Seek::kOnly) return SQLITE_MISUSE;
    PREPARE(s, sid);
    sqlite3_bind_int64(s.get(), 1, set);
    sqlite3_bind_int64(s.get(), 2, owner);
    // ?3 and ?4 give the (ord, seq) starting point. As with keys, it is excluded: kNext from (0,
    // 7) finds the next member with ord 0 and seq above 7, or else a larger ord.
    if (how == Seek::kNext || how == Seek::kPrev) {
        BindValue(s.get(), 3, ord);
        sqlite3_bind_int64(s.get(), 4, seq);
    }
    int rc = sqlite3_step(s.get());
    if (rc == SQLITE_ROW) {
        *member = sqlite3_column_int64(s.get(), 0);
        ColumnValue(s.get(), 1, foundOrd);
        *foundSeq = sqlite3_column_int64(s.get(), 2);
        ColumnBlob(s.get(), 3, body);
        return SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int Store::Members(int64_t set, int64_t owner, std::vector<int64_t>* out) {
    out->clear();
    // The statement has no ORDER BY, so the members come back in whatever order SQLite reads them.
    PREPARE(s, kMembers);
    sqlite3_bind_int64(s.get(), 1, set);
    sqlite3_bind_int64(s.get(), 2, owner);
    int rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) out->push_back(sqlite3_column_int64(s.get(), 0));
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

namespace {

// Reads (id, body) rows until the statement ends. Any failure is returned as-is, and out may then
// hold the rows read so far.
int Pairs(sqlite3_stmt* s, std::vector<std::pair<int64_t, std::string>>* out) {
    out->clear();
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        out->emplace_back(sqlite3_column_int64(s, 0), std::string());
        ColumnBlob(s, 1, &out->back().second);
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace

int Store::Records(const std::string& type, std::vector<std::pair<int64_t, std::string>>* out) {
    PREPARE(s, kRecords);
    BindText(s.get(), 1, type);
    return Pairs(s.get(), out);
}

int Store::SetMembers(int64_t set, std::vector<std::pair<int64_t, std::string>>* out) {
    PREPARE(s, kSetMembers);
    sqlite3_bind_int64(s.get(), 1, set);
    return Pairs(s.get(), out);
}

int Store::SetNumber(const std::string& name, int64_t* number) {
    *number = 0;
    // The first pass looks the name up and inserts it when it is missing. The second pass reads
    // back the id that the INTEGER PRIMARY KEY gave it. If the second pass still finds no row, the
    // result is SQLITE_ERROR.
    for (int pass = 0; pass < 2; ++pass) {
        {
            PREPARE(s, kSetNumber);
            BindText(s.get(), 1, name);
            int rc = sqlite3_step(s.get());
            if (rc == SQLITE_ROW) {
                *number = sqlite3_column_int64(s.get(), 0);
                return SQLITE_OK;
            }
            if (rc != SQLITE_DONE) return rc;
        }
        if (pass == 0) {
            PREPARE(s, kNewSet);
            BindText(s.get(), 1, name);
            if (int rc = Run(s.get()); rc != SQLITE_OK) return rc;
        }
    }
    return SQLITE_ERROR;
}

int Store::ClearKeys() {
    {
        PREPARE(s, kClearKeys);
        // Clears both kinds of key entries. The first failure stops the method, so ukeys is
        // cleared only after keyvals succeeded.
        if (int rc = Run(s.get()); rc != SQLITE_OK) return rc;
    }
    PREPARE(s, kClearUKeys);
    return Run(s.get());
}

int Store::Layout(std::string* layout, bool* found) {
    *found = false;
    PREPARE(s, kLayout);
    int rc = sqlite3_step(s.get());
    if (rc == SQLITE_ROW) {
        *found = true;
        const unsigned char* t = sqlite3_column_text(s.get(), 0);
        // A NULL column would read as an empty layout that is still reported as found.
        layout->assign(t ? reinterpret_cast<const char*>(t) : "");
        return SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int Store::SetLayout(const std::string& layout) {
    PREPARE(s, kSetLayout);
    BindText(s.get(), 1, layout);
    return Run(s.get());
}

// Statements are only reset, not finalized, and the slots stay in use, so the next WalkStart
// reuses the prepared text.
void Store::EndWalks() {
    for (Walk& w : walks_) {
        if (w.open != nullptr) sqlite3_reset(w.open);
        w.open = nullptr;
    }
}

int Store::NewWalk() {
    // The first free slot is reused; otherwise a new one is appended. A slot number is a vector
    // index and stays valid until FreeWalk.
    for (size_t i = 0; i < walks_.size(); ++i) {
        if (!walks_[i].used) {
            walks_[i].used = true;
            return static_cast<int>(i);
        }
    }
    walks_.emplace_back();
    walks_.back().used = true;
    return static_cast<int>(walks_.size() - 1);
}

void Store::FreeWalk(int slot) {
    if (slot < 0 || static_cast<size_t>(slot) >= walks_.size()) return;
    Walk& w = walks_[static_cast<size_t>(slot)];
    for (auto*& s : w.stmts) {
        if (s != nullptr) sqlite3_finalize(s);
        s = nullptr;
    }
    // Assigning a default Walk also clears used, so NewWalk can hand the slot out again.
    w = Walk{};
}

int Store::WalkStart(int slot, int64_t key, bool unique, Seek how, const OrderValue& v, int64_t id,
                     int64_t* found, std::string* body) {
    *found = 0;
    if (db_ == nullptr || how == Seek::kEqual || how == Seek::kOnly || slot < 0 ||
        static_cast<size_t>(slot) >= walks_.size())
        return SQLITE_MISUSE;
    Walk& w = walks_[static_cast<size_t>(slot)];
    if (w.open != nullptr) sqlite3_reset(w.open);
    w.open = nullptr;
    // The Seek values kFirst to kPrev are 0 to 3. For example, a unique kNext gives 2 + 4 = 6,
    // which selects the "val > ?2 ORDER BY val" text.
    int i = static_cast<int>(how) + (unique ? 4 : 0);
    if (w.stmts[i] == nullptr) {
        int rc = sqlite3_prepare_v3(db_, kWalkSql[i], -1, SQLITE_PREPARE_PERSISTENT, &w.stmts[i], nullptr);
        if (rc != SQLITE_OK) return rc;
    }
    sqlite3_stmt* s = w.stmts[i];
    // The statement is reused across starts, so old bindings are cleared. For kFirst and kLast,
    // this leaves only ?1 bound.
    sqlite3_clear_bindings(s);
    sqlite3_bind_int64(s, 1, key);
    if (how == Seek::kNext || how == Seek::kPrev) {
        // The statement outlives this call, so the value is copied.
        if (v.isText)
            sqlite3_bind_blob(s, 2, v.text.empty() ? "" : v.text.data(), static_cast<int>(v.text.size()),
                              SQLITE_TRANSIENT);
        else
            sqlite3_bind_int64(s, 2, v.number);
        if (!unique) sqlite3_bind_int64(s, 3, id);
    }
    w.open = s;
    w.key = key;
    // up records the direction: kFirst and kNext walk upward, while kLast and kPrev walk downward.
    w.up = how == Seek::kFirst || how == Seek::kNext;
    return WalkStep(slot, found, body);
}

bool Store::WalkLive(int slot, int64_t key, Seek how) const {
    if (slot < 0 || static_cast<size_t>(slot) >= walks_.size()) return false;
    const Walk& w = walks_[static_cast<size_t>(slot)];
    // A live walk can continue only in its own direction. kNext needs an upward walk, and any
    // other Seek value needs a downward one.
    return w.open != nullptr && w.key == key && w.up == (how == Seek::kNext);
}

int Store::WalkStep(int slot, int64_t* found, std::string* body) {
    *found = 0;
    if (slot < 0 || static_cast<size_t>(slot) >= walks_.size()) return SQLITE_MISUSE;
    Walk& w = walks_[static_cast<size_t>(slot)];
    if (w.open == nullptr) return SQLITE_MISUSE;
    int rc = sqlite3_step(w.open);
    if (rc == SQLITE_ROW) {
        *found = sqlite3_column_int64(w.open, 0);
        ColumnBlob(w.open, 1, body);
        return SQLITE_OK;
    }
    // The end, or a failure: either way the walk is over.
    sqlite3_reset(w.open);
    w.open = nullptr;
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace zumhost
