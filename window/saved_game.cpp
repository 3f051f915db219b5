// The game kept while the program may be ended behind the player's back, and
// brought back on the next start: the model's record of a game in progress,
// then the size factor in halves (one byte).
#include <algorithm>
#include <span>

#include "model/game_record.h"
#include "window/pelgo_frm.h"

namespace falvik {

std::vector<std::uint8_t> TPelgoFRM::SaveState() const {
    if (Stopped) {
        return {}; // no game to lose
    }
    std::vector<std::uint8_t> state = WriteGameRecord(CurrentGame());
    state.push_back(static_cast<std::uint8_t>(std::min(Scale * 2, 255.0)));
    return state;
}

// The game comes back paused, as the frame it showed: the player resumes it
// with F3. Its size is the one kept, or the largest the display holds now.
bool TPelgoFRM::LoadState(const std::vector<std::uint8_t>& state) {
    if (state.size() != GameRecordSize + 1) {
        return false;
    }
    const std::optional<TGameState> game = ReadGameRecord(std::span(state).first(GameRecordSize));
    const int halves = state.back();
    if (!game || game->Stopped || halves < 2) {
        return false;
    }
    PutGame(*game);
    tmrTimer.SetEnabled(false);
    ApplySpeed();
    Scale = std::min(halves / 2.0, std::max(LargestScale(), 1.0));
    ChosenScale = Scale;
    Loaded_ = true;
    BuildImages();
    return true;
}

} // namespace falvik
