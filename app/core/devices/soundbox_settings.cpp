/*
 * Passes the two soundbox choices straight through to a preferences store held by reference;
 * nothing is cached here, and the store has to outlive the object.
 */
#include "devices/soundbox_settings.h"

#include "platform/platform.h"
#include "platform/preferences_store.h"

namespace tijorix {

namespace {
QString key(const char* k) { return QString::fromLatin1(k); }
}  // namespace

QStringList SoundboxSettings::keys() { return {key(kEnabled), key(kLanguage)}; }

SoundboxSettings::SoundboxSettings() : store_(Platform::prefs()) {}
SoundboxSettings::SoundboxSettings(PreferencesStore& store) : store_(store) {}

// The default of true means announcements are on until someone turns them off.
bool SoundboxSettings::enabled() const { return store_.boolOr(key(kEnabled), true); }
QString SoundboxSettings::language(const QString& fallback) const { return store_.stringOr(key(kLanguage), fallback); }
void SoundboxSettings::setEnabled(bool on) { store_.setBool(key(kEnabled), on); }
void SoundboxSettings::setLanguage(const QString& code) { store_.setString(key(kLanguage), code); }

}  // namespace tijorix
