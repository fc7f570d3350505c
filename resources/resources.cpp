#include "resources/resources.h"

namespace quv {

void RegisterResources() {
    RegisterMenuResources();
    RegisterShellDialogs();
    RegisterIcons();
    RegisterCatalogueDialogs();
    RegisterSubsetDialogs();
}

}  // namespace quv
