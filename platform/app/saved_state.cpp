/*
 * Carries the form's state to and from the backend as bytes. An empty vector stands for no state:
 * loading one leaves the form untouched, and saving one discards bytes the form refused.
 */
#include "platform/app/saved_state.h"

#include <cstdio>

namespace falvik {

bool LoadSavedState(Backend& backend, TForm& form) {
    const std::vector<std::uint8_t> kept = backend.LoadState();
    if (kept.empty()) {
        return false;
    }
    if (!form.LoadState(kept)) {
        backend.SaveState({});
        std::fputs("falvik: what was kept from the last run does not check; starting afresh\n",
                   stderr);
        return false;
    }
    return true;
}

void SaveFormState(Backend& backend, const TForm& form) {
    backend.SaveState(form.SaveState());
}

} // namespace falvik
