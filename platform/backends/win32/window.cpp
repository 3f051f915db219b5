#include "platform/backends/win32/api.h"

#include <optional>
#include <vector>

#include "platform/app/desktop_events.h"
#include "platform/backends/win32/keys.h"
#include "platform/backends/win32/pointer_touch.h"
#include "platform/backends/win32/strings.h"
#include "platform/backends/win32/window.h"
#include "platform/base/platform_error.h"
#include "platform/time/timer.h"

namespace falvik {
namespace {

constexpr wchar_t FormClassName[] = L"FalvikForm";

// Borderless: no frame and no caption bar; of the border icons only the
// system menu.
constexpr DWORD FormStyle = WS_POPUP | WS_SYSMENU;
constexpr DWORD FormExStyle = 0;

Win32Window* WindowOf(HWND handle) {
    return reinterpret_cast<Win32Window*>(GetWindowLongPtrW(handle, GWLP_USERDATA));
}

// A touch pointer's message reported to the core; true when it was one. The
// system then makes no mouse messages of it: a finger on the title strip is
// dragged by the core's rule, not by the hit test.
bool ReportTouch(DesktopEvents& events, UINT message, WPARAM wParam, LPARAM lParam) {
    POINTER_INPUT_TYPE type = PT_POINTER;
    if (!GetPointerType(GET_POINTERID_WPARAM(wParam), &type)) {
        type = PT_POINTER; // gone already: only its lost capture is reported
    }
    const std::optional<PointerTouch> touch =
        TouchFromPointerMessage(message, wParam, lParam, type);
    if (!touch) {
        return false;
    }
    const auto now = TimerNow();
    switch (touch->What) {
    case PointerTouch::Down:
        events.TouchDown(touch->Id, touch->Screen, now);
        break;
    case PointerTouch::Moved:
        events.TouchMoved(touch->Id, touch->Screen, now);
        break;
    case PointerTouch::Up:
        events.TouchUp(touch->Id, touch->Screen, now);
        break;
    case PointerTouch::Cancelled:
        events.TouchCancelled(touch->Id);
        break;
    }
    return true;
}

// Keys as the system's virtual-key codes, which are the game's; bit 30 of
// a key-down's lParam says the key was down already (the system's repeat).
LRESULT HandleMessage(Win32Window& window, HWND handle, UINT message, WPARAM wParam,
                      LPARAM lParam) {
    switch (message) {
    case WM_KEYDOWN:
        window.Events.KeyDown(KeyCodeFromWin32(wParam), (lParam & (1 << 30)) != 0);
        return 0;
    case WM_KEYUP:
        window.Events.KeyUp(KeyCodeFromWin32(wParam));
        return 0;
    case WM_POINTERDOWN:
    case WM_POINTERUPDATE:
    case WM_POINTERUP:
    case WM_POINTERCAPTURECHANGED:
        if (ReportTouch(window.Events, message, wParam, lParam)) {
            return 0;
        }
        return DefWindowProcW(handle, message, wParam, lParam);
    case WM_KILLFOCUS:
        window.Events.KeyboardLost();
        return 0;
    case WM_NCHITTEST:
        return window.Events.HitTest(window, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_ERASEBKGND: // the pixels cover the whole client area
        return 1;
    case WM_PAINT:
        window.Paint();
        return 0;
    case WM_DPICHANGED: // on a monitor of another scale: the core sizes the window itself
        window.Events.DisplayScaleChanged(window);
        return 0;
    case WM_DEVICECHANGE: // a pad may have come or gone
        DevicesChanged();
        return TRUE;
    case WM_CLOSE: // the system's close command
        window.Events.CloseRequested(&window);
        return 0;
    default:
        return DefWindowProcW(handle, message, wParam, lParam);
    }
}

LRESULT CALLBACK WindowProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Win32Window* window = WindowOf(handle);
    if (window == nullptr) { // messages sent while the window is being made
        return DefWindowProcW(handle, message, wParam, lParam);
    }
    try {
        return HandleMessage(*window, handle, message, wParam, lParam);
    } catch (...) {
        FailInCallback(std::current_exception());
        return DefWindowProcW(handle, message, wParam, lParam);
    }
}

// The window class of every form, with the executable's icon in both sizes.
void RegisterFormClass() {
    static bool registered = false;
    if (registered) {
        return;
    }
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &WindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hIcon =
        static_cast<HICON>(LoadImageW(instance, IconResource, IMAGE_ICON, 32, 32, LR_DEFAULTCOLOR));
    windowClass.hIconSm =
        static_cast<HICON>(LoadImageW(instance, IconResource, IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
    windowClass.lpszClassName = FormClassName;
    if (RegisterClassExW(&windowClass) == 0) {
        throw PlatformError(SystemFailure("cannot register the window class"));
    }
    registered = true;
}

RECT WindowRectForClient(int width, int height) {
    RECT rect{0, 0, width, height};
    AdjustWindowRectEx(&rect, FormStyle, FALSE, FormExStyle);
    return rect;
}

MONITORINFO MonitorOf(HWND handle) {
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (!GetMonitorInfoW(MonitorFromWindow(handle, MONITOR_DEFAULTTONEAREST), &info)) {
        throw PlatformError(SystemFailure("cannot find the window's display"));
    }
    return info;
}

// Windows 10 (1607 on) tells each monitor's dots per inch to a program aware
// of them per monitor; before, one for the whole system, the screen's.
UINT DpiOf(HWND handle) {
    using DpiForWindow = UINT(WINAPI*)(HWND);
    static const auto dpiForWindow = reinterpret_cast<DpiForWindow>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (dpiForWindow != nullptr) {
        return dpiForWindow(handle);
    }
    const HDC screen = GetDC(nullptr);
    const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : 0;
}

} // namespace

Win32Window::Win32Window(const std::string& title, int width, int height, DesktopEvents& events)
    : Events(events) {
    RegisterFormClass();
    const RECT rect = WindowRectForClient(width, height);
    Handle = CreateWindowExW(FormExStyle, FormClassName, WideFromUtf8(title).c_str(), FormStyle,
                             CW_USEDEFAULT, CW_USEDEFAULT, rect.right - rect.left,
                             rect.bottom - rect.top, nullptr, nullptr, GetModuleHandleW(nullptr),
                             nullptr);
    if (Handle == nullptr) {
        throw PlatformError(SystemFailure("cannot create a window"));
    }
    Pixels.SetSize(width, height);
    // From here on the window's messages reach the application.
    SetWindowLongPtrW(Handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

Win32Window::~Win32Window() {
    if (Handle != nullptr) {
        DestroyWindow(Handle);
    }
    if (Icon != nullptr) {
        DestroyIcon(Icon);
    }
}

// The client area's corner where the window's corner goes.
void Win32Window::Show(TPoint corner) {
    MoveTo(corner);
    ShowWindow(Handle, SW_SHOWNORMAL);
}

void Win32Window::MoveTo(TPoint corner) {
    const RECT rect = WindowRectForClient(Pixels.Width(), Pixels.Height());
    SetWindowPos(Handle, nullptr, corner.X + rect.left, corner.Y + rect.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Window::Resize(int width, int height) {
    Pixels.SetSize(width, height);
    const RECT rect = WindowRectForClient(width, height);
    SetWindowPos(Handle, nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Window::Invalidate() {
    InvalidateRect(Handle, nullptr, FALSE);
}

void Win32Window::PresentNow() {
    Invalidate();
    UpdateWindow(Handle);
}

// Our 0x00RRGGBB pixels are a 32-bit top-down DIB as they are (blue, green,
// red and an unused byte in memory), so the copy is exact.
void Win32Window::Paint() const {
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(Handle, &paint);
    const int width = Pixels.Width();
    const int height = Pixels.Height();
    if (dc != nullptr && width > 0 && height > 0) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height; // rows top to bottom
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 0, 0,
                          static_cast<UINT>(height), Pixels.ScanLine(0), &info, DIB_RGB_COLORS);
    }
    EndPaint(Handle, &paint);
}

TPoint Win32Window::Position() const {
    POINT corner{0, 0};
    ClientToScreen(Handle, &corner);
    return TPoint{corner.x, corner.y};
}

TRect Win32Window::DisplayArea() const {
    const RECT area = MonitorOf(Handle).rcMonitor;
    return Rect(area.left, area.top, area.right, area.bottom);
}

TRect Win32Window::UsableArea() const {
    const RECT area = MonitorOf(Handle).rcWork;
    return Rect(area.left, area.top, area.right, area.bottom);
}

double Win32Window::DisplayScale() const {
    const UINT dpi = DpiOf(Handle);
    return dpi > 0 ? dpi / 96.0 : 1.0;
}

void Win32Window::SetIcon(const TBitmap& icon) {
    const int width = icon.Width();
    const int height = icon.Height();
    // The icon is opaque: our pixels carry no alpha, and the mask is all clear.
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels.push_back(icon.Pixel(x, y) | 0xFF000000u);
        }
    }
    const std::vector<std::uint8_t> mask(static_cast<std::size_t>((width + 15) / 16 * 2) * height);
    const HBITMAP colorBitmap = CreateBitmap(width, height, 1, 32, pixels.data());
    const HBITMAP maskBitmap = CreateBitmap(width, height, 1, 1, mask.data());
    ICONINFO info{TRUE, 0, 0, maskBitmap, colorBitmap};
    const HICON handle = CreateIconIndirect(&info);
    DeleteObject(colorBitmap);
    DeleteObject(maskBitmap);
    if (handle == nullptr) {
        throw PlatformError(SystemFailure("cannot make the window icon"));
    }
    SendMessageW(Handle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(handle));
    if (Icon != nullptr) {
        DestroyIcon(Icon);
    }
    Icon = handle;
}

// A message wakes the application's loop in case it is waiting: a closed main
// form ends it.
void Win32Window::Hide() {
    ShowWindow(Handle, SW_HIDE);
    PostMessageW(Handle, WM_NULL, 0, 0);
}

// The system's own answer: the whole client area of a borderless window.
int Win32Window::DefaultHitTest(TPoint screen) const {
    return static_cast<int>(
        DefWindowProcW(Handle, WM_NCHITTEST, 0, MAKELPARAM(screen.X, screen.Y)));
}

} // namespace falvik
