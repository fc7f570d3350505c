// Preparing the start directory.
#pragma once

#include <string>

namespace quv {

// The installed data folder: $QUVRIX_DATA, else the "share/quvrix" folder
// beside the program's own "bin" folder.
std::string DataFolder();

// When `startDir` has no master schema "quvrix.dbd", copies the master
// schema and the tutorial database ("quick/") from the data folder into it,
// so a start from any folder works. A tutorial already there is kept.
// Returns false when the data folder lacks the files or a copy failed; the
// program then goes on and the database open reports the problem.
bool ProvisionStartDirectory(const std::string& startDir);

}  // namespace quv
