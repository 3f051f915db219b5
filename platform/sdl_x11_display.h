#pragma once

namespace falvik {

// When the X server goes away while the game runs, Xlib ends the program from
// inside whatever call noticed it, after its own messages. This makes that end
// one line on stderr in the game's words, with status 1.
void ExitInOneLineWhenTheX11DisplayIsLost();

} // namespace falvik
