// Builds the Quick Start tutorial database from the text file shipped in
// resources/tutorial/ through the client library, as the program itself
// would store the records, and writes the tutorial's settings file.
//
//   mktutorial DATAFILE SCHEMA OUTDIR
//
// OUTDIR is made if needed; a database already in it is replaced. Exits 0
// on success, 1 with a message on stderr otherwise.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "db/records.h"
#include "db/requests.h"
#include "zumlink/zumlink.h"

namespace {

// An event record together with its comment text, which is stored as chunks connected to the
// event.
struct Event {
    db::Detail rec{};
    std::string comment;
};

// A person record with at most two addresses (checked while reading), its events, and its own
// comment.
struct Person {
    db::NameFile rec{};
    std::vector<db::Address> addresses;
    std::vector<Event> events;
    std::string comment;
};

// Every error ends the run at once with status 1. Files already written to OUTDIR are left as they
// are.
[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "mktutorial: %s\n", what.c_str());
    std::exit(1);
}

// getline gives no empty field after a final tab, so one is added: "a\tb\t" gives {"a","b",""}.
// Empty fields in the middle are kept: "a\t\tb" gives {"a","","b"}.
std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> out;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '\t')) out.push_back(field);
    if (!line.empty() && line.back() == '\t') out.emplace_back();
    return out;
}

// Copies text into a fixed field, refusing what does not fit: the data file
// is ours, so a field that is too long is a mistake to fix, not to cut.
template <size_t N>
void Put(char (&field)[N], const std::string& text, int lineNo) {
    // The terminator needs a byte of its own, so a char[6] field takes at most 5 characters.
    if (text.size() >= N) Fail("line " + std::to_string(lineNo) + ": \"" + text + "\" is too long");
    std::memcpy(field, text.c_str(), text.size() + 1);
}

// Only backslash followed by n is turned into CR LF, so "a\\nb" becomes "a\r\nb"; every other
// backslash is kept as it is.
std::string Unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += "\r\n";  // comment text keeps CR LF line breaks, as the edit control gives them
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

double Amount(const std::string& text, int lineNo) {
    char* end = nullptr;
    // The whole field must be a number: "12.5" passes, while "12x" and "" fail.
    double v = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0') Fail("line " + std::to_string(lineNo) + ": bad amount");
    return v;
}

void Need(const std::vector<std::string>& f, size_t n, int lineNo) {
    if (f.size() != n) {
        Fail("line " + std::to_string(lineNo) + ": expected " + std::to_string(n) + " fields, found " +
             std::to_string(f.size()));
    }
}

void Check(int32_t status, const char* what) {
    if (status != 0) {
        Fail(std::string(what) + " failed with status " + std::to_string(db::ResultStatus(status)) + "/" +
             std::to_string(db::ResultExtended(status)));
    }
}

