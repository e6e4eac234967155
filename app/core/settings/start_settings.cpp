/*
 * Reads and writes the start-up flags straight through a preferences store, keeping no copy, so a
 * getter reflects what the store holds at that moment.
 */
#include "settings/start_settings.h"

#include "platform/platform.h"
#include "platform/preferences_store.h"

namespace tijorix {

namespace {
QString key(const char* k) { return QString::fromLatin1(k); }
}  // namespace

QStringList StartSettings::keys() { return {key(kOnboardingCompleted), key(kDevOfflineMode)}; }

StartSettings::StartSettings() : store_(Platform::prefs()) {}
// Keeps a reference, so the store must outlive this object.
StartSettings::StartSettings(PreferencesStore& store) : store_(store) {}

bool StartSettings::onboardingCompleted() const { return store_.boolOr(key(kOnboardingCompleted), false); }

void StartSettings::setOnboardingCompleted(bool done) {
    store_.setBool(key(kOnboardingCompleted), done);
    // Writes the flag out now instead of leaving it to a later sync.
    store_.sync();
}

bool StartSettings::devOfflineMode() const { return store_.boolOr(key(kDevOfflineMode), false); }
void StartSettings::setDevOfflineMode(bool on) { store_.setBool(key(kDevOfflineMode), on); }

}  // namespace tijorix
