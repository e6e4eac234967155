#pragma once

// What the desktop program asks of Windows itself: the console it was started
// from, its command line as UTF-8, the system's light or dark app mode and the
// title bar that follows it, and the window rectangle for a monitor's DPI.
//
// No Qt here, and no <windows.h> in this header: window handles travel as
// void* (a QWidget's winId() cast). The unit is compiled into the program on
// Windows, and on Linux by the MinGW-w64 cross compiler for its test program,
// which runs under Wine (tests/windows/).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tijorix::win32 {

struct WindowRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const WindowRect&, const WindowRect&) = default;
};

// The window's rectangle in pixels for a monitor of `dpi` dots per inch: each
// logical coordinate times dpi / 96, the fraction cut off. At 144 dpi (150 %)
// the window of (10, 10) and 1280 x 720 opens at (15, 15) with 1920 x 1080.
WindowRect scaledWindowRect(int x, int y, int width, int height, unsigned dpi);

#ifdef _WIN32

// A program of the GUI subsystem has no console. When it was started from one
// (cmd, PowerShell), attach to it; when there is none and a debugger is
// present, allocate one. Then standard output and error go to that console,
// unless they were redirected to a file or pipe, which stay. Returns whether
// a console is now attached.
bool attachDebugConsole();

// Converts UTF-16 to UTF-8. Text that cannot be converted (an unpaired
// surrogate) becomes an empty text.
std::string toUtf8(const std::wstring& text);

// Splits a command line the way the system does, drops the first argument (the
// program) and converts each of the others to UTF-8.
std::vector<std::string> splitCommandLineUtf8(const wchar_t* commandLine);
// The same for this process's own command line.
std::vector<std::string> commandLineArgumentsUtf8();

// The current user's "AppsUseLightTheme" value under
// Software\Microsoft\Windows\CurrentVersion\Themes\Personalize: true when apps
// use the dark theme (the value is 0), false when light, nothing when the value
// cannot be read.
std::optional<bool> systemUsesDarkApps();

struct TitleBarTheme {
    std::optional<bool> dark;  // what the system asks for; nothing: left alone
    bool applied = false;      // the window manager took the attribute
};
// Asks the desktop window manager for the dark title bar exactly when the
// system uses dark apps. When the value cannot be read, the title bar is left
// in the system's default style.
TitleBarTheme applyTitleBarTheme(void* window);
// Sets the immersive dark mode attribute of `window`; returns whether the
// window manager accepted it.
bool setDarkTitleBar(void* window, bool dark);

// Whether a window message means the system's colours or app mode may have
// changed, so the title bar theme is to be applied again.
bool isThemeChangeMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);

// The DPI of the monitor nearest to the point (96 when it cannot be told).
unsigned monitorDpiNearest(int x, int y);

#endif

}  // namespace tijorix::win32
