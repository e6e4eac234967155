// The Windows unit of the platform layer, tested on Windows itself or, on
// Linux, cross-compiled with MinGW-w64 and run under Wine (run_under_wine.sh).
// The program is linked with the program's own resource script, so the
// version resource, the manifest and the icon are checked as tijorix.exe
// carries them. No test framework: each failed check prints a line and the
// exit code is the number of failures.

#include "platform/windows/win32_desktop.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace tijorix::win32;

namespace {

// Raised only by check() and returned by main(), so zero means that every check passed.
int failures = 0;

// Records a failure and carries on. A caller whose later steps depend on the result has to return
// by itself, as titleBarTheme() does without a registry key and resources() without version data.
void check(bool ok, const char* what) {
    std::printf("%s  %s\n", ok ? "ok  " : "FAIL", what);
    if (!ok) ++failures;
}

void scaledRects() {
    struct Case {
        unsigned dpi;
        WindowRect want;
    };
    // Fractions are cut off, not rounded: at 120 dpi 10 * 120 / 96 = 12.5 becomes 12, and at 168
    // dpi 17.5 becomes 17, while 1280 becomes exactly 1600 and 2240. A dpi of 0 must act like 96
    // and leave the rectangle as it is.
    const Case cases[] = {
        {96, {10, 10, 1280, 720}},
        {120, {12, 12, 1600, 900}},
        {144, {15, 15, 1920, 1080}},
        {168, {17, 17, 2240, 1260}},
        {0, {10, 10, 1280, 720}},
    };
    for (const Case& c : cases)
        check(scaledWindowRect(10, 10, 1280, 720, c.dpi) == c.want, "window rectangle scaled by dpi / 96");
}

void commandLine() {
    // "राम" and "₹500" in UTF-16, quoted paths with spaces, an empty argument.
    const wchar_t* line = L"C:\\Tijorix\\tijorix.exe --data-dir \"C:\\Dukaan Ram\" \x0930\x093E\x092E \x20B9\x0035\x0030\x0030 \"\"";
    const std::vector<std::string> args = splitCommandLineUtf8(line);
    // The literal for the rupee sign is closed before "500" because a hex escape takes in every
    // hex digit that follows. The wide line above writes those digits as escapes for the same
    // reason.
    const std::vector<std::string> want = {"--data-dir", "C:\\Dukaan Ram", "\xE0\xA4\xB0\xE0\xA4\xBE\xE0\xA4\xAE",
                                           "\xE2\x82\xB9" "500", ""};
    check(args == want, "arguments split, program dropped, each as UTF-8");

    // 0xD800 is the first half of a surrogate pair and 'b' cannot be its second half. The whole
    // result must be empty, without keeping the valid letters around it.
    const std::wstring unpaired = {L'a', static_cast<wchar_t>(0xD800), L'b'};
    check(toUtf8(unpaired).empty(), "an argument that cannot be converted becomes empty");
    check(splitCommandLineUtf8(L"tijorix.exe").empty(), "no arguments besides the program");
}

// Owns a registry handle for the length of a test and closes it on every way out, including the
// early return in titleBarTheme().
struct PersonalizeKey {
    HKEY key = nullptr;
    PersonalizeKey() {
        // Opens the key or creates it where it does not exist yet, so the test does not depend on
        // the setting having been used before. Failure is noticed by key still being null.
        RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize", 0,
                        nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key, nullptr);
    }
    ~PersonalizeKey() {
        if (key) RegCloseKey(key);
    }
    void set(DWORD value) {
        RegSetValueExW(key, L"AppsUseLightTheme", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    }
    void remove() { RegDeleteValueW(key, L"AppsUseLightTheme"); }
};

// Leaves every message to the system's default handling, so the test window adds no behaviour of
// its own.
LRESULT CALLBACK plainProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) { return DefWindowProcW(hwnd, msg, w, l); }

