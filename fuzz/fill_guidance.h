#pragma once

namespace falvik::fuzz {

// Tells the fuzzer how close the well came to removing several rows at once.
// Code coverage alone does not: every landing runs the same code whether a
// row is nearly full or not, so multiple-row removals are rarely reached.
void NoteWellFilling();

// Tells the fuzzer how many rows one landing removed.
void NoteRowsRemoved(int rows);

} // namespace falvik::fuzz
