#pragma once

namespace falvik {

// Opens /dev/null on whichever of descriptors 0, 1 and 2 is closed. Run
// before any library opens a file: a closed 2 would be the next file opened
// (the X connection, say), and a library's warning to stderr would then go
// into it.
void OpenClosedStandardDescriptors();

} // namespace falvik
