#pragma once

namespace falvik {

// The game saved in the page's own storage while the browser may throw the
// page away (the core saves it when the page is hidden, frozen or left: see
// page_life.h), under one key per page folder (two copies of the page on one
// host keep a game each), and read back on the next load. A storage that is
// full, disabled or throws leaves the page playing as it does without one,
// with one line in the console.

// Readies the storage, before the first state is loaded or saved.
void OpenPageStore();

} // namespace falvik
