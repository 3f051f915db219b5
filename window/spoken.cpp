// What a screen reader is told of the game, where the desktop has one to
// tell (the page): a new game, a pause and its end, and a game over with its
// score as they happen; the score and the speed when they change, at most
// once a second, the latest when that second is up. Nothing while nothing
// changes.
#include <chrono>
#include <string>

#include "model/well.h"
#include "window/pelgo_frm.h"

namespace falvik {
namespace {

constexpr auto TellingPause = std::chrono::seconds(1);

std::string ScoreLine() {
    return "Очки: " + std::to_string(Score) + ". Скорость: " + std::to_string(Speed) + ".";
}

} // namespace

void TPelgoFRM::Tell(const std::string& line) {
    Say(line);
    LastTold_ = TimerNow();
}

void TPelgoFRM::TellTheGameBegun() {
    TellLater_.SetEnabled(false);
    ToldScore_ = Score;
    ToldSpeed_ = Speed;
    Tell("Новая игра.");
}

void TPelgoFRM::TellTheGameOver(std::int32_t score) {
    TellLater_.SetEnabled(false);
    Tell("Игра окончена. Очки: " + std::to_string(score) + ".");
}

void TPelgoFRM::TellThePause() {
    if (InProgress()) {
        Tell(Running() ? "Игра продолжается." : "Пауза.");
    }
}

void TPelgoFRM::TellTheScore() {
    if (Stopped || (Score == ToldScore_ && Speed == ToldSpeed_)) {
        return;
    }
    const auto since = TimerNow() - LastTold_;
    if (since >= TellingPause) {
        TellLater_.SetEnabled(false);
        ToldScore_ = Score;
        ToldSpeed_ = Speed;
        Tell(ScoreLine());
    } else if (!TellLater_.Enabled()) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(TellingPause - since);
        TellLater_.SetInterval(static_cast<unsigned>(left.count()));
        TellLater_.SetEnabled(true);
    }
}

} // namespace falvik
