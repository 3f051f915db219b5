// Loaded into the game by the plain build's soak test (LD_PRELOAD), never
// part of the game: when the test sends SIGUSR2, it writes the bytes the
// game's allocations hold (malloc's own count, whatever of them is resident)
// into the file FALVIK_TEST_HEAP_REPORT names, as one line "SEQUENCE BYTES".
// Resident memory alone misses a slow growth: a few kilobytes a second fill
// pages that freed images left resident long before the process grows.
//
// The signal is taken by a thread of the probe's, in sigwait, so malloc's
// count is read outside any signal handler; the signal is blocked before the
// game starts, so every thread the game makes inherits the block.
#include <malloc.h>
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void* Answer(void* reportPath) {
    const std::string path = static_cast<const char*>(reportPath);
    const std::string written = path + ".new";
    sigset_t wanted;
    sigemptyset(&wanted);
    sigaddset(&wanted, SIGUSR2);
    for (unsigned long sequence = 1;; ++sequence) {
        int signal = 0;
        if (sigwait(&wanted, &signal) != 0) {
            return nullptr;
        }
        const struct mallinfo2 info = mallinfo2();
        std::FILE* file = std::fopen(written.c_str(), "w");
        if (file == nullptr) {
            continue;
        }
        std::fprintf(file, "%lu %zu\n", sequence, info.uordblks + info.hblkhd);
        std::fclose(file);
        std::rename(written.c_str(), path.c_str()); // whole lines only
    }
}

__attribute__((constructor)) void StartProbe() {
    char* path = std::getenv("FALVIK_TEST_HEAP_REPORT");
    if (path == nullptr || *path == '\0') {
        return;
    }
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR2);
    pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
    pthread_t thread;
    if (pthread_create(&thread, nullptr, Answer, path) == 0) {
        pthread_detach(thread);
    }
}

} // namespace
