// The program's resources: the menu, the dialog templates, the icons and
// the string table, registered by name with the platform layer.
#pragma once

namespace quv {

// Registers every resource of the program. Called once at start, before the
// first window is created; calling it again changes nothing.
void RegisterResources();

// The resource units, each registering its own templates.
void RegisterMenuResources();
void RegisterShellDialogs();
void RegisterIcons();
void RegisterCatalogueDialogs();
void RegisterPeopleDialogs();
void RegisterSubsetDialogs();

}  // namespace quv
