// Settings the sanitizers read at start-up, built into every program of the
// sanitizer build so that the tests, the game and a player's own runs of it
// all report the same way.

// Full stacks for every allocation: third-party libraries are built without
// frame pointers, and the suppression below must see the frames of expat.
extern "C" const char* __asan_default_options() {
    return "fast_unwind_on_malloc=0";
}

// Leaks of third-party libraries, once per process whatever is played; our
// code calls neither function, so these match nothing of ours:
// - fontconfig loses a block of 256 bytes (and its 32 byte child) while it
//   parses its configuration files;
// - the D-Bus session connection that SDL_Init opens keeps its read buffer.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:XML_ParseBuffer\n"
           "leak:_dbus_read\n";
}

// A clean run says nothing, not even which suppressions it used.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
