/*
 * Gives the window program its Windows services: a debug console, UTF-8 arguments, a title bar
 * that follows the system theme, and monitor scaling. The scaling arithmetic builds on every
 * system, while the rest needs _WIN32. For the theme, isThemeChangeMessage tells when
 * applyTitleBarTheme is worth calling again; for the size, the value from monitorDpiNearest suits
 * scaledWindowRect.
 */
#include "platform/windows/win32_desktop.h"

namespace tijorix::win32 {

WindowRect scaledWindowRect(int x, int y, int width, int height, unsigned dpi) {
    // 96 dpi is a scale of 1, and 0 is treated as 96. At 120 dpi the scale is 1.25, so a width of
    // 1280 becomes 1600 and 101 becomes 126, since the fraction is cut off.
    const double scale = static_cast<double>(dpi == 0 ? 96 : dpi) / 96.0;
    const auto cut = [scale](int v) { return static_cast<int>(v * scale); };
    return {cut(x), cut(y), cut(width), cut(height)};
}

}  // namespace tijorix::win32

#ifdef _WIN32

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <dwmapi.h>
#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <io.h>

namespace tijorix::win32 {

namespace {

// DWMWA_USE_IMMERSIVE_DARK_MODE: 20 from Windows 10 20H1 on; builds before
// that took 19 for the same attribute.
constexpr DWORD kImmersiveDarkMode = 20;
constexpr DWORD kImmersiveDarkModeBefore20H1 = 19;

// True only for a file or a pipe; a missing handle or a character device such as a console counts
// as not redirected.
bool isRedirected(DWORD which) {
    const HANDLE h = GetStdHandle(which);
    if (h == nullptr || h == INVALID_HANDLE_VALUE) return false;
    const DWORD type = GetFileType(h);
    return type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE;
}

void reopenOnConsole(FILE* stream, int fd) {
    FILE* reopened = nullptr;
    if (freopen_s(&reopened, "CONOUT$", "w", stream) != 0 || reopened == nullptr) {
        // The stream could not be reopened on the console: point the
        // descriptor at standard output's instead.
        _dup2(_fileno(stdout), fd);
    }
}

}  // namespace

bool attachDebugConsole() {
    // Both streams are examined before a console is attached, because attaching can change the
    // standard handles. A stream sent to a file or pipe is then left alone.
    const bool outRedirected = isRedirected(STD_OUTPUT_HANDLE);
    const bool errRedirected = isRedirected(STD_ERROR_HANDLE);
    bool attached = AttachConsole(ATTACH_PARENT_PROCESS) != 0;
    // Started without a parent console, the program opens one of its own only under a debugger.
    if (!attached && IsDebuggerPresent()) attached = AllocConsole() != 0;
    if (!attached) return false;
    if (!outRedirected) reopenOnConsole(stdout, 1);
    if (!errRedirected) reopenOnConsole(stderr, 2);
    // Unbuffered, so error messages show even if the program ends abruptly.
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    return true;
}

std::string toUtf8(const std::wstring& text) {
    if (text.empty()) return {};
    // The first call measures and the second fills. The length is passed explicitly, so no
    // terminator is counted. Invalid UTF-16, such as a lone surrogate, makes the call fail and
    // gives an empty string.
    const int size = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    if (size <= 0) return {};
    std::string out(static_cast<size_t>(size), '\0');
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), out.data(),
                            size, nullptr, nullptr) != size)
        return {};
    return out;
}

std::vector<std::string> splitCommandLineUtf8(const wchar_t* commandLine) {
    std::vector<std::string> out;
    if (commandLine == nullptr) return out;
    int count = 0;
    wchar_t** argv = CommandLineToArgvW(commandLine, &count);
    if (argv == nullptr) return out;
    // Starts at 1 to skip the program name. An argument that cannot be converted stays as an empty
    // string, so later ones keep their positions.
    for (int i = 1; i < count; ++i) out.push_back(toUtf8(argv[i]));
    // The array and its strings are one block, released by this single call after the copies are
    // made.
    LocalFree(argv);
    return out;
}

std::vector<std::string> commandLineArgumentsUtf8() { return splitCommandLineUtf8(GetCommandLineW()); }

std::optional<bool> systemUsesDarkApps() {
    DWORD value = 0;
    DWORD size = sizeof(value);
    const LSTATUS status =
        RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                     L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &value, &size);
    // A value that is absent or not a DWORD means the preference is unknown, which differs from
    // light.
    if (status != ERROR_SUCCESS) return std::nullopt;
    return value == 0;
}

bool setDarkTitleBar(void* window, bool dark) {
    const HWND hwnd = static_cast<HWND>(window);
    if (hwnd == nullptr || !IsWindow(hwnd)) return false;
    const BOOL value = dark ? TRUE : FALSE;
    if (SUCCEEDED(DwmSetWindowAttribute(hwnd, kImmersiveDarkMode, &value, sizeof(value)))) return true;
    return SUCCEEDED(DwmSetWindowAttribute(hwnd, kImmersiveDarkModeBefore20H1, &value, sizeof(value)));
}

TitleBarTheme applyTitleBarTheme(void* window) {
    TitleBarTheme theme;
    theme.dark = systemUsesDarkApps();
    // With an unknown preference the title bar is left as it is.
    if (theme.dark) theme.applied = setDarkTitleBar(window, *theme.dark);
    return theme;
}

bool isThemeChangeMessage(unsigned message, std::uintptr_t /*wParam*/, std::intptr_t lParam) {
    if (message == WM_DWMCOLORIZATIONCOLORCHANGED) return true;
    if (message == WM_SETTINGCHANGE && lParam != 0) {
        // The app mode switch arrives as a setting change named so.
        const auto* area = reinterpret_cast<const wchar_t*>(lParam);
        return std::wcscmp(area, L"ImmersiveColorSet") == 0;
    }
    return false;
}

unsigned monitorDpiNearest(int x, int y) {
    const HMONITOR monitor = MonitorFromPoint(POINT{x, y}, MONITOR_DEFAULTTONEAREST);
    // Looked up by name: the call is in shcore.dll from Windows 8.1 on.
    using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    if (HMODULE shcore = LoadLibraryW(L"Shcore.dll")) {
        auto fn = reinterpret_cast<GetDpiForMonitorFn>(
            reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")));
        UINT dpiX = 0;
        UINT dpiY = 0;
        const bool ok = fn != nullptr && SUCCEEDED(fn(monitor, 0 /* MDT_EFFECTIVE_DPI */, &dpiX, &dpiY));
        // The function pointer is valid only while the library is loaded, so the call comes before
        // this.
        FreeLibrary(shcore);
        if (ok && dpiX > 0) return dpiX;
    }
    // Without a usable answer the result is 96, which scaledWindowRect turns into no scaling.
    return 96;
}

}  // namespace tijorix::win32

#endif
