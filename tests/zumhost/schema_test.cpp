/*
 * Checks ParseSchema and LoadSchema against the compiled record structs. The master schema must
 * parse and give record sizes and key and set layouts equal to what db/records.h declares, so the
 * file and the structs cannot drift apart. Comments, blank lines, tabs and CRLF endings are
 * accepted. Each malformed text must fail with the schema status, carrying the 1-based number of
 * the failing line as the extended code. A file that cannot be read carries extended code 0, since
 * no line is at fault.
 */
#include "zumhost/schema.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "db/records.h"
#include "db/requests.h"

namespace {

using zumhost::FieldKind;
using zumhost::ParseSchema;
using zumhost::Schema;

// Sizes, the last-name key's offset and width, and the date width of the set are compared with
// sizeof and offsetof of the structs, so a layout change on either side fails here.
TEST(Schema, MasterSchemaDeclaresTheRecordLayouts) {
    std::ifstream in(QUVRIX_SCHEMA_PATH);
    std::stringstream ss;
    ss << in.rdbuf();
    Schema s;
    ASSERT_EQ(ParseSchema(ss.str(), &s), 0);
    const struct {
        const char* name;
        int size;
    } types[] = {{db::kNameFile, db::kNameFileSize},
                 {db::kAddress, db::kAddressSize},
                 {db::kDetail, db::kDetailSize},
                 {db::kMessage, db::kMessageSize},
                 {db::kSetup, db::kSetupSize}};
    for (auto t : types) {
        int i = s.FindRecord(t.name);
        ASSERT_GE(i, 0) << t.name;
        EXPECT_EQ(s.records[static_cast<size_t>(i)].size, t.size) << t.name;
    }
    int nf = s.FindRecord(db::kNameFile);
    int k = s.FindKey(nf, db::kKeyLastName);
    ASSERT_GE(k, 0);
    const auto& last = s.records[static_cast<size_t>(nf)].keys[static_cast<size_t>(k)];
    EXPECT_EQ(last.field.offset, offsetof(db::NameFile, szlName));
    EXPECT_EQ(last.field.width, sizeof(db::NameFile::szlName));
    // The last-name key must allow duplicates, since several people can share a last name.
    EXPECT_FALSE(last.unique);
    int set = s.FindSet(db::kNameFile, db::kDetail);
    ASSERT_GE(set, 0);
    EXPECT_TRUE(s.sets[static_cast<size_t>(set)].byField);
    EXPECT_EQ(s.sets[static_cast<size_t>(set)].field.width, sizeof(db::Detail::szDate));
    EXPECT_GE(s.FindSet(db::kDetail, db::kMessage), 0);
    // Sets are directed: Detail owns Message, but no set has Message as owner and Detail as
    // member.
    EXPECT_LT(s.FindSet(db::kMessage, db::kDetail), 0);
}

TEST(Schema, CommentsBlankLinesAndTabsAreAccepted) {
    Schema s;
    // The indented key belongs to record a because it follows that record line; "# trailing" ends
    // the line's content, and "\r\n" is taken like "\n".
    ASSERT_EQ(ParseSchema("# head\n\trecord a 8 # trailing\r\n  key k 4 4 long duplicates\n\n"
                          "record b 3\nset a b order field f 0 3 text\n",
                          &s),
              0);
    EXPECT_EQ(s.records[0].keys[0].field.kind, FieldKind::kLong);
    EXPECT_EQ(s.sets[0].field.offset, 0);
}

TEST(Schema, WrongLinesAreNamed) {
    const struct {
        const char* text;
        int line;
    } cases[] = {
        {"", 1},
        {"# only a comment\n", 2},
        {"recrd a 4\n", 1},
        {"record a\n", 1},
        {"record a 0\n", 1},
        {"record a 32768\n", 1},
        {"record a -4\n", 1},
        {"record a 4x\n", 1},
        {"record a 4 extra\n", 1},
        {"record a-b 4\n", 1},
        {"record abcdefghijklmnopqrstuvwxyz123456 4\n", 1},
        {"record a 4\nrecord a 8\n", 2},
        {"key k 0 4 long unique\nrecord a 4\n", 1},
        {"record a 4\n  key k 0 4 long\n", 2},
        {"record a 4\n  key k 0 4 long maybe\n", 2},
        {"record a 4\n  key k 0 3 long unique\n", 2},
        {"record a 4\n  key k 1 4 text unique\n", 2},
        {"record a 4\n  key k 0 0 text unique\n", 2},
        {"record a 4\n  key k 0 4 blob unique\n", 2},
        {"record a 4\n  key k 0 4 long unique\n  key k 0 2 text duplicates\n", 3},
        {"record a 4\nrecord b 4\nset a b order connection\n  key k 0 4 long unique\n", 4},
        {"record a 4\nset a b order connection\n", 2},
        {"record a 4\nset a a order connection\n", 2},
        {"record a 4\nrecord b 4\nset a b order connection\nset a b order connection\n", 4},
        {"record a 4\nrecord b 4\nset a b order\n", 3},
        {"record a 4\nrecord b 4\nset a b order connection extra\n", 3},
        {"record a 4\nrecord b 4\nset a b order field f 2 4 text\n", 3},
        {"record a 4\nrecord b 4\nset a b order field f 0 4\n", 3},
        {"record a 4\nrecord b 4\nset a b sorted connection\n", 3},
    };
    for (const auto& c : cases) {
        Schema s;
        int32_t r = ParseSchema(c.text, &s);
        EXPECT_EQ(db::ResultStatus(r), db::kStatusSchema) << c.text;
        EXPECT_EQ(db::ResultExtended(r), c.line) << c.text;
    }
    // A zero byte inside a line names that line.
    Schema s;
    // The explicit length 23 keeps the embedded zero byte inside the string_view instead of ending
    // the text there.
    int32_t r = ParseSchema(std::string_view("record a 4\nrecord \0b 4\n", 23), &s);
    EXPECT_EQ(db::ResultExtended(r), 2);
}

// A missing path means no line was read, so the extended code is 0 rather than a line number.
TEST(Schema, UnreadableFileIsExtendedCodeZero) {
    Schema s;
    int32_t r = zumhost::LoadSchema("/nonexistent/quvrix.dbd", &s);
    EXPECT_EQ(db::ResultStatus(r), db::kStatusSchema);
    EXPECT_EQ(db::ResultExtended(r), 0);
}

}  // namespace
