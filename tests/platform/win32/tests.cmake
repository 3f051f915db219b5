# The programs of this folder (CMakeLists.txt, the Windows build) run under
# Wine as tests of the Linux build. Included by tests/windows/CMakeLists.txt,
# whose variables they use: windows_build, the Windows build's folder, and
# wine_environment with the fixture wine_prefix, the private Wine prefix.
set(win32_programs ${windows_build}/tests/platform/win32)

# The backend's translation of the system's keys and touch pointers
# (translation_test.cpp).
add_test(NAME windows.translation
    COMMAND wine ${win32_programs}/translation_test.exe)
set_tests_properties(windows.translation PROPERTIES
    FIXTURES_REQUIRED wine_prefix
    RESOURCE_LOCK wine_prefix
    ENVIRONMENT "${wine_environment};DISPLAY="
    TIMEOUT 120)

# A failure inside a handler that the system called back ends the program as
# any other: one line, exit status 1 (callback_failure.cpp).
foreach(mode key timer message-box)
    add_test(NAME windows.callback_failure.${mode}
        COMMAND ${PROJECT_SOURCE_DIR}/tests/windows/expect_callback_failure.sh
                ${win32_programs}/callback_failure.exe ${mode})
    # It ends the prefix's Wine processes when done: no other Wine test meanwhile.
    set_tests_properties(windows.callback_failure.${mode} PROPERTIES
        FIXTURES_REQUIRED wine_prefix
        RESOURCE_LOCK wine_prefix
        ENVIRONMENT "${wine_environment}"
        TIMEOUT 120)
endforeach()

# XInput's pad states translated to the core's standard layout
# (xinput_translation.cpp).
add_test(NAME windows.xinput_translation
    COMMAND wine ${win32_programs}/xinput_translation.exe)
set_tests_properties(windows.xinput_translation PROPERTIES
    FIXTURES_REQUIRED wine_prefix
    RESOURCE_LOCK wine_prefix
    ENVIRONMENT "${wine_environment};DISPLAY="
    TIMEOUT 120)
