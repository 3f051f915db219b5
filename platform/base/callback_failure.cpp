/*
 * Holds one exception for the whole process, from the callback that caught it until it is raised
 * again.
 */
#include "platform/base/callback_failure.h"

#include <utility>

namespace falvik {
namespace {

std::exception_ptr& KeptFailure() {
    static std::exception_ptr kept;
    return kept;
}

} // namespace

bool DeferCallbackFailure(std::exception_ptr failure) {
    std::exception_ptr& kept = KeptFailure();
    if (kept) {
        return false;
    }
    kept = std::move(failure);
    return true;
}

void RethrowCallbackFailure() {
    std::exception_ptr& kept = KeptFailure();
    if (kept) {
        // Emptied before the throw, so a later failure can be kept in its turn.
        std::exception_ptr failure = std::exchange(kept, nullptr);
        std::rethrow_exception(failure);
    }
}

} // namespace falvik
