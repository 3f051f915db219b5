#include "platform/app/saved_state.h"

#include <cstdio>

namespace falvik {

bool RestoreSavedState(Backend& backend, TForm& form) {
    const std::vector<std::uint8_t> kept = backend.KeptState();
    if (kept.empty()) {
        return false;
    }
    if (!form.RestoreState(kept)) {
        backend.KeepState({});
        std::fputs("falvik: what was kept from the last run does not check; starting afresh\n",
                   stderr);
        return false;
    }
    return true;
}

void SaveFormState(Backend& backend, const TForm& form) {
    backend.KeepState(form.SaveState());
}

} // namespace falvik
