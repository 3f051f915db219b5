/*
 * Converts UTF-8 for Win32 calls and words the calling thread's last error.
 */
#include "platform/backends/win32/strings.h"

#include "platform/backends/win32/api.h"

namespace falvik {

std::wstring WideFromUtf8(std::string_view utf8) {
    // MultiByteToWideChar fails on a size of 0, so empty text returns early.
    if (utf8.empty()) {
        return {};
    }
    const int size = static_cast<int>(utf8.size());
    // This first call only measures. With an explicit size no terminating null is counted: "abc"
    // gives 3.
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
    return wide;
}

std::string SystemFailure(const std::string& what) {
    // Read before any other call here can overwrite it.
    const DWORD code = GetLastError();
    char* text = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    // Without a system text, code 5 reads "error 5"; text is then still null, which LocalFree
    // accepts.
    std::string reason = length > 0 ? std::string(text, length) : "error " + std::to_string(code);
    LocalFree(text);
    // The system's messages end in a full stop and a line break.
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                               reason.back() == '.' || reason.back() == ' ')) {
        reason.pop_back();
    }
    return what + " (" + reason + ")";
}

} // namespace falvik