// Stores a comment as up to four chunks of 256 bytes connected to the
// current owner of `ownerType`.
void StoreComment(HDB hdb, const char* ownerType, const std::string& text) {
    if (text.size() > 1024) Fail("a comment is longer than 1024 bytes");
    // Example: 600 bytes become chunks 1, 2 and 3 holding 256, 256 and 88 bytes, with lSeq
    // starting at 1. The n == 0 test makes even empty text give one chunk, although the callers
    // skip empty comments.
    for (size_t n = 0; n == 0 || n * 256 < text.size(); ++n) {
        db::Message chunk{};
        chunk.lSeq = static_cast<int32_t>(n + 1);
        std::string part = text.substr(n * 256, 256);
        std::memcpy(chunk.szText, part.data(), part.size());
        Check(XDbRecordAdd(hdb, db::kMessage, &chunk, db::kMessageSize), "adding a comment chunk");
        // Each chunk is connected to whatever owner of ownerType is current, so the caller must
        // have just added that owner.
        Check(DbSetAdd(hdb, ownerType, db::kMessage), "connecting a comment chunk");
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) Fail("usage: mktutorial DATAFILE SCHEMA OUTDIR");
    const std::string dataFile = argv[1], schema = argv[2];
    std::string outDir = argv[3];
    while (outDir.size() > 1 && outDir.back() == '/') outDir.pop_back();

    std::ifstream in(dataFile);
    if (!in) Fail("cannot read " + dataFile);

    std::vector<std::pair<std::string, std::string>> settings;
    std::vector<Person> people;
    std::string line;
    int lineNo = 0;
    bool commentForEvent = false;
    while (std::getline(in, line)) {
        ++lineNo;
        // Blank lines and lines starting with # are skipped, so f always has at least one field.
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f = SplitTabs(line);
        const std::string& kind = f[0];
        if (kind == "S") {
            Need(f, 3, lineNo);
            settings.emplace_back(f[1], f[2]);
        } else if (kind == "P") {
            Need(f, 8, lineNo);
            Person p;
            Put(p.rec.szPrefix, f[1], lineNo);
            Put(p.rec.szfName, f[2], lineNo);
            Put(p.rec.szInitial, f[3], lineNo);
            Put(p.rec.szlName, f[4], lineNo);
            Put(p.rec.szSuffix, f[5], lineNo);
            // The categories field must be exactly kCategories characters long.
            if (f[6].size() != db::kCategories) Fail("line " + std::to_string(lineNo) + ": categories");
            Put(p.rec.szChecks, f[6], lineNo);
            p.rec.dAmount = Amount(f[7], lineNo);
            people.push_back(std::move(p));
            // A C line after a P line belongs to the person; once an E line has been read, C lines
            // go to the last event.
            commentForEvent = false;
        } else if (kind == "A" || kind == "E" || kind == "C") {
            if (people.empty()) Fail("line " + std::to_string(lineNo) + ": no person before it");
            Person& p = people.back();
            if (kind == "A") {
                Need(f, 10, lineNo);
                if (p.addresses.size() == 2) Fail("line " + std::to_string(lineNo) + ": a third address");
                db::Address a{};
                Put(a.szCompanyName, f[1], lineNo);
                Put(a.szStreet1, f[2], lineNo);
                Put(a.szStreet2, f[3], lineNo);
                Put(a.szCity, f[4], lineNo);
                Put(a.szState, f[5], lineNo);
                Put(a.szZip, f[6], lineNo);
                Put(a.szHomePhone, f[7], lineNo);
                Put(a.szBusPhone, f[8], lineNo);
                Put(a.szFaxPhone, f[9], lineNo);
                p.addresses.push_back(a);
            } else if (kind == "E") {
                Need(f, 8, lineNo);
                // Only the lengths are checked, not that the characters are digits. The
                // six-character date is then split into year, month and day fields.
                if (f[1].size() != 6 || f[2].size() != 2 || f[3].size() != 2) {
                    Fail("line " + std::to_string(lineNo) + ": date YYMMDD and two-digit hour and minute");
                }
                Event e;
                Put(e.rec.szDate, f[1], lineNo);
                Put(e.rec.szYear, f[1].substr(0, 2), lineNo);
                Put(e.rec.szMonth, f[1].substr(2, 2), lineNo);
                Put(e.rec.szDay, f[1].substr(4, 2), lineNo);
                Put(e.rec.szHour, f[2], lineNo);
                Put(e.rec.szMinute, f[3], lineNo);
                Put(e.rec.szMeridiem, f[4], lineNo);
                Put(e.rec.szDesc, f[5], lineNo);
                if (f[6].size() != db::kCategories) Fail("line " + std::to_string(lineNo) + ": categories");
                Put(e.rec.szChecks, f[6], lineNo);
                e.rec.dAmount = Amount(f[7], lineNo);
                // The person's stored amount is his own amount plus all his events: a P amount of
                // 100 with events of 20 and 30 stores 150.
                p.rec.dAmount += e.rec.dAmount;
                p.events.push_back(std::move(e));
                commentForEvent = true;
            } else {
                Need(f, 2, lineNo);
                (commentForEvent ? p.events.back().comment : p.comment) = Unescape(f[1]);
            }
        } else {
            Fail("line " + std::to_string(lineNo) + ": unknown record kind \"" + kind + "\"");
        }
    }

    // An existing OUTDIR is accepted as it is.
    if (mkdir(outDir.c_str(), 0755) != 0 && errno != EEXIST) Fail("cannot make " + outDir);
    // The old database, its -wal file and the settings file are removed so the new database starts
    // empty. unlink errors, such as a missing file, are ignored.
    for (const char* stale : {"/quvr0000.dat", "/quvr0000.dat-wal", "/quv.ini"}) {
        unlink((outDir + stale).c_str());
    }
    {
        std::ifstream src(schema, std::ios::binary);
        std::ofstream dst(outDir + "/" + db::kSchemaFile, std::ios::binary | std::ios::trunc);
        if (!src || !dst) Fail("cannot copy the schema " + schema);
        dst << src.rdbuf();
    }
    {
        // The settings are written in file order under the [QUVrix] section.
        std::ofstream ini(outDir + "/quv.ini", std::ios::trunc);
        ini << "[QUVrix]\n";
        for (const auto& [key, value] : settings) ini << key << '=' << value << '\n';
        if (!ini) Fail("cannot write quv.ini");
    }

    HDB hdb = 0;
    const std::string dir = outDir + "/";
    Check(DbOpen(nullptr, dir.c_str(), db::kSchemaFile, &hdb), "opening the database");
    // Example: with 3 people numbered from N, they get N, N+1 and N+2, and the setup record holds
    // N+3 as the next number.
    db::Setup setup{db::kFirstPersonNumber + static_cast<int32_t>(people.size())};
    Check(XDbRecordAdd(hdb, db::kSetup, &setup, db::kSetupSize), "adding the setup record");

    int32_t number = db::kFirstPersonNumber;
    for (Person& p : people) {
        p.rec.lNbr = number++;
        // Adding the person makes him the current owner, so the following DbSetAdd calls connect
        // his addresses, comment chunks and events to him.
        Check(XDbRecordAdd(hdb, db::kNameFile, &p.rec, db::kNameFileSize), "adding a person");
        for (db::Address& a : p.addresses) {
            Check(XDbRecordAdd(hdb, db::kAddress, &a, db::kAddressSize), "adding an address");
            Check(DbSetAdd(hdb, db::kNameFile, db::kAddress), "connecting an address");
        }
        if (!p.comment.empty()) StoreComment(hdb, db::kNameFile, p.comment);
        for (Event& e : p.events) {
            Check(XDbRecordAdd(hdb, db::kDetail, &e.rec, db::kDetailSize), "adding an event");
            Check(DbSetAdd(hdb, db::kNameFile, db::kDetail), "connecting an event");
            // Each event's chunks are connected to that event, which was just added and is
            // current.
            if (!e.comment.empty()) StoreComment(hdb, db::kDetail, e.comment);
        }
    }
    // The database is flushed before it is closed, and either failure exits with status 1.
    Check(DbFlush(hdb), "flushing the database");
    Check(DbClose(hdb), "closing the database");
    return 0;
}
