#include <cstdio>

#include "model/well.h"

// The game window is still being built; for now the program prepares the
// game and says so.
int main() {
    falvik::InitGame();
    std::puts("Falvik: the game is ready, but its window is not built yet.");
    return 0;
}
