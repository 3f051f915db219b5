#pragma once

// Text between the game (UTF-8) and the Win32 API (UTF-16), for the Win32
// backend files only.

#include <string>
#include <string_view>

namespace falvik {

std::wstring WideFromUtf8(std::string_view utf8);

// "what (the system's reason)" for the calling thread's last error, as one
// line for PlatformError.
std::string SystemFailure(const std::string& what);

} // namespace falvik
