/*
 * Turns the event loop until it has ended or done() holds, both checked before each wait; an
 * exception from a wait is deferred and the loop goes on.
 */
#include <exception>

#include "platform/app/backend.h"
#include "platform/base/callback_failure.h"

namespace falvik {

void WaitingBackend::RunLoopUntil(const std::function<bool()>& done) {
    for (;;) {
        const NextTurn turn = Events().Turn();
        if (turn.Ended || done()) {
            return;
        }
        try {
            WaitForEvents(turn.Deadline);
        } catch (...) {
            DeferCallbackFailure(std::current_exception());
        }
    }
}

} // namespace falvik
