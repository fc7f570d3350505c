// Profiles: the semantics of the Windows profile services on INI files.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "fixture.h"

namespace fs = std::filesystem;

namespace {

// Each test works on quv.ini in a fresh temporary directory; the QUV_WININI environment value is
// saved so TearDown can restore or unset it after tests that point win.ini elsewhere.
class ProfileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/quv_profile_XXXXXX";
        dir = mkdtemp(tmpl);
        file = dir + "/quv.ini";
        const char* old = std::getenv("QUV_WININI");
        // hadWinIni tells an unset variable from one set to the empty string, which savedWinIni
        // alone cannot.
        savedWinIni = old ? old : "";
        hadWinIni = old != nullptr;
    }
    void TearDown() override {
        if (hadWinIni)
            setenv("QUV_WININI", savedWinIni.c_str(), 1);
        else
            unsetenv("QUV_WININI");
        fs::remove_all(dir);
    }
    void Write(const std::string& content) { std::ofstream(file, std::ios::binary) << content; }
    std::string Read() {
        std::ifstream in(file, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // The buffer is filled with 0x7F first, so any byte the call does not write stays visible, and
    // the returned count must equal the length of the string up to its terminator.
    std::string Get(const char* section, const char* key, const char* def = "DEF", int size = 80) {
        std::string buf(static_cast<size_t>(size), '\x7F');
        int n = GetPrivateProfileString(section, key, def, buf.data(), size, file.c_str());
        EXPECT_EQ(static_cast<size_t>(n), std::strlen(buf.c_str()));
        return buf.c_str();
    }
    std::string dir, file, savedWinIni;
    bool hadWinIni = false;
};

TEST_F(ProfileTest, ReadsWithWindowsSemantics) {
    // The second section [quvrix] differs from [QUVrix] only in case; only the first is read, so
    // the second System value never appears.
    Write(
        "; settings\n[QUVrix]\nSystem = Acme Ltd  \nReopen=2\nx=12abc\ny=abc\nEmpty=\nNoEquals\n"
        "[quvrix]\nSystem=second section ignored\n[Other]\nKey=other\n");
    struct Case {
        const char* section;
        const char* key;
        const char* want;
    } cases[] = {
        {"QUVrix", "System", "Acme Ltd"},  // blanks around the value go
        {"QUVRIX", "system", "Acme Ltd"},  // sections and keys ignore case
        {"QUVrix", "Empty", ""},           // present but empty: not the default
        {"QUVrix", "Missing", "DEF"},      // missing key: the default
        {"Nowhere", "System", "DEF"},      // missing section: the default
        {"Other", "key", "other"},        {"QUVrix", "NoEquals", "DEF"},  // a line without '=' is no key
    };
    for (const auto& c : cases) EXPECT_EQ(Get(c.section, c.key), c.want) << c.section << "/" << c.key;
    EXPECT_EQ(GetPrivateProfileInt("QUVrix", "Reopen", 1, file.c_str()), 2u);
    // Only leading digits count: "12abc" gives 12, while "abc" and an empty value fall back to the
    // default.
    EXPECT_EQ(GetPrivateProfileInt("QUVrix", "x", 0, file.c_str()), 12u);  // leading digits
    EXPECT_EQ(GetPrivateProfileInt("QUVrix", "y", 5, file.c_str()), 5u);   // no digits: default
    EXPECT_EQ(GetPrivateProfileInt("QUVrix", "Empty", 7, file.c_str()), 7u);
    EXPECT_EQ(GetPrivateProfileInt("QUVrix", "none", 3, file.c_str()), 3u);
    // A null default reads as empty text; a missing file gives defaults.
    EXPECT_EQ(Get("QUVrix", "Missing", nullptr), "");
    // With a missing file, a null buffer and size 0, the call returns 0.
    EXPECT_EQ(GetPrivateProfileString("a", "b", "d", nullptr, 0, (dir + "/none.ini").c_str()), 0);
}

// With size N at most N - 1 bytes are copied, and a cut that would split the two-byte é drops it
// whole: size 5 fits "ab" and é, size 4 gives "ab" instead of a lone first byte.
TEST_F(ProfileTest, BufferTakesSizeLessOneBytesAndNeverCutsACharacter) {
    Write("[s]\nk=ab\xC3\xA9z\n");  // "abéz": 5 bytes
    struct Case {
        int size;
        const char* want;
    } cases[] = {
        {6, "ab\xC3\xA9z"}, {5, "ab\xC3\xA9"}, {4, "ab"}, {3, "ab"}, {2, "a"}, {1, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Get("s", "k", "", c.size), c.want) << c.size;
}

TEST_F(ProfileTest, WritesKeepOtherLinesAndDeleteByNull) {
    Write("; keep me\n[QUVrix]\nSystem=Old\n; note\nx=1\n\n[Other]\nA=1\n");
    // Section and key match without case, but the rewritten line takes the key as spelled in the
    // call, so System=Old becomes SYSTEM=New.
    ASSERT_TRUE(WritePrivateProfileString("quvrix", "SYSTEM", "New", file.c_str()));
    // A new key goes after the last line of its section, before the blank line that ends it;
    // deleting x afterwards leaves Added where x=1 was and the "; note" comment in place.
    ASSERT_TRUE(WritePrivateProfileString("QUVrix", "Added", "", file.c_str()));
    ASSERT_TRUE(WritePrivateProfileString("QUVrix", "x", nullptr, file.c_str()));
    // A section not yet in the file is appended at the end after a blank line.
    ASSERT_TRUE(WritePrivateProfileString("Fresh", "k", "v", file.c_str()));
    EXPECT_EQ(Read(), "; keep me\n[QUVrix]\nSYSTEM=New\n; note\nAdded=\n\n[Other]\nA=1\n\n[Fresh]\nk=v\n");
    EXPECT_EQ(Get("QUVrix", "Added"), "");
    // A null key removes the whole section.
    ASSERT_TRUE(WritePrivateProfileString("other", nullptr, nullptr, file.c_str()));
    EXPECT_EQ(Read(), "; keep me\n[QUVrix]\nSYSTEM=New\n; note\nAdded=\n\n[Fresh]\nk=v\n");
    // Removing what is not there changes nothing.
    ASSERT_TRUE(WritePrivateProfileString("QUVrix", "none", nullptr, file.c_str()));
    ASSERT_TRUE(WritePrivateProfileString("none", nullptr, nullptr, file.c_str()));
    EXPECT_EQ(Read(), "; keep me\n[QUVrix]\nSYSTEM=New\n; note\nAdded=\n\n[Fresh]\nk=v\n");
    // A line break in a value cannot start a new line.
    ASSERT_TRUE(WritePrivateProfileString("QUVrix", "Title", "A\n[windows]\ndevice=x", file.c_str()));
    EXPECT_EQ(Get("windows", "device"), "DEF");
    // No temporary files are left behind.
    int files = 0;
    // Counting regular files catches a temporary file any write left behind; only quv.ini may
    // remain.
    for (const auto& e : fs::directory_iterator(dir)) files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1);
}

TEST_F(ProfileTest, ListsKeysOfASection) {
    Write("[s]\na=1\nbb=2\n;c=3\n");
    char buf[16];
    // A null key lists the section's key names, each followed by a zero with one more zero after
    // the last; ";c=3" is a comment, not a key, and the count 5 covers "a\0bb\0" without the final
    // zero.
    int n = GetPrivateProfileString("s", nullptr, "", buf, sizeof buf, file.c_str());
    EXPECT_EQ(n, 5);
    EXPECT_EQ(std::string(buf, 6), std::string("a\0bb\0\0", 6));
}

// QUV_WININI names win.ini directly and its missing folders are made on the first write; without
// it the path is XDG_CONFIG_HOME plus "/quvrix/win.ini". XDG_CONFIG_HOME is restored at the end of
// the test, QUV_WININI by TearDown.
TEST_F(ProfileTest, WinIniFollowsTheEnvironmentAndIsCreatedWithItsFolder) {
    std::string path = dir + "/deep/er/win.ini";
    setenv("QUV_WININI", path.c_str(), 1);
    EXPECT_EQ(win::WinIniPath(), path);
    char buf[8];
    // Before win.ini exists the default "0" comes back, length 1.
    EXPECT_EQ(GetProfileString("QUV Gaxette", "Systems", "0", buf, sizeof buf), 1);
    EXPECT_EQ(GetProfileInt("QUV Gaxette", "Systems", 0), 0u);
    ASSERT_TRUE(WriteProfileString("QUV Gaxette", "Systems", "1"));
    EXPECT_EQ(GetProfileInt("quv gaxette", "systems", 0), 1u);
    EXPECT_TRUE(fs::exists(path));

    unsetenv("QUV_WININI");
    // An empty saved value is restored as unset.
    std::string xdg = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    EXPECT_EQ(win::WinIniPath(), dir + "/quvrix/win.ini");
    if (xdg.empty())
        unsetenv("XDG_CONFIG_HOME");
    else
        setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);
}

