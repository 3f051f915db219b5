#pragma once

namespace falvik {

// The game saved in the page's own storage while the browser may throw the
// page away (the core saves it when the page is hidden, frozen or left: see
// page_life.h), a game for each tab of the page (and each copy of the page on
// one host), read back when the tab loads the page again; a tab closed leaves
// its game to the next tab opened (page_store.cpp says how). A storage that is
// full, disabled or throws leaves the page playing as it does without one,
// with one line in the console.

// Readies the storage, before the first state is loaded or saved.
void OpenPageStore();

} // namespace falvik
