/*
 * Serves one database to many client sessions. Host holds what the sessions share: the store, the
 * loaded schema, the directory and title, named file locks and a client count. Each request enters
 * through Session::Handle, which checks the wire header and request block against the argument
 * kind of the request code and copies the payload into the reply area. Dispatch then routes it to
 * record, key, set or lock work on the session's own state, which is a current record per type, a
 * cached copy of each, a position per set and one key walk. Open or Attach must succeed before any
 * other request. Every write runs inside a Transaction, so an early return rolls it back.
 */
#include "zumhost/engine.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <unordered_set>

#include "db/requests.h"
#include "db/wire.h"

namespace zumhost {

namespace {

using db::MakeResult;

// Fixed name of the data file. Only the directory changes where it lives; the schema file name
// does not.
constexpr const char* kDataFile = "quvr0000.dat";

// Packs a status and an optional extension (an errno, a size, a schema line or a small check
// number) into the one result word the reply header carries. Callers treat 0 as success.
int32_t Status(db::ServerStatus s, int ext = 0) {
    return MakeResult(static_cast<int16_t>(s), static_cast<int16_t>(ext));
}
// A store return code, such as SQLITE_CORRUPT, travels as the extension of the storage status.
int32_t StorageError(int rc) {
    return Status(db::kStatusStorage, rc);
}

// A plain file name inside the database directory.
bool IsPlainName(const std::string& n) {
    // Rejects empty, "." and "..", and anything with a slash. Joining such a name to the directory
    // therefore never names a parent or a subdirectory.
    return !n.empty() && n != "." && n != ".." && n.find('/') == std::string::npos;
}

// The value of a field in a record or key buffer of len bytes: a long, or
// the text up to its first zero byte.
OrderValue FieldValue(const uint8_t* p, size_t width, FieldKind kind) {
    OrderValue v;
    if (kind == FieldKind::kLong) {
        // Little-endian whatever the host byte order: bytes 01 00 00 00 give 1, and FF FF FF FF
        // give -1 after the signed cast. Needs 4 readable bytes.
        uint32_t u = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                     static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
        v.number = static_cast<int32_t>(u);
    } else {
        v.isText = true;
        const void* zero = std::memchr(p, 0, width);
        // Text with no zero byte takes the full width. With width 8, "AB\0..." gives "AB", while 8
        // nonzero bytes give all 8.
        size_t n = zero ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - p) : width;
        v.text.assign(reinterpret_cast<const char*>(p), n);
    }
    return v;
}

OrderValue FieldValue(const std::string& body, const FieldDef& f) {
    // Reads offset to offset+width of body without checking the body's size. Callers pass bodies
    // already checked against the record size, or check the field's end first, as Reconcile does
    // for sets.
    return FieldValue(reinterpret_cast<const uint8_t*>(body.data()) + f.offset, f.width, f.kind);
}

OrderValue SetOrder(const SetDef& s, const std::string& body) {
    // Every member of a set not ordered by a field gets the same empty value.
    if (!s.byField) return OrderValue{};
    return FieldValue(body, s.field);
}

int64_t KeyId(const RecordDef&, const KeyDef& k) {
    // The key's number from the schema is the id of its entries in the store.
    return k.number;
}

// Rolls back a write transaction unless it was committed.
class Transaction {
  public:
    explicit Transaction(Store& s) : s_(s) {}
    // Rolls back only when Begin succeeded and Commit did not, so each early error return after
    // Begin undoes that request's partial writes.
    ~Transaction() {
        if (open_) s_.Rollback();
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    int Begin() {
        int rc = s_.Begin();
        // A failed Begin leaves open_ false, so the destructor never rolls back a transaction that
        // never started.
        open_ = rc == 0;
        return rc;
    }
    int Commit() {
        int rc = s_.Commit();
        // A failed Commit keeps open_ set, so the destructor still rolls back.
        if (rc == 0) open_ = false;
        return rc;
    }

  private:
    Store& s_;
    bool open_ = false;
};

void PutU32(uint8_t* p, uint32_t v) {
    // Little-endian, the inverse of the long read in FieldValue.
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

// ---------------------------------------------------------------- Host

int32_t Host::Open(const char* dirArg, const char* schemaArg) {
    std::string schemaName = schemaArg;
    // The schema name is checked before the directory is touched.
    if (!IsPlainName(schemaName)) return Status(db::kStatusBadName);
    if (dirArg[0] == '\0') return Status(db::kStatusNoDirectory, ENOENT);
    char real[PATH_MAX];
    // realpath resolves relative parts and links, so two spellings of one directory give the same
    // title.
    if (realpath(dirArg, real) == nullptr) return Status(db::kStatusNoDirectory, errno);
    struct stat st;
    if (stat(real, &st) != 0) return Status(db::kStatusNoDirectory, errno);
    if (!S_ISDIR(st.st_mode)) return Status(db::kStatusNoDirectory, ENOTDIR);
    // The data file and its log are created there.
    if (access(real, R_OK | W_OK | X_OK) != 0) return Status(db::kStatusNoDirectory, errno);
    std::string dir = real;
    // realpath gives no trailing slash except for "/", so "/data" becomes "/data/" and the title
    // reads "ZUMHOST /data/app.sch" for schema "app.sch".
    if (dir.empty() || dir.back() != '/') dir += '/';
    std::string title = "ZUMHOST " + dir + schemaName;

    // One database per host. A later Open must name the same directory and schema; it then only
    // counts one more client and reloads nothing.
    if (HasDatabase()) {
        if (title != title_) return Status(db::kStatusWrongDatabase);
        ++clients_;
        return 0;
    }
    // The schema goes into a local and reaches schema_ only once everything has succeeded, so a
    // failed Open installs no schema.
    Schema schema;
    if (int32_t r = LoadSchema(dir + schemaName, &schema); r != 0) return r;
    bool created = false;
    if (int rc = store_.Open(dir + kDataFile, &created); rc != 0) return StorageError(rc);
    for (SetDef& s : schema.sets) {
        // Fills each set's store number, looked up by its id, into the local schema. On failure
        // the store is closed before returning.
        if (int rc = store_.SetNumber(s.id, &s.number); rc != 0) {
            store_.Close();
            return StorageError(rc);
        }
    }
    // Rebuilds key entries and set orders if the stored layout differs from this schema's.
    if (int32_t r = Reconcile(schema); r != 0) {
        store_.Close();
        return r;
    }
    if (created) {
        // The new file's directory entry must reach the disk too.
        int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd >= 0) {
            fsync(dfd);
            close(dfd);
        }
    }
    schema_ = std::move(schema);
    dir_ = dir;
    title_ = title;
    // The opener is the first client. The kReqOpen path in Dispatch then calls Attach without
    // counting again.
    clients_ = 1;
    return 0;
}

int32_t Host::Reconcile(const Schema& schema) {
    std::string stored;
    bool found = false;
    if (int rc = store_.Layout(&stored, &found); rc != 0) return StorageError(rc);
    const std::string layout = schema.Layout();
    // The stored layout string matches the whole schema layout, so the key entries and set orders
    // built for it are reused as they are.
    if (found && stored == layout) return 0;
    // First open, or the schema changed since the key entries and set
    // orders were built: build them anew from the records.
    Transaction tx(store_);
    if (int rc = tx.Begin(); rc != 0) return StorageError(rc);
    // Dropping every key entry inside the transaction means a later failure restores them through
    // rollback.
    if (int rc = store_.ClearKeys(); rc != 0) return StorageError(rc);
    std::vector<std::pair<int64_t, std::string>> rows;
    for (const RecordDef& rec : schema.records) {
        if (int rc = store_.Records(rec.name, &rows); rc != 0) return StorageError(rc);
        for (const auto& [id, body] : rows) {
            // A stored record whose size differs from the schema fails the open, with the record
            // type's schema line as the extension.
            if (body.size() != rec.size) return Status(db::kStatusSchema, rec.line);
            for (const KeyDef& k : rec.keys) {
                OrderValue v = FieldValue(body, k.field);
                bool taken = false;
                // Unique values are checked against entries already rebuilt in this pass, so two
                // stored records sharing one fail the open instead of building a key with a
                // duplicate.
                if (k.unique) {
                    if (int rc = store_.KeyTaken(KeyId(rec, k), true, v, id, &taken); rc != 0)
                        return StorageError(rc);
                    if (taken) return Status(db::kStatusSchema, rec.line);
                }
                if (int rc = store_.PutKey(KeyId(rec, k), k.unique, v, id, body); rc != 0)
                    return StorageError(rc);
            }
        }
    }
    for (const SetDef& s : schema.sets) {
        if (int rc = store_.SetMembers(s.number, &rows); rc != 0) return StorageError(rc);
        for (const auto& [member, body] : rows) {
            // The order field must lie inside the body before SetOrder reads it. A shorter body
            // counts as corruption.
            if (s.byField && body.size() < s.field.offset + s.field.width)
                return StorageError(SQLITE_CORRUPT);
            if (int rc = store_.Reorder(s.number, member, SetOrder(s, body)); rc != 0)
                return StorageError(rc);
        }
    }
    // The layout is written in the same transaction as the rebuild, so the rebuild is skipped
    // later only if all of it committed.
    if (int rc = store_.SetLayout(layout); rc != 0) return StorageError(rc);
    if (int rc = tx.Commit(); rc != 0) return StorageError(rc);
    return 0;
}

void Host::Detach(const Session* s) {
    // Every lock the session holds is released, whoever asks afterwards.
    for (auto it = locks_.begin(); it != locks_.end();) {
        if (it->second == s)
            it = locks_.erase(it);
        else
            ++it;
    }
    // Only the last client checkpoints. The database stays open, and the clients_ > 0 test keeps
    // the count from going below zero.
    if (clients_ > 0 && --clients_ == 0 && HasDatabase()) store_.Checkpoint();
}

void Host::CloseDatabase() {
    // schema_ is left as it was. The next first Open assigns a new one.
    store_.Close();
    locks_.clear();
    title_.clear();
    dir_.clear();
    clients_ = 0;
}

// ---------------------------------------------------------------- Session

struct Session::Request {
    uint16_t code = 0;
    std::string name1;
    std::string name2;
    // Both buffers point into the reply payload, so Dispatch reads its inputs and writes its
    // outputs in the same bytes, and they go back with the same lengths.
    uint8_t* buf1 = nullptr;
    size_t len1 = 0;
    uint8_t* buf2 = nullptr;
    size_t len2 = 0;
};

namespace {

// Checks one name field: a name the kind carries ends within its field, one
// it does not carry is all zero.
bool TakeName(const char* field, size_t width, bool carried, std::string* out) {
    if (carried) {
        // A carried name must end within its field. With width 20, "abc\0" gives "abc", and 20
        // nonzero bytes fail.
        const void* zero = std::memchr(field, 0, width);
        if (zero == nullptr) return false;
        out->assign(field, static_cast<size_t>(static_cast<const char*>(zero) - field));
        return true;
    }
    // A name the kind does not carry must be all zero.
    for (size_t i = 0; i < width; ++i)
        if (field[i] != 0) return false;
    return true;
}

}  // namespace

size_t Session::Handle(const void* msg, size_t len, void* reply) {
    auto* out = static_cast<uint8_t*>(reply);
    const auto* in = static_cast<const uint8_t*>(msg);
    // The reply is this header, then len1 and len2 payload bytes. The reply buffer must hold the
    // header plus both payloads.
    db::WireReplyHeader h{db::kWireReplyMagic, 0, 0, 0};
    uint8_t* payload = out + sizeof h;
    int32_t r = 0;
    Request rq;

    db::WireRequestHeader rh{};
    db::RequestBlock block{};
    // Extension codes of kStatusBadRequest: 1 size, 2 magic, 3 request code, 4 names, 5 handles
    // and lengths.
    if (len < sizeof rh + sizeof block) {
        r = Status(db::kStatusBadRequest, 1);
    } else {
        std::memcpy(&rh, in, sizeof rh);
        std::memcpy(&block, in + sizeof rh, sizeof block);
        if (rh.magic != db::kWireRequestMagic) {
            r = Status(db::kStatusBadRequest, 2);
        } else if (len != sizeof rh + sizeof block + rh.len1 + rh.len2 || rh.len1 > db::kWireMaxPayload ||
                   rh.len2 > db::kWireMaxPayload) {
            // The total must match exactly. A request carrying 10 bytes in buffer 1 and none in
            // buffer 2 must be header + block + 10 long.
            r = Status(db::kStatusBadRequest, 1);
        } else if (block.code >= db::kRequestCodeCount) {
            r = Status(db::kStatusBadRequest, 3);
        } else {
            db::ArgKind kind = db::kArgKinds[block.code];
            // Checks both names against the kind's needs and copies out the carried ones.
            if (!TakeName(block.name1, sizeof block.name1, db::KindHasName1(kind), &rq.name1) ||
                !TakeName(block.name2, sizeof block.name2, db::KindHasName2(kind), &rq.name2)) {
                r = Status(db::kStatusBadRequest, 4);
            } else if ((block.handle1 != 0) != db::KindHasHandle1(kind) ||
                       (rh.len1 != 0) != db::KindHasHandle1(kind) ||
                       (block.handle2 != 0) != db::KindHasHandle2(kind) ||
                       (rh.len2 != 0) != db::KindHasHandle2(kind)) {
                // Reached when a handle is set without the kind carrying it, or the reverse, or
                // when a carried buffer has zero length.
                r = Status(db::kStatusBadRequest, 5);
            } else {
                rq.code = block.code;
                rq.len1 = rh.len1;
                rq.len2 = rh.len2;
                rq.buf1 = payload;
                rq.buf2 = payload + rq.len1;
                // Both payloads lie contiguously after the block, so one copy fills buf1 and buf2.
                std::memcpy(rq.buf1, in + sizeof rh + sizeof block, rq.len1 + rq.len2);
            }
        }
    }
    if (r == 0) {
        try {
            // An exception, such as a failed allocation in a string or vector, becomes a storage
            // no-memory result. Any open Transaction has already rolled back while unwinding.
            r = Dispatch(rq);
        } catch (const std::exception&) {
            r = StorageError(SQLITE_NOMEM);
        }
    }
    h.result = r;
    // Buffers are returned only on success. An error reply is the header alone.
    if (r == 0) {
        h.len1 = static_cast<uint16_t>(rq.len1);
        h.len2 = static_cast<uint16_t>(rq.len2);
    }
    std::memcpy(out, &h, sizeof h);
    return sizeof h + h.len1 + h.len2;
}

void Session::Detach() {
    // A second Detach does nothing, so the host's client count drops once per session.
    if (!attached_) return;
    attached_ = false;
    current_.clear();
    copies_.clear();
    pos_.clear();
    host_.store_.FreeWalk(walk_);
    // -1 marks no walk, and walkLast_ 0 means no record read by it.
    walk_ = -1;
    walkType_ = -1;
    walkLast_ = 0;
    host_.Detach(this);
}

int32_t Session::Attach() {
    attached_ = true;
    // The vectors are indexed by record type and by set index from the schema. An id of 0 means no
    // current record.
    current_.assign(host_.schema_.records.size(), 0);
    copies_.assign(host_.schema_.records.size(), Copy{});
    walk_ = host_.store_.NewWalk();
    pos_.assign(host_.schema_.sets.size(), Position{});
    return 0;
}

int32_t Session::Dispatch(Request& rq) {
    const Schema& schema = host_.schema_;
    switch (rq.code) {
        // Open and Attach are handled first because they are the only requests allowed while
        // unattached.
        case db::kReqOpen: {
            if (attached_) return Status(db::kStatusAlreadyOpen);
            int32_t r = host_.Open(rq.name1.c_str(), rq.name2.c_str());
            // Host::Open has already counted this client, so Attach only sets up the session.
            return r != 0 ? r : Attach();
        }
        case db::kReqAttach:
            if (attached_) return Status(db::kStatusAlreadyOpen);
            if (!host_.HasDatabase()) return Status(db::kStatusNotOpen);
            // Joining an open database without Host::Open, so the count is raised here.
            ++host_.clients_;
            return Attach();
        default:
            break;
    }
    if (!attached_) return Status(db::kStatusNotOpen);

    switch (rq.code) {
        case db::kReqClose:
            // Detach releases this session's locks and checkpoints if it was the last client.
            Detach();
            return 0;
        case db::kReqFlush: {
            int rc = host_.store_.Checkpoint();
            return rc == 0 ? 0 : StorageError(rc);
        }
        case db::kReqGetNbrClients: {
            if (rq.len1 != 2) return Status(db::kStatusBadSize, 2);
            // Two bytes, little-endian, clamped: 40000 clients report 32767.
            int n = host_.clients_ > INT16_MAX ? INT16_MAX : host_.clients_;
            rq.buf1[0] = static_cast<uint8_t>(n);
            rq.buf1[1] = static_cast<uint8_t>(n >> 8);
            return 0;
        }
        case db::kReqFileLock:
        case db::kReqFileUnlock:
        case db::kReqFileGetLockStatus:
            return Lock(rq.code, rq.name1, rq.buf1, rq.len1);
        default:
            break;
    }

    // Set requests occupy one code range. Both names must be record types and together name a set.
    if (rq.code >= db::kReqSetFindFirst && rq.code <= db::kReqSetDelete) {
        if (schema.FindRecord(rq.name1) < 0 || schema.FindRecord(rq.name2) < 0)
            return Status(db::kStatusUnknownType);
        int set = schema.FindSet(rq.name1, rq.name2);
        if (set < 0) return Status(db::kStatusUnknownSet);
        const SetDef& s = schema.sets[static_cast<size_t>(set)];
        size_t memberSize = schema.records[static_cast<size_t>(s.member)].size;
        size_t ownerSize = schema.records[static_cast<size_t>(s.owner)].size;
        // Set buffers must match the record size exactly.
        auto sized = [&](size_t want) { return rq.len1 == want; };
        switch (rq.code) {
            case db::kReqSetFindFirst:
                return SetRead(set, Seek::kFirst, nullptr);
            case db::kReqSetFindLast:
                return SetRead(set, Seek::kLast, nullptr);
            case db::kReqSetFindNext:
                return SetRead(set, Seek::kNext, nullptr);
            case db::kReqSetFindPrev:
                return SetRead(set, Seek::kPrev, nullptr);
            case db::kReqSetGetFirst:
            case db::kReqSetGetLast:
            case db::kReqSetGetNext:
            case db::kReqSetGetPrev: {
                if (!sized(memberSize)) return Status(db::kStatusBadSize, static_cast<int>(memberSize));
                // Relies on the four Get codes being consecutive, in the order First, Last, Next,
                // Prev.
                static constexpr Seek kHow[] = {Seek::kFirst, Seek::kLast, Seek::kNext, Seek::kPrev};
                return SetRead(set, kHow[rq.code - db::kReqSetGetFirst], rq.buf1);
            }
            case db::kReqSetGetOwner:
                if (!sized(ownerSize)) return Status(db::kStatusBadSize, static_cast<int>(ownerSize));
                return SetOwner(set, rq.buf1);
            case db::kReqSetAdd:
                return SetAdd(set);
            default:
                // Any other code in the range is treated as SetDelete.
                return SetDelete(set);
        }
    }

    // Record requests: name1 is the type.
    int type = schema.FindRecord(rq.name1);
    if (type < 0) return Status(db::kStatusUnknownType);
    const RecordDef& rec = schema.records[static_cast<size_t>(type)];
    auto badRecordSize = [&]() -> bool { return rq.len1 != rec.size; };
    // Computed for every record request, whether or not it needs a buffer.
    const int32_t recordSizeError = Status(db::kStatusBadSize, rec.size);

    switch (rq.code) {
        case db::kReqRecordGetCurrency: {
            // Currency travels as a 4-byte record id.
            if (rq.len1 != 4) return Status(db::kStatusBadSize, 4);
            int64_t id = 0;
            std::string body;
            if (int32_t r = Current(type, &id, &body); r != 0) return r;
            // The id is truncated to 32 bits and written little-endian.
            PutU32(rq.buf1, static_cast<uint32_t>(id));
            return 0;
        }
        case db::kReqRecordUpdCurrency: {
            if (rq.len1 != 4) return Status(db::kStatusBadSize, 4);
            uint32_t id = static_cast<uint32_t>(FieldValue(rq.buf1, 4, FieldKind::kLong).number);
            // Id 0 clears the type's currency without consulting the store.
            if (id == 0) {
                SetCurrent(type, 0);
                return 0;
            }
            std::string body;
            bool found = false;
            if (int rc = host_.store_.Body(id, rec.name, &body, &found); rc != 0) return StorageError(rc);
            // An id the store does not find under this type's name gives NotFound and leaves
            // currency unchanged.
            if (!found) return Status(db::kStatusNotFound);
            SetCurrent(type, id);
            return 0;
        }
        case db::kReqRecordGetCurrent: {
            if (badRecordSize()) return recordSizeError;
            int64_t id = 0;
            std::string body;
            if (int32_t r = Current(type, &id, &body); r != 0) return r;
            // A stored body of the wrong size is never copied into the fixed-size buffer.
            if (body.size() != rec.size) return StorageError(SQLITE_CORRUPT);
            std::memcpy(rq.buf1, body.data(), body.size());
            return 0;
        }
        case db::kReqRecordAdd:
            if (badRecordSize()) return recordSizeError;
            return Add(type, rq.buf1);
        case db::kReqRecordUpdate:
            if (badRecordSize()) return recordSizeError;
            return Update(type, rq.buf1);
        case db::kReqRecordDelete:
            // Delete takes no buffer. It removes the current record of the type.
            return Delete(type);
        default:
            break;
    }

    // Key requests: name2 is the key.
    int key = schema.FindKey(type, rq.name2);
    if (key < 0) return Status(db::kStatusUnknownKey);
    const KeyDef& kd = rec.keys[static_cast<size_t>(key)];
    auto badKeySize = [&](size_t n) {
        // A long key needs exactly 4 bytes. A text key needs 1 to width bytes, so width 10 accepts
        // 1 to 10, read up to any zero byte.
        return kd.field.kind == FieldKind::kLong ? n != 4 : (n < 1 || n > kd.field.width);
    };
    const int32_t keySizeError = Status(db::kStatusBadSize, kd.field.width);
    switch (rq.code) {
        case db::kReqRecordFindFirst:
            return KeyWalk(type, key, Seek::kFirst, nullptr);
        case db::kReqRecordFindLast:
            return KeyWalk(type, key, Seek::kLast, nullptr);
        case db::kReqRecordFindNext:
            return KeyWalk(type, key, Seek::kNext, nullptr);
        case db::kReqRecordFindPrev:
            return KeyWalk(type, key, Seek::kPrev, nullptr);
        case db::kReqRecordFindByKey:
            if (badKeySize(rq.len1)) return keySizeError;
            // The key value is in buf1, and no record is copied.
            return KeyFind(type, key, rq.buf1, rq.len1, nullptr);
        case db::kReqRecordGetFirst:
        case db::kReqRecordGetLast:
        case db::kReqRecordGetNext:
        case db::kReqRecordGetPrev: {
            if (badRecordSize()) return recordSizeError;
            // Same consecutive-code rule as the set Get codes.
            static constexpr Seek kHow[] = {Seek::kFirst, Seek::kLast, Seek::kNext, Seek::kPrev};
            return KeyWalk(type, key, kHow[rq.code - db::kReqRecordGetFirst], rq.buf1);
        }
        case db::kReqRecordGetByKey:
            if (badRecordSize()) return recordSizeError;
            if (badKeySize(rq.len2)) return keySizeError;
            // Buffer 1 receives the record; buffer 2 holds the key value.
            return KeyFind(type, key, rq.buf2, rq.len2, rq.buf1);
        default:
            // Codes not handled by any stage end here.
            return Status(db::kStatusBadRequest, 3);
    }
}

void Session::SetCurrent(int type, int64_t id) {
    auto t = static_cast<size_t>(type);
    // Setting the same id keeps set positions. A new id resets the position of each set the type
    // owns, since positions belong to one owner.
    if (current_[t] == id) return;
    current_[t] = id;
    const auto& sets = host_.schema_.sets;
    for (size_t i = 0; i < sets.size(); ++i)
        if (sets[i].owner == type) pos_[i] = Position{};
}

// The current record of the type, if it still exists (another session may
// have deleted it).
int32_t Session::Current(int type, int64_t* id, std::string* body) {
    auto t = static_cast<size_t>(type);
    *id = current_[t];
    // Nothing current. An id left after another session's delete gives the same status below.
    if (*id == 0) return Status(db::kStatusNoCurrent);
    const Copy& copy = copies_[t];
    // The cached copy is used only while the store's generation equals the one recorded when the
    // copy was made.
    if (copy.id == *id && copy.generation == host_.store_.Generation()) {
        *body = copy.body;
        return 0;
    }
    bool found = false;
    const RecordDef& rec = host_.schema_.records[t];
    if (int rc = host_.store_.Body(*id, rec.name, body, &found); rc != 0) return StorageError(rc);
    // current_ keeps the id even though the record is gone.
    if (!found) return Status(db::kStatusNoCurrent);
    if (body->size() != rec.size) return StorageError(SQLITE_CORRUPT);
    Remember(type, *id, *body);
    return 0;
}

void Session::Remember(int type, int64_t id, const std::string& body) {
    Copy& copy = copies_[static_cast<size_t>(type)];
    copy.id = id;
    // Records the generation so Current can tell when the copy may be stale.
    copy.generation = host_.store_.Generation();
    copy.body = body;
}

int32_t Session::KeyWalk(int type, int key, Seek how, uint8_t* buf) {
    Store& st = host_.store_;
    const RecordDef& rec = host_.schema_.records[static_cast<size_t>(type)];
    const KeyDef& kd = rec.keys[static_cast<size_t>(key)];
    int64_t id = 0;
    std::string body;
    int rc = 0;
    if (how == Seek::kNext || how == Seek::kPrev) {
        auto t = static_cast<size_t>(type);
        // Resumes the open walk only when the last key read was of this type, its record is still
        // current and the store reports the walk still valid for this key and direction.
        if (walkType_ == type && walkLast_ != 0 && current_[t] == walkLast_ &&
            st.WalkLive(walk_, kd.number, how)) {
            // The walk that read the current record is still open.
            rc = st.WalkStep(walk_, &id, &body);
        } else {
            int64_t fromId = 0;
            std::string cur;
            // Otherwise the walk restarts from the current record's key value and id.
            if (int32_t r = Current(type, &fromId, &cur); r != 0) return r;
            rc =
                st.WalkStart(walk_, kd.number, kd.unique, how, FieldValue(cur, kd.field), fromId, &id, &body);
        }
    } else {
        // First and Last start from an empty value and no record.
        rc = st.WalkStart(walk_, kd.number, kd.unique, how, OrderValue{}, 0, &id, &body);
    }
    if (rc != 0) return StorageError(rc);
    // Id 0 means nothing was found. That is NotFound for First or Last, and EndOfKey for Next or
    // Prev.
    if (id == 0)
        return Status(how == Seek::kFirst || how == Seek::kLast ? db::kStatusNotFound : db::kStatusEndOfKey);
    if (body.size() != rec.size) return StorageError(SQLITE_CORRUPT);
    if (buf != nullptr) std::memcpy(buf, body.data(), body.size());
    SetCurrent(type, id);
    Remember(type, id, body);
    walkType_ = type;
    // Lets the next Next or Prev on this type resume the walk.
    walkLast_ = id;
    return 0;
}

int32_t Session::KeyFind(int type, int key, const uint8_t* keyval, size_t keylen, uint8_t* buf) {
    const RecordDef& rec = host_.schema_.records[static_cast<size_t>(type)];
    const KeyDef& kd = rec.keys[static_cast<size_t>(key)];
    OrderValue v = FieldValue(keyval, keylen, kd.field.kind);
    int64_t id = 0;
    std::string body;
    // Unique keys seek kOnly, other keys kEqual.
    Seek how = kd.unique ? Seek::kOnly : Seek::kEqual;
    if (int rc = host_.store_.KeySeek(KeyId(rec, kd), kd.unique, how, v, 0, &id, &body); rc != 0)
        return StorageError(rc);
    // KeyFind leaves walkLast_ alone, so a following Next restarts from the found record through
    // WalkStart.
    if (id == 0) return Status(db::kStatusNotFound);
    if (body.size() != rec.size) return StorageError(SQLITE_CORRUPT);
    if (buf != nullptr) std::memcpy(buf, body.data(), body.size());
    SetCurrent(type, id);
    Remember(type, id, body);
    return 0;
}

int32_t Session::Add(int type, const uint8_t* buf) {
    Store& st = host_.store_;
    const RecordDef& rec = host_.schema_.records[static_cast<size_t>(type)];
    // Exactly rec.size bytes are taken; Dispatch has checked the buffer length.
    std::string body(reinterpret_cast<const char*>(buf), rec.size);
    Transaction tx(st);
    if (int rc = tx.Begin(); rc != 0) return StorageError(rc);
    for (const KeyDef& k : rec.keys) {
        // Id 0 is passed, so any existing entry with the value counts as taken.
        if (!k.unique) continue;
        bool taken = false;
        if (int rc = st.KeyTaken(KeyId(rec, k), true, FieldValue(body, k.field), 0, &taken); rc != 0)
            return StorageError(rc);
        if (taken) return Status(db::kStatusDuplicate);
    }
    int64_t id = 0;
    if (int rc = st.Insert(rec.name, body, &id); rc != 0) return StorageError(rc);
    // Key entries are written after Insert because they need the new record's id.
    for (const KeyDef& k : rec.keys)
        if (int rc = st.PutKey(KeyId(rec, k), k.unique, FieldValue(body, k.field), id, body); rc != 0)
            return StorageError(rc);
    if (int rc = tx.Commit(); rc != 0) return StorageError(rc);
    // Currency changes only after the commit, so a failed Add leaves it as it was.
    SetCurrent(type, id);
    Remember(type, id, body);
    return 0;
}

int32_t Session::Update(int type, const uint8_t* buf) {
    Store& st = host_.store_;
    const Schema& schema = host_.schema_;
    const RecordDef& rec = schema.records[static_cast<size_t>(type)];
    int64_t id = 0;
    std::string old;
    // Updates the current record of the type, or fails with NoCurrent.
    if (int32_t r = Current(type, &id, &old); r != 0) return r;
    std::string body(reinterpret_cast<const char*>(buf), rec.size);
    Transaction tx(st);
    if (int rc = tx.Begin(); rc != 0) return StorageError(rc);
    for (const KeyDef& k : rec.keys) {
        if (!k.unique) continue;
        bool taken = false;
        // Passes the record's own id, where Add passes 0.
        if (int rc = st.KeyTaken(KeyId(rec, k), true, FieldValue(body, k.field), id, &taken); rc != 0)
            return StorageError(rc);
        if (taken) return Status(db::kStatusDuplicate);
    }
    if (int rc = st.Replace(id, body); rc != 0) return StorageError(rc);
    for (const KeyDef& k : rec.keys) {
        OrderValue was = FieldValue(old, k.field), now = FieldValue(body, k.field);
        // Unchanged keys keep their entries.
        if (was == now) {
            // A unique key's entry keeps a copy of the body.
            if (k.unique)
                if (int rc = st.KeyBody(KeyId(rec, k), now, id, body); rc != 0) return StorageError(rc);
            continue;
        }
        // A changed key value drops the old entry before the new one is put.
        if (int rc = st.DropKey(KeyId(rec, k), k.unique, was, id); rc != 0) return StorageError(rc);
        if (int rc = st.PutKey(KeyId(rec, k), k.unique, now, id, body); rc != 0) return StorageError(rc);
    }
    // A connected member whose order field changed moves to its new place.
    for (const SetDef& s : schema.sets) {
        if (s.member != type || !s.byField) continue;
        OrderValue now = SetOrder(s, body);
        // Set places move only when the order value changed.
        if (now == SetOrder(s, old)) continue;
        if (int rc = st.Reorder(s.number, id, now); rc != 0) return StorageError(rc);
    }
    // Currency and the cached copy are left alone; Current refetches once the generation moves.
    if (int rc = tx.Commit(); rc != 0) return StorageError(rc);
    return 0;
}

int32_t Session::Delete(int type) {
    Store& st = host_.store_;
    const Schema& schema = host_.schema_;
    int64_t id = 0;
    std::string body;
    if (int32_t r = Current(type, &id, &body); r != 0) return r;
    Transaction tx(st);
    if (int rc = tx.Begin(); rc != 0) return StorageError(rc);
    // The record, then the members still connected to it, and theirs in turn.
    std::vector<std::pair<int64_t, int>> work{{id, type}};
    // A record reachable twice, through two sets or a cycle, is queued and deleted only once.
    std::unordered_set<int64_t> seen{id};
    // Indexes instead of iterators, because emplace_back can move the vector's storage while it is
    // walked. Deleting owner A with members B1 and B2 gives work A, B1, B2, then the members of B1
    // and B2.
    for (size_t i = 0; i < work.size(); ++i) {
        auto [rid, rtype] = work[i];
        for (const SetDef& s : schema.sets) {
            if (s.owner != rtype) continue;
            std::vector<int64_t> members;
            if (int rc = st.Members(s.number, rid, &members); rc != 0) return StorageError(rc);
            for (int64_t m : members)
                if (seen.insert(m).second) work.emplace_back(m, s.member);
        }
    }
    // Each record's key entries are dropped before the record is erased. The starting record's
    // body is already at hand; the others are read from the store.
    for (auto [rid, rtype] : work) {
        const RecordDef& rec = schema.records[static_cast<size_t>(rtype)];
        if (!rec.keys.empty()) {
            std::string rbody;
            bool found = rid == id;
            if (found)
                rbody = body;
            else if (int rc = st.Body(rid, rec.name, &rbody, &found); rc != 0)
                return StorageError(rc);
            // A queued member that cannot be read, or has the wrong size, counts as corruption and
            // rolls back the whole delete.
            if (!found || rbody.size() != rec.size) return StorageError(SQLITE_CORRUPT);
            for (const KeyDef& k : rec.keys)
                if (int rc = st.DropKey(KeyId(rec, k), k.unique, FieldValue(rbody, k.field), rid); rc != 0)
                    return StorageError(rc);
        }
        if (int rc = st.Erase(rid); rc != 0) return StorageError(rc);
    }
    if (int rc = tx.Commit(); rc != 0) return StorageError(rc);
    // Currency is cleared after the commit, for each deleted record that was current for its type.
    for (auto [rid, rtype] : work)
        if (current_[static_cast<size_t>(rtype)] == rid) SetCurrent(rtype, 0);
    return 0;
}

int32_t Session::SetRead(int set, Seek how, uint8_t* buf) {
    const Schema& schema = host_.schema_;
    const SetDef& s = schema.sets[static_cast<size_t>(set)];
    const RecordDef& memberRec = schema.records[static_cast<size_t>(s.member)];
    int64_t owner = 0;
    std::string ownerBody;
    // Set reads need a current owner.
    if (int32_t r = Current(s.owner, &owner, &ownerBody); r != 0) return r;
    Position& p = pos_[static_cast<size_t>(set)];
    OrderValue fromOrd;
    int64_t fromSeq = 0;
    if (how == Seek::kNext || how == Seek::kPrev) {
        // Next and Prev need a position under this same owner.
        if (p.state == Position::kNone || p.owner != owner) return Status(db::kStatusEndOfSet);
        fromOrd = p.ord;
        fromSeq = p.seq;
        // A Gap position, left by SetDelete, uses its saved order and sequence as they are.
        if (p.state == Position::kOn) {
            // The member may have moved since (its order field changed).
            int64_t seq = 0, of = 0;
            OrderValue ord;
            if (int rc = host_.store_.Membership(s.number, p.member, &seq, &of, &ord); rc != 0)
                return StorageError(rc);
            // If the member was disconnected or moved to another owner, the saved place is used
            // instead.
            if (seq != 0 && of == owner) {
                fromOrd = ord;
                fromSeq = seq;
            }
        }
    }
    int64_t member = 0, seq = 0;
    OrderValue ord;
    std::string body;
    if (int rc = host_.store_.SetSeek(s.number, owner, how, fromOrd, fromSeq, &member, &ord, &seq, &body);
        rc != 0)
        return StorageError(rc);
    if (member == 0)
        return Status(how == Seek::kFirst || how == Seek::kLast ? db::kStatusNotFound : db::kStatusEndOfSet);
    if (body.size() != memberRec.size) return StorageError(SQLITE_CORRUPT);
    if (buf != nullptr) std::memcpy(buf, body.data(), body.size());
    SetCurrent(s.member, member);
    Remember(s.member, member, body);
    // The position now rests on the member just read.
    p = Position{Position::kOn, owner, member, std::move(ord), seq};
    return 0;
}

int32_t Session::SetOwner(int set, uint8_t* buf) {
    const Schema& schema = host_.schema_;
    const SetDef& s = schema.sets[static_cast<size_t>(set)];
    const RecordDef& ownerRec = schema.records[static_cast<size_t>(s.owner)];
    int64_t member = 0;
    std::string memberBody;
    // Starts from the current member and finds its owner in this set.
    if (int32_t r = Current(s.member, &member, &memberBody); r != 0) return r;
    int64_t seq = 0, owner = 0;
    OrderValue ord;
    if (int rc = host_.store_.Membership(s.number, member, &seq, &owner, &ord); rc != 0)
        return StorageError(rc);
    if (seq == 0) return Status(db::kStatusNotConnected);
    std::string body;
    bool found = false;
    if (int rc = host_.store_.Body(owner, ownerRec.name, &body, &found); rc != 0) return StorageError(rc);
    if (!found || body.size() != ownerRec.size) return StorageError(SQLITE_CORRUPT);
    std::memcpy(buf, body.data(), body.size());
    // SetCurrent may reset this set's position, so the position is written after it.
    SetCurrent(s.owner, owner);
    pos_[static_cast<size_t>(set)] = Position{Position::kOn, owner, member, std::move(ord), seq};
    return 0;
}

int32_t Session::SetAdd(int set) {
    Store& st = host_.store_;
    const SetDef& s = host_.schema_.sets[static_cast<size_t>(set)];
    int64_t owner = 0, member = 0;
    std::string ownerBody, body;
    if (int32_t r = Current(s.owner, &owner, &ownerBody); r != 0) return r;
    if (int32_t r = Current(s.member, &member, &body); r != 0) return r;
    Transaction tx(st);
    if (int rc = tx.Begin(); rc != 0) return StorageError(rc);
    int64_t seq = 0, of = 0;
    OrderValue was;
    // Membership is read inside the transaction, so the check and the Connect happen together.
    if (int rc = st.Membership(s.number, member, &seq, &of, &was); rc != 0) return StorageError(rc);
    // A member belongs to a set under at most one owner.
    if (seq != 0) return Status(db::kStatusConnected);
    OrderValue ord = SetOrder(s, body);
    if (int rc = st.Connect(s.number, owner, member, ord, &seq); rc != 0) return StorageError(rc);
    if (int rc = tx.Commit(); rc != 0) return StorageError(rc);
    // Positions this set on the new member.
    pos_[static_cast<size_t>(set)] = Position{Position::kOn, owner, member, std::move(ord), seq};
    return 0;
}

int32_t Session::SetDelete(int set) {
    Store& st = host_.store_;
    const SetDef& s = host_.schema_.sets[static_cast<size_t>(set)];
    int64_t owner = 0;
    std::string ownerBody;
    if (int32_t r = Current(s.owner, &owner, &ownerBody); r != 0) return r;
    Position& p = pos_[static_cast<size_t>(set)];
    // Disconnects the member this set is positioned on, not the member type's current record.
    if (p.state != Position::kOn || p.owner != owner) return Status(db::kStatusNotConnected);
    int64_t seq = 0, of = 0;
    OrderValue ord;
    if (int rc = st.Membership(s.number, p.member, &seq, &of, &ord); rc != 0) return StorageError(rc);
    // The member was disconnected or moved by another session since it was read.
    if (seq == 0 || of != owner) return Status(db::kStatusNotConnected);
    Transaction tx(st);
    if (int rc = tx.Begin(); rc != 0) return StorageError(rc);
    if (int rc = st.Disconnect(seq); rc != 0) return StorageError(rc);
    if (int rc = tx.Commit(); rc != 0) return StorageError(rc);
    int64_t member = p.member;
    // The Gap keeps the member's order and sequence, so Next and Prev go on from its old place.
    p = Position{Position::kGap, owner, 0, std::move(ord), seq};
    SetCurrent(s.member, member);
    return 0;
}

int32_t Session::Lock(int code, const std::string& name, uint8_t* buf, size_t len) {
    // The status request needs a 1-byte buffer.
    if (code == db::kReqFileGetLockStatus && len != 1) return Status(db::kStatusBadSize, 1);
    if (!IsPlainName(name)) return Status(db::kStatusBadName);
    auto& locks = host_.locks_;
    auto it = locks.find(name);
    switch (code) {
        case db::kReqFileLock:
            // Locks are host-wide and held by a session. Locking again by the holder succeeds.
            if (it != locks.end() && it->second != this) return Status(db::kStatusLocked);
            locks[name] = this;
            return 0;
        case db::kReqFileUnlock:
            if (it == locks.end() || it->second != this) return Status(db::kStatusNotLocked);
            locks.erase(it);
            return 0;
        default:
            // 0 means unlocked, 1 locked by this session, 2 locked by another.
            buf[0] = it == locks.end() ? 0 : it->second == this ? 1 : 2;
            return 0;
    }
}

}  // namespace zumhost
