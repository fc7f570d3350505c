// Record layouts of the QUVRIX database.
//
// Each record type is a fixed-size byte image that travels whole between the
// program's buffer and the server. Fields follow one another with no padding;
// integers are little-endian, longs signed 32-bit, amounts IEEE 754 doubles at
// whatever offset they fall on. A text field of width W holds at most W - 1
// bytes and a zero byte. These sizes are part of the contract with zumhost.
#pragma once

#include <cstddef>
#include <cstdint>

namespace db {

// Type, key and set names exactly as the server knows them.
inline constexpr const char* kNameFile = "namefile";
inline constexpr const char* kAddress = "address";
inline constexpr const char* kDetail = "detail";
inline constexpr const char* kMessage = "message";
inline constexpr const char* kSetup = "setup";

inline constexpr const char* kKeyLastName = "szlName";
inline constexpr const char* kKeyNumber = "lNbr";
inline constexpr const char* kKeyNextNumber = "lNextNbr";

inline constexpr const char* kSchemaFile = "quvrix.dbd";

// Number of category flags per person or event; the flag strings hold one
// 'Y' or 'N' per category and a zero byte.
inline constexpr int kCategories = 20;

// The first person number a new database gives out.
inline constexpr int32_t kFirstPersonNumber = 1000;

#pragma pack(push, 1)

// A person. Key "lNbr" (unique) and key "szlName" (duplicates allowed).
struct NameFile {
    int32_t lNbr;
    char szlName[21];
    char szfName[21];
    char szInitial[4];
    char szPrefix[5];
    char szSuffix[21];
    char szChecks[21];
    char reserved1[34];
    double dAmount;
    char reserved2[21];
};

// One address block of a person; a person owns one or two.
struct Address {
    char szCompanyName[41];
    char szStreet1[41];
    char szStreet2[41];
    char szCity[21];
    char szState[3];
    char szZip[11];
    char szHomePhone[21];
    char szBusPhone[21];
    char szFaxPhone[21];
    char reserved[63];
};

// An event of a person. `szDate` is YYMMDD and orders the person's events.
struct Detail {
    char szDate[7];
    char szDesc[61];
    char szYear[3];
    char szMonth[3];
    char szDay[3];
    char szMeridiem[3];
    char szHour[3];
    char szMinute[3];
    char szChecks[21];
    char reserved1[21];
    double dAmount;
    char reserved2[34];
};

// One comment chunk: up to 256 bytes of text, zero-padded, and a zero byte
// that is always present. 261 bytes travel to and from the server.
struct Message {
    int32_t lSeq;
    char szText[257];
};

// The counter record, one per database.
struct Setup {
    int32_t lNextNbr;
};

#pragma pack(pop)

static_assert(sizeof(NameFile) == 160);
static_assert(offsetof(NameFile, lNbr) == 0);
static_assert(offsetof(NameFile, szlName) == 4);
static_assert(offsetof(NameFile, szfName) == 25);
static_assert(offsetof(NameFile, szInitial) == 46);
static_assert(offsetof(NameFile, szPrefix) == 50);
static_assert(offsetof(NameFile, szSuffix) == 55);
static_assert(offsetof(NameFile, szChecks) == 76);
static_assert(offsetof(NameFile, reserved1) == 97);
static_assert(offsetof(NameFile, dAmount) == 131);
static_assert(offsetof(NameFile, reserved2) == 139);

static_assert(sizeof(Address) == 284);
static_assert(offsetof(Address, szCompanyName) == 0);
static_assert(offsetof(Address, szStreet1) == 41);
static_assert(offsetof(Address, szStreet2) == 82);
static_assert(offsetof(Address, szCity) == 123);
static_assert(offsetof(Address, szState) == 144);
static_assert(offsetof(Address, szZip) == 147);
static_assert(offsetof(Address, szHomePhone) == 158);
static_assert(offsetof(Address, szBusPhone) == 179);
static_assert(offsetof(Address, szFaxPhone) == 200);
static_assert(offsetof(Address, reserved) == 221);

static_assert(sizeof(Detail) == 170);
static_assert(offsetof(Detail, szDate) == 0);
static_assert(offsetof(Detail, szDesc) == 7);
static_assert(offsetof(Detail, szYear) == 68);
static_assert(offsetof(Detail, szMonth) == 71);
static_assert(offsetof(Detail, szDay) == 74);
static_assert(offsetof(Detail, szMeridiem) == 77);
static_assert(offsetof(Detail, szHour) == 80);
static_assert(offsetof(Detail, szMinute) == 83);
static_assert(offsetof(Detail, szChecks) == 86);
static_assert(offsetof(Detail, reserved1) == 107);
static_assert(offsetof(Detail, dAmount) == 128);
static_assert(offsetof(Detail, reserved2) == 136);

static_assert(sizeof(Message) == 261);
static_assert(offsetof(Message, lSeq) == 0);
static_assert(offsetof(Message, szText) == 4);

static_assert(sizeof(Setup) == 4);
static_assert(offsetof(Setup, lNextNbr) == 0);

// Sizes that travel with each request, by type.
inline constexpr int16_t kNameFileSize = sizeof(NameFile);
inline constexpr int16_t kAddressSize = sizeof(Address);
inline constexpr int16_t kDetailSize = sizeof(Detail);
inline constexpr int16_t kMessageSize = sizeof(Message);
inline constexpr int16_t kSetupSize = sizeof(Setup);

// The program's comment buffer is one byte longer than what travels, so a
// full 256-byte chunk can be handled as text with room to spare.
inline constexpr int kMessageBufferSize = 262;

}  // namespace db
