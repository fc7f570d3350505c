/*
 * Turns schema text into a Schema, one declaration per line: each line is cut at '#', split into
 * blank-separated tokens and checked against the record, key and set forms. On the first bad line
 * it reports that line's number. LoadSchema reads a file of at most 1 MiB before parsing it.
 * Layout renders the parsed result as canonical text, so a stored database can tell whether its
 * key entries still match.
 */
#include "zumhost/schema.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "db/requests.h"
#include "db/wire.h"

namespace zumhost {

namespace {

constexpr size_t kMaxName = 31;
// 1 MiB; a larger file fails as unreadable (extended code 0) instead of being parsed.
constexpr size_t kMaxSchemaBytes = 1 << 20;

bool IsName(std::string_view s) {
    if (s.empty() || s.size() > kMaxName) return false;
    for (char c : s) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return true;
}

// Decimal digits only, no sign; at most 5 digits so the value fits easily.
bool ParseNumber(std::string_view s, uint32_t* out) {
    // Five digits keep v at most 99999, so neither this loop nor the o + w sum in ParseField can
    // overflow. Leading zeros pass: "00042" gives 42.
    if (s.empty() || s.size() > 5) return false;
    uint32_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<uint32_t>(c - '0');
    }
    *out = v;
    return true;
}

// Runs of space, tab or CR separate tokens, so CRLF files parse, and empty tokens are dropped: "
// key\tk \r" gives ["key", "k"].
std::vector<std::string_view> Split(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// Reads OFFSET WIDTH text|long for a field inside a record of recSize bytes.
bool ParseField(std::string_view off, std::string_view width, std::string_view kind, uint16_t recSize,
                FieldDef* f) {
    uint32_t o = 0, w = 0;
    if (!ParseNumber(off, &o) || !ParseNumber(width, &w) || w == 0) return false;
    // A field may end exactly at the record's end: offset 6, width 4 fits a record of size 10,
    // while offset 7 does not.
    if (o + w > recSize) return false;
    if (kind == "text") {
        f->kind = FieldKind::kText;
    } else if (kind == "long") {
        if (w != 4) return false;
        f->kind = FieldKind::kLong;
    } else {
        return false;
    }
    f->offset = static_cast<uint16_t>(o);
    f->width = static_cast<uint16_t>(w);
    return true;
}

}  // namespace

int Schema::FindRecord(std::string_view name) const {
    for (size_t i = 0; i < records.size(); ++i)
        if (records[i].name == name) return static_cast<int>(i);
    return -1;
}

int Schema::FindKey(int type, std::string_view name) const {
    // type must be a valid index into records; it is not checked here.
    const auto& keys = records[static_cast<size_t>(type)].keys;
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i].name == name) return static_cast<int>(i);
    return -1;
}

int Schema::FindSet(std::string_view owner, std::string_view member) const {
    // Matching is by type names, so callers pass the names of the owner and member types, not
    // their indexes.
    for (size_t i = 0; i < sets.size(); ++i) {
        if (records[static_cast<size_t>(sets[i].owner)].name == owner &&
            records[static_cast<size_t>(sets[i].member)].name == member)
            return static_cast<int>(i);
    }
    return -1;
}

std::string Schema::Layout() const {
    // Built by appending only: g++ -O3 sees false overlaps in chains of +.
    // The first line names how the server stores key entries, so a file
    // written by another arrangement gets its entries built anew.
    std::string out = "storage 2\n";
    auto field = [&out](const FieldDef& f) {
        out.append(std::to_string(f.offset)).append(" ").append(std::to_string(f.width));
        out.append(f.kind == FieldKind::kLong ? " long" : " text");
    };
    // Records, keys and sets are written in declaration order, so reordering declarations changes
    // the layout. Key numbers and set field names are left out, so renaming an order field does
    // not.
    for (const RecordDef& r : records) {
        out.append("record ").append(r.name).append(" ").append(std::to_string(r.size)).append("\n");
        for (const KeyDef& k : r.keys) {
            out.append("key ").append(k.name).append(" ");
            field(k.field);
            out.append(k.unique ? " unique\n" : " duplicates\n");
        }
    }
    for (const SetDef& s : sets) {
        out.append("set ").append(s.id);
        if (s.byField) {
            out.append(" ");
            field(s.field);
            out.append("\n");
        } else {
            out.append(" connection\n");
        }
    }
    return out;
}

