/*
 * Finds the installed data folder and, when a start directory lacks the master schema, copies the
 * schema and the tutorial database into it. It returns false at the first missing file or failed
 * copy.
 */
#include "shell/provision.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "win/kernel.h"

namespace fs = std::filesystem;

namespace quv {

std::string DataFolder() {
    // A nonempty QUVRIX_DATA takes precedence over the program's location.
    if (const char* env = std::getenv("QUVRIX_DATA"); env != nullptr && *env != '\0') return env;
    char exe[4096];
    int n = GetModuleFileName(nullptr, exe, sizeof exe);
    // Without the program path, the data folder is "", so the checks below look in the current
    // directory.
    if (n <= 0) return {};
    // Example: "/opt/q/bin/quvrix" gives "/opt/q/share/quvrix".
    return (fs::path(exe).parent_path().parent_path() / "share" / "quvrix").string();
}

bool ProvisionStartDirectory(const std::string& startDir) {
    std::error_code ec;
    const fs::path start(startDir);
    if (fs::exists(start / "quvrix.dbd", ec)) return true;
    const fs::path data(DataFolder());
    if (!fs::exists(data / "quvrix.dbd", ec)) return false;
    if (!fs::copy_file(data / "quvrix.dbd", start / "quvrix.dbd", ec)) return false;
    const fs::path quick = start / "quick";
    if (fs::exists(quick / "quvrix.dbd", ec)) return true;
    fs::create_directories(quick, ec);
    if (ec) return false;
    for (const char* name : {"quvrix.dbd", "quvr0000.dat", "quv.ini"}) {
        if (!fs::copy_file(data / "quick" / name, quick / name, ec)) return false;
    }
    return true;
}

}  // namespace quv
