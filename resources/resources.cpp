/*
 * One call registers the six resource units (menu, dialogs and icons) in turn.
 */
#include "resources/resources.h"

namespace quv {

void RegisterResources() {
    RegisterMenuResources();
    RegisterShellDialogs();
    RegisterIcons();
    RegisterCatalogueDialogs();
    RegisterPeopleDialogs();
    RegisterSubsetDialogs();
}

}  // namespace quv
