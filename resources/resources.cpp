#include "resources/resources.h"

namespace quv {

void RegisterResources() {
    RegisterMenuResources();
    RegisterShellDialogs();
    RegisterIcons();
    RegisterCatalogueDialogs();
}

}  // namespace quv
