/*
 * Holds the current theme and mirrors it as one flag in the preferences. Loading and toggling both
 * end in changed(), even when the store throws; the error is then just logged.
 */
#include "settings/theme_provider.h"

#include "platform/platform.h"
#include "platform/preferences_store.h"
#include "foundation/log.h"

#include <exception>

namespace tijorix {

namespace {

// Call only inside a catch block: the bare throw needs an exception in progress.
QString errorText() {
    try {
        throw;
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

}  // namespace

ThemeProvider::ThemeProvider(QObject* parent) : QObject(parent) { load(); }

void ThemeProvider::toggleTheme(bool isDark) {
    mode_ = isDark ? ThemeMode::dark : ThemeMode::light;
    try {
        Platform::prefs().setBool(QString::fromLatin1(kDarkModeKey), isDark);
    } catch (...) {
        debugLog(QStringLiteral("ThemeProvider save error: ") + errorText());
    }
    Q_EMIT changed();
}

void ThemeProvider::load() {
    // Set before the try, so a failing store gives light even if dark was current.
    bool dark = false;
    try {
        dark = Platform::prefs().getBool(QString::fromLatin1(kDarkModeKey)).value_or(false);
    } catch (...) {
        debugLog(QStringLiteral("ThemeProvider load error: ") + errorText());
    }
    mode_ = dark ? ThemeMode::dark : ThemeMode::light;
    Q_EMIT changed();
}

}  // namespace tijorix
