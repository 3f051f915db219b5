#pragma once

#include <exception>

namespace falvik {

// No C++ exception may unwind through the system's code that called us back
// (a hit test, a window procedure, a timer, a modal loop of the system's):
// the callback catches it and keeps it here, makes the system's loop end as
// it can, and the application's loop raises it again once control is back in
// our own code. The first failure is the one kept. True when this one was.
bool DeferCallbackFailure(std::exception_ptr failure);

// Raises the kept failure, if there is one, and forgets it.
void RethrowCallbackFailure();

} // namespace falvik