int32_t ParseSchema(std::string_view text, Schema* out) {
    *out = Schema{};
    int lineNo = 0;
    bool keyAllowed = false;  // the previous declaration was a record or a key
    int keyCount = 0;
    size_t pos = 0;
    // Captures lineNo by reference, so it reports whichever line is being parsed when it is
    // called.
    auto fail = [&] { return db::MakeResult(db::kStatusSchema, static_cast<int16_t>(lineNo)); };
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // When the last line has no newline, pos passes the end and the loop stops. A trailing
        // newline adds no extra line: "record a 4\n" ends with pos equal to the size.
        pos = end + 1;
        if (++lineNo > 32767) return db::MakeResult(db::kStatusSchema, 32767);
        if (line.find('\0') != std::string_view::npos) return fail();
        if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        auto t = Split(line);
        if (t.empty()) continue;

        if (t[0] == "record") {
            uint32_t size = 0;
            if (t.size() != 3 || !IsName(t[1]) || !ParseNumber(t[2], &size) || size == 0 ||
                size > db::kWireMaxPayload || out->FindRecord(t[1]) >= 0)
                return fail();
            out->records.push_back(RecordDef{std::string(t[1]), static_cast<uint16_t>(size), {}, lineNo});
            keyAllowed = true;
        } else if (t[0] == "key") {
            if (!keyAllowed || t.size() != 6 || !IsName(t[1])) return fail();
            int type = static_cast<int>(out->records.size()) - 1;
            RecordDef& rec = out->records.back();
            KeyDef key;
            key.name = std::string(t[1]);
            // Numbers run across all record types, so the second key of the schema gets 1 even
            // when it belongs to a different record.
            key.number = keyCount++;
            if (out->FindKey(type, key.name) >= 0) return fail();
            if (!ParseField(t[2], t[3], t[4], rec.size, &key.field)) return fail();
            if (t[5] == "unique")
                key.unique = true;
            else if (t[5] != "duplicates")
                return fail();
            rec.keys.push_back(std::move(key));
        } else if (t[0] == "set") {
            // A set line ends the run of keys; a key line after it fails even when a record
            // appears above.
            keyAllowed = false;
            // The size check comes before t[3] is read, so short set lines fail without indexing
            // past the tokens.
            if (t.size() < 5 || t[3] != "order") return fail();
            SetDef set;
            set.owner = out->FindRecord(t[1]);
            set.member = out->FindRecord(t[2]);
            if (set.owner < 0 || set.member < 0 || set.owner == set.member) return fail();
            if (out->FindSet(t[1], t[2]) >= 0) return fail();
            if (t[4] == "connection") {
                if (t.size() != 5) return fail();
            } else if (t[4] == "field") {
                if (t.size() != 9 || !IsName(t[5])) return fail();
                set.byField = true;
                set.fieldName = std::string(t[5]);
                // The order field must fit inside the member record, because set order is read
                // from member records.
                if (!ParseField(t[6], t[7], t[8], out->records[static_cast<size_t>(set.member)].size,
                                &set.field))
                    return fail();
            } else {
                return fail();
            }
            // For example "dept>emp" for owner dept and member emp; FindSet keeps such ids unique.
            set.id = std::string(t[1]) + ">" + std::string(t[2]);
            out->sets.push_back(std::move(set));
        } else {
            return fail();
        }
    }
    if (out->records.empty()) {
        ++lineNo;
        return fail();
    }
    return 0;
}

int32_t LoadSchema(const std::string& path, Schema* out) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return db::MakeResult(db::kStatusSchema, 0);
    std::string text;
    char buf[4096];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        // An interrupted read is retried; any other error or oversize file closes the descriptor
        // before returning.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || text.size() + static_cast<size_t>(n) > kMaxSchemaBytes) {
            close(fd);
            return db::MakeResult(db::kStatusSchema, 0);
        }
        if (n == 0) break;
        text.append(buf, static_cast<size_t>(n));
    }
    close(fd);
    return ParseSchema(text, out);
}

}  // namespace zumhost
