/*
 * Reads and writes keys of the "QUVrix" section of S.quvPrFile and builds the database directory's
 * path strings. GetSetting treats the buffer's current text as the default, so values preloaded in
 * S survive missing keys. SetDatabaseDirectory checks all three buffers before copying any, so a
 * rejected directory leaves S unchanged.
 */
#include "shell/settings.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "shell/state.h"
#include "win/profile.h"

namespace quv {

void GetSetting(const char* key, char* buf, int size) {
    // The held value is the default, so it must be copied first: the reader
    // writes into the same buffer.
    std::string held(buf);
    GetPrivateProfileString(quvPr, key, held.c_str(), buf, size, S.quvPrFile);
}

void PutSetting(const char* key, const char* value) {
    WritePrivateProfileString(quvPr, key, value, S.quvPrFile);
}

void ReadDatabaseSettings() {
    GetSetting("dbdPath", S.dbdPath);
    GetSetting("System", S.quvPrSystem);
    GetSetting("Admin", S.quvPrAdmin);
    GetSetting("Home", S.quvPrHome);
    GetSetting("Business", S.quvPrBusiness);
    GetSetting("Fax", S.quvPrFax);
    GetSetting("ComPort", S.quvPrComPort);
    GetSetting("StDate", S.quvPrStDate);
    GetSetting("EnDate", S.quvPrEnDate);
    char key[16];
    // Keys count from 1 and indexes from 0: "Check1" fills quvPrCheck[0].
    for (int i = 0; i < db::kCategories; ++i) {
        std::snprintf(key, sizeof key, "Check%d", i + 1);
        GetSetting(key, S.quvPrCheck[i]);
    }
    for (int i = 0; i < db::kCategories; ++i) {
        std::snprintf(key, sizeof key, "ECheck%d", i + 1);
        GetSetting(key, S.quvPrECheck[i]);
    }
    GetSetting("Numeric", S.quvPrNumeric);
}

namespace {

std::string Prefix(const std::string& dir) {
    // The root keeps its single '/'. "/data" becomes "/data/", so the settings file is
    // "/data/quv.ini", and for the root it is "/quv.ini".
    return dir == "/" ? dir : dir + "/";
}

}  // namespace

std::string SubDirectory(const std::string& dir, const char* name) {
    return Prefix(dir) + name;
}

bool DatabaseDirectoryFits(const std::string& dir) {
    // The strict comparisons leave room for the terminating NUL, which the memcpy calls copy with
    // size + 1.
    return dir.size() < sizeof S.TempPath && Prefix(dir).size() < sizeof S.dbdPath &&
           SubDirectory(dir, "quv.ini").size() < sizeof S.quvPrFile;
}

bool SetDatabaseDirectory(const std::string& dir) {
    if (!DatabaseDirectoryFits(dir)) return false;
    const std::string prefix = Prefix(dir), file = SubDirectory(dir, "quv.ini");
    std::memcpy(S.TempPath, dir.c_str(), dir.size() + 1);
    std::memcpy(S.dbdPath, prefix.c_str(), prefix.size() + 1);
    std::memcpy(S.quvPrFile, file.c_str(), file.size() + 1);
    return true;
}

std::string CatalogueEntry(const char* title, const char* dir) {
    return std::string(title) + "," + dir;
}

std::string CatalogueKey(int n) {
    return "QUVGAX" + std::to_string(n);
}

}  // namespace quv
