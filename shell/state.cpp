/*
 * Defines the one shared state; a reset assigns a value-initialized SharedState.
 */
#include "shell/state.h"

namespace quv {

SharedState S;

void ResetSharedState() {
    S = SharedState{};
}

}  // namespace quv
