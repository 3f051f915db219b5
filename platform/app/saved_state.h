#pragma once

#include "platform/app/backend.h"
#include "platform/app/form.h"

namespace falvik {

// The main form's state kept by the backend where the next run of the
// program finds it (TForm::SaveState, Backend::SaveState).

// Hands the form the state an earlier run kept; whether it took it. A state
// it refuses is forgotten, with one line on stderr.
bool LoadSavedState(Backend& backend, TForm& form);

// Keeps the form's state for the next run.
void SaveFormState(Backend& backend, const TForm& form);

} // namespace falvik