// Walks the setting through its three states, 0, 1 and absent, and after each change asks both for
// the setting and for what was applied to a real window. The order matters at the end: the value
// must exist before its removal can show the unknown state.
void titleBarTheme() {
    PersonalizeKey personalize;
    check(personalize.key != nullptr, "the Personalize key can be opened");
    if (!personalize.key) return;

    WNDCLASSW wc{};
    wc.lpfnWndProc = plainProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"TijorixTitleBarTest";
    RegisterClassW(&wc);
    // The style lacks WS_VISIBLE and ShowWindow() is not called, so the window exists without
    // appearing on screen.
    HWND hwnd = CreateWindowExW(0, wc.lpszClassName, L"Tijorix", WS_OVERLAPPEDWINDOW, 10, 10, 320, 200, nullptr,
                                nullptr, wc.hInstance, nullptr);

    personalize.set(0);
    check(systemUsesDarkApps() == std::optional<bool>(true), "AppsUseLightTheme 0: dark apps");
    const TitleBarTheme dark = applyTitleBarTheme(hwnd);
    check(dark.dark == std::optional<bool>(true), "dark title bar asked for");
    // Whether the window manager accepts the attribute depends on the system the test runs on, so
    // this is printed for information and not counted as a check.
    std::printf("      (window manager %s the attribute)\n", dark.applied ? "took" : "did not take");

    personalize.set(1);
    check(systemUsesDarkApps() == std::optional<bool>(false), "AppsUseLightTheme 1: light apps");
    check(applyTitleBarTheme(hwnd).dark == std::optional<bool>(false), "light title bar asked for");

    personalize.remove();
    check(!systemUsesDarkApps().has_value(), "no value: nothing known");
    const TitleBarTheme untouched = applyTitleBarTheme(hwnd);
    check(!untouched.dark.has_value() && !untouched.applied, "no value: the title bar is left alone");

    check(!setDarkTitleBar(nullptr, true), "no window: nothing set");
    if (hwnd) DestroyWindow(hwnd);
}

void themeMessages() {
    check(isThemeChangeMessage(WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0), "colourisation change");
    // WM_SETTINGCHANGE carries a pointer to the setting's name in lParam. Only the colour set's
    // name may count, and a null pointer, checked below, must not be read as a string.
    check(isThemeChangeMessage(WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"ImmersiveColorSet")),
          "app mode switch");
    check(!isThemeChangeMessage(WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl")), "other setting change");
    check(!isThemeChangeMessage(WM_SETTINGCHANGE, 0, 0), "setting change without a name");
    check(!isThemeChangeMessage(WM_SIZE, 0, 0), "size");
}

// Looks up one text of the version resource, for example \StringFileInfo\040904e4\ProductName,
// where 040904e4 is US English with code page 1252. The pointer found leads into info, so the text
// is copied out; a missing or empty entry gives an empty string.
std::wstring versionString(const std::vector<BYTE>& info, const wchar_t* name) {
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904e4\\") + name;
    void* value = nullptr;
    UINT size = 0;
    if (!VerQueryValueW(info.data(), path.c_str(), &value, &size) || size == 0) return {};
    return std::wstring(static_cast<const wchar_t*>(value));
}

void resources() {
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(self, &handle);
    check(size > 0, "a version resource");
    if (size == 0) return;
    std::vector<BYTE> info(size);
    GetFileVersionInfoW(self, 0, size, info.data());
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT fixedSize = 0;
    VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &fixedSize);
    // MAKELONG takes the low word first: MAKELONG(0, 1) is major 1, minor 0, and MAKELONG(1, 0) is
    // build 0, revision 1, which together read 1.0.0.1.
    check(fixed && fixed->dwFileVersionMS == MAKELONG(0, 1) && fixed->dwFileVersionLS == MAKELONG(1, 0),
          "file version 1.0.0.1");
    check(fixed && fixed->dwProductVersionMS == MAKELONG(0, 1) && fixed->dwProductVersionLS == MAKELONG(1, 0),
          "product version 1.0.0.1");
    check(versionString(info, L"ProductName") == L"tijorix", "product name tijorix");
    check(versionString(info, L"InternalName") == L"tijorix", "internal name tijorix");
    check(versionString(info, L"FileDescription") == L"tijorix", "file description tijorix");
    check(versionString(info, L"OriginalFilename") == L"tijorix.exe", "file name tijorix.exe");
    check(versionString(info, L"ProductVersion") == L"1.0.0+1", "version shown as 1.0.0+1");

    check(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(101)) != nullptr, "icon resource 101");

    // Type 24 is RT_MANIFEST, and 1 is the id used for a program's own manifest. If it is not
    // found the string stays empty and the three searches below fail one by one.
    HRSRC res = FindResourceW(nullptr, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    std::string manifest;
    if (res) {
        HGLOBAL data = LoadResource(nullptr, res);
        // Resource data has no terminating zero, so its length has to come from SizeofResource().
        manifest.assign(static_cast<const char*>(LockResource(data)), SizeofResource(nullptr, res));
    }
    check(manifest.find("level=\"asInvoker\"") != std::string::npos, "manifest: asInvoker");
    check(manifest.find(">PerMonitorV2<") != std::string::npos, "manifest: per-monitor DPI awareness v2");
    check(manifest.find("8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a") != std::string::npos, "manifest: Windows 10 and later");
}

}  // namespace

int main() {
    scaledRects();
    commandLine();
    themeMessages();
    titleBarTheme();
    resources();
    std::printf("%d failure(s)\n", failures);
    return failures;
}
