// The settings file of the open database (quv.ini, section "QUVrix") and
// the catalogue of databases in WIN.INI (section "QUV Gaxette").
#pragma once

#include <string>

#include "win/windef.h"

namespace quv {

inline constexpr const char* kCatalogueSection = "QUV Gaxette";

// Reads text key `key` of the settings file into buf (size bytes, so at most
// size - 1 bytes of text), with the value held in buf as the default: a key
// the file lacks keeps the value it had.
void GetSetting(const char* key, char* buf, int size);
template <size_t N>
void GetSetting(const char* key, char (&buf)[N]) {
    GetSetting(key, buf, static_cast<int>(N));
}

// Writes a text key of the settings file.
void PutSetting(const char* key, const char* value);

// Reads the keys that follow the open database when it changes: "dbdPath",
// "System", "Admin", "Home", "Business", "Fax", "ComPort", "StDate",
// "EnDate", "Check1".."Check20", "ECheck1".."ECheck20" and "Numeric", each
// with the value held as its default.
void ReadDatabaseSettings();

// Whether `dir` (no trailing '/') fits the path buffers as a database
// directory, with its settings file name.
bool DatabaseDirectoryFits(const std::string& dir);

// `name` inside directory `dir`, joined by one '/'.
std::string SubDirectory(const std::string& dir, const char* name);

// Makes `dir` (no trailing '/') the database directory: TempPath, dbdPath
// (with a trailing '/') and quvPrFile. Returns false, changing nothing, when
// the names would not fit their buffers.
bool SetDatabaseDirectory(const std::string& dir);

// A catalogue entry's value: title, a comma, the directory.
std::string CatalogueEntry(const char* title, const char* dir);

// The key of catalogue entry n: "QUVGAX" followed by n.
std::string CatalogueKey(int n);

}  // namespace quv
