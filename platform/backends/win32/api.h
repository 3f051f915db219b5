#pragma once

// The Win32 API for the Win32 backend files. <windows.h> defines macros for
// names the platform declares itself as constants of the same values (the
// virtual-key codes, the hit-test results) and maps TextOut to its wide
// version; those macros go, so that both headers can meet in one file.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef UNICODE
#define UNICODE // the system's text is UTF-16 throughout
#endif
#include <windows.h>
#include <windowsx.h>

#undef VK_RETURN
#undef VK_ESCAPE
#undef VK_SPACE
#undef VK_LEFT
#undef VK_UP
#undef VK_RIGHT
#undef VK_DOWN
#undef VK_F1
#undef VK_F2
#undef VK_F3
#undef VK_F4
#undef VK_F7
#undef VK_F8
#undef VK_F12
#undef HTCLIENT
#undef HTCAPTION
#undef TextOut
