/*
 * Keeps four interface flags in memory and in the preferences, and derives the shared dense-layout
 * flag from two of them. Loading and the setters both recompute that flag before emitting
 * changed(), so listeners find it up to date.
 */
#include "settings/ui_prefs.h"

#include "platform/platform.h"
#include "platform/preferences_store.h"
#include "foundation/log.h"

#include <atomic>
#include <exception>

namespace tijorix {

namespace {

// One value for the whole process: with several UiPrefs objects, the last to recompute decides.
// Being atomic, it can be read from another thread without a lock.
std::atomic<bool> gDenseLayout{false};

QString errorText() {
    try {
        throw;
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

// Catches per flag, so one failed read does not stop the others from loading.
bool readFlag(const char* key, bool fallback) {
    try {
        return Platform::prefs().boolOr(QString::fromLatin1(key), fallback);
    } catch (...) {
        debugLog(QStringLiteral("UiPrefs load error: ") + errorText());
        return fallback;
    }
}

}  // namespace

UiPrefs::UiPrefs(QObject* parent) : QObject(parent) { load(); }

bool UiPrefs::denseLayout() { return gDenseLayout.load(); }

// With the defaults (false and true) this is false; turning on power user alone makes it true.
void UiPrefs::recomputeDense() { gDenseLayout.store(powerUser_ && denseTables_); }

void UiPrefs::load() {
    powerUser_ = readFlag(kPowerUserKey, false);
    denseTables_ = readFlag(kDenseTablesKey, true);
    showHints_ = readFlag(kShowHintsKey, true);
    sidePanel_ = readFlag(kSidePanelKey, true);
    recomputeDense();
    Q_EMIT changed();
}

// field must be a member of this object and key its matching preference. It is assigned first
// because recomputeDense() reads the members.
void UiPrefs::applyAndStore(bool& field, bool value, const char* key) {
    field = value;
    recomputeDense();
    Q_EMIT changed();
    try {
        Platform::prefs().setBool(QString::fromLatin1(key), value);
    } catch (...) {
        debugLog(QStringLiteral("UiPrefs save error: ") + errorText());
    }
}

void UiPrefs::setPowerUser(bool value) { applyAndStore(powerUser_, value, kPowerUserKey); }
void UiPrefs::setDenseTables(bool value) { applyAndStore(denseTables_, value, kDenseTablesKey); }
void UiPrefs::setShowHints(bool value) { applyAndStore(showHints_, value, kShowHintsKey); }
void UiPrefs::setSidePanel(bool value) { applyAndStore(sidePanel_, value, kSidePanelKey); }

}  // namespace tijorix