// An existing file's line endings are kept: the added key ends in \r\n, and reading strips the \r
// from values.
TEST_F(ProfileTest, KeepsCrLfFilesInCrLf) {
    Write("[s]\r\na=1\r\n");
    ASSERT_TRUE(WritePrivateProfileString("s", "b", "2", file.c_str()));
    EXPECT_EQ(Read(), "[s]\r\na=1\r\nb=2\r\n");
    EXPECT_EQ(Get("s", "a"), "1");
}

}  // namespace

namespace {

// Writing through a symbolic link updates the target and leaves the link a link.
TEST_F(ProfileTest, WritesThroughALinkAndNeverOverSettingsItCannotRead) {
    Write("[s]\na=1\n");
    std::string link = dir + "/link.ini";
    ASSERT_EQ(symlink(file.c_str(), link.c_str()), 0);
    ASSERT_TRUE(WritePrivateProfileString("s", "b", "2", link.c_str()));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Read(), "[s]\na=1\nb=2\n");
    // Skipped as root, since root reads the file whatever its mode.
    if (geteuid() != 0) {
        // Unreadable: the write fails and the file stays as it was.
        chmod(file.c_str(), 0200);
        // Mode 0200 lets the owner write but not read, so the existing settings cannot be read and
        // the write is refused while the file keeps its content.
        EXPECT_FALSE(WritePrivateProfileString("s", "c", "3", file.c_str()));
        chmod(file.c_str(), 0600);
        EXPECT_EQ(Read(), "[s]\na=1\nb=2\n");
    }
}

}  // namespace
