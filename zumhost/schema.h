// The database schema: record types, their keys and the sets between them.
//
// Syntax of a schema file (one declaration per line, '#' starts a comment
// that runs to the end of the line, fields separated by blanks or tabs):
//
//   record NAME SIZE
//   key NAME OFFSET WIDTH text|long unique|duplicates
//   set OWNER MEMBER order field FIELD OFFSET WIDTH text|long
//   set OWNER MEMBER order connection
//
// A key belongs to the record line above it (only record and key lines may
// come between them). Names are case-sensitive identifiers of letters,
// digits and '_' of at most 31 characters, so any of them fits the request
// block. A record's SIZE is 1 to 32767; a key or order field lies inside its
// record; a long is 4 bytes wide. A set's owner and member are record types
// declared above it and differ from each other; a pair names one set only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zumhost {

enum class FieldKind : uint8_t { kText, kLong };

// A field that orders something: a key or the order field of a set.
struct FieldDef {
    uint16_t offset = 0;
    uint16_t width = 0;
    FieldKind kind = FieldKind::kText;
};

struct KeyDef {
    std::string name;
    FieldDef field;
    bool unique = false;
    int number = 0;  // position among all keys of the schema
};

struct RecordDef {
    std::string name;
    uint16_t size = 0;
    std::vector<KeyDef> keys;
    int line = 0;  // where the schema declares it
};

struct SetDef {
    int owner = 0;         // index into Schema::records
    int member = 0;        // index into Schema::records
    bool byField = false;  // false: connection order
    std::string fieldName;
    FieldDef field;
    std::string id;      // "owner>member", the set's name in storage
    int64_t number = 0;  // its number in storage, set when a database opens
};

struct Schema {
    std::vector<RecordDef> records;
    std::vector<SetDef> sets;

    // Index of the record type, or -1.
    int FindRecord(std::string_view name) const;
    // Index of the key within records[type].keys, or -1.
    int FindKey(int type, std::string_view name) const;
    // Index of the set with that owner and member type, or -1.
    int FindSet(std::string_view owner, std::string_view member) const;
    // A text naming everything stored data depends on: record sizes, keys
    // and set orders. Equal layouts need no rebuild of key entries.
    std::string Layout() const;
};

// Parses schema text. Returns 0, or MakeResult(kStatusSchema, line) naming
// the first wrong line (1-based; the line after the last one when the text
// declares no record type). On failure *out is left unspecified.
int32_t ParseSchema(std::string_view text, Schema* out);

// Reads and parses the schema file at path. A file that cannot be read
// gives kStatusSchema with extended code 0.
int32_t LoadSchema(const std::string& path, Schema* out);

}  // namespace zumhost
