// Files, the current directory, modules and the string table.
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "fixture.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a fresh directory under /tmp and the working directory it started in; TearDown
// changes back to that directory before removing the temporary one, so a test that moved into it
// does not leave the process inside a deleted folder.
class KernelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/quv_kernel_XXXXXX";
        dir = mkdtemp(tmpl);
        char cwd[4096];
        old = getcwd(cwd, sizeof cwd);
    }
    void TearDown() override {
        SetCurrentDirectory(old.c_str());
        fs::remove_all(dir);
    }
    std::string dir, old;
};

TEST_F(KernelTest, FilesReadWriteSeekAndExist) {
    std::string path = dir + "/merge.txt";
    OFSTRUCT of{};
    // Before the file exists, the OF_EXIST check fails and still records an error code in the
    // structure.
    EXPECT_EQ(OpenFile(path.c_str(), &of, OF_EXIST), HFILE_ERROR);
    EXPECT_EQ(of.nErrCode, 2);
    HFILE f = _lcreat(path.c_str(), 0);
    ASSERT_NE(f, HFILE_ERROR);
    EXPECT_EQ(_lwrite(f, "hello world", 11), 11u);
    // Origin 0 seeks from the start, so the next read begins at byte 6, the 'w' of "world", and
    // returns 5 bytes.
    EXPECT_EQ(_llseek(f, 6, 0), 6);
    char buf[8] = {};
    EXPECT_EQ(_lread(f, buf, 5), 5u);
    EXPECT_STREQ(buf, "world");
    // Origin 2 seeks from the end: the result is the file length, 11, and a read there returns 0
    // bytes.
    EXPECT_EQ(_llseek(f, 0, 2), 11);
    EXPECT_EQ(_lread(f, buf, 5), 0u);
    EXPECT_EQ(_lclose(f), 0);
    EXPECT_NE(OpenFile(path.c_str(), &of, OF_EXIST), HFILE_ERROR);
    // A successful OF_EXIST fills szPathName with the path it found, here the same path that was
    // passed in.
    EXPECT_EQ(std::string(of.szPathName), path);
    EXPECT_EQ(_lopen((dir + "/none").c_str(), OF_READ), HFILE_ERROR);
    // OF_DELETE removes the file, which is why the DeleteFile after it reports failure.
    EXPECT_NE(OpenFile(path.c_str(), &of, OF_DELETE), HFILE_ERROR);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(DeleteFile(path.c_str()));
}

TEST_F(KernelTest, CurrentDirectoryAndFolders) {
    std::string sub = dir + "/clients";
    EXPECT_TRUE(CreateDirectory(sub.c_str(), nullptr));
    EXPECT_FALSE(CreateDirectory(sub.c_str(), nullptr));
    ASSERT_TRUE(SetCurrentDirectory(sub.c_str()));
    char buf[4096];
    DWORD n = GetCurrentDirectory(sizeof buf, buf);
    EXPECT_EQ(fs::path(buf), fs::canonical(sub));
    EXPECT_EQ(n, std::strlen(buf));
    // Too small: the size needed, nothing copied.
    char tiny[4] = "xyz";
    // n counts characters without the terminator, so the size needed is n + 1.
    EXPECT_EQ(GetCurrentDirectory(sizeof tiny, tiny), n + 1);
    EXPECT_STREQ(tiny, "xyz");
    EXPECT_FALSE(SetCurrentDirectory((dir + "/none").c_str()));
}

void Hello() {}

TEST_F(KernelTest, ModulesFailBelow32AndBuiltinsResolve) {
    // A failed LoadLibrary returns a value below 32 rather than null; it is no module handle,
    // GetProcAddress on it gives null, and FreeLibrary accepts it.
    HINSTANCE none = LoadLibrary("no_such_module_here");
    EXPECT_LT(reinterpret_cast<uintptr_t>(none), 32u);
    EXPECT_FALSE(IsModuleHandle(none));
    EXPECT_EQ(GetProcAddress(none, "x"), nullptr);
    FreeLibrary(none);  // harmless

    static const win::ModuleExport exports[] = {{"DEVICEMODE", &Hello}};
    // The module registered as "REC" is then loaded as "rec.drv" and its export "DEVICEMODE" is
    // found as "DeviceMode", so the lookups checked here ignore case and the extension.
    win::RegisterModule("REC", exports, 1);
    HINSTANCE rec = LoadLibrary("rec.drv");
    ASSERT_TRUE(IsModuleHandle(rec));
    EXPECT_EQ(GetProcAddress(rec, "DeviceMode"), &Hello);
    EXPECT_EQ(GetProcAddress(rec, "Other"), nullptr);
    FreeLibrary(rec);

    char path[256];
    // A null module asks for the program's own file, which comes back as an absolute path.
    EXPECT_GT(GetModuleFileName(nullptr, path, sizeof path), 0);
    EXPECT_EQ(path[0], '/');
}

TEST_F(KernelTest, StringTableCopiesWithinTheBuffer) {
    win::RegisterString(7001, "Detail History");
    char buf[8];
    // An 8-byte buffer holds 7 characters and the terminator, so "Detail History" comes back cut
    // to "Detail " and the count is 7.
    EXPECT_EQ(LoadString(nullptr, 7001, buf, sizeof buf), 7);
    EXPECT_STREQ(buf, "Detail ");
    // An unknown id returns 0 and still leaves an empty string in the buffer.
    EXPECT_EQ(LoadString(nullptr, 7002, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "");
}

}  // namespace
