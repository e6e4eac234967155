/*
 * Keeps three on/off switches in a preferences store. The getters share one guarded read, which
 * answers on when the store throws, while the setters write straight through and let the store's
 * exceptions reach the caller. No value is cached here, so a getter asks the store again at each
 * call.
 */
#include "ai/automation_settings.h"

#include "foundation/log.h"
#include "platform/platform.h"
#include "platform/preferences_store.h"

#include <exception>

namespace tijorix {

QStringList AutomationSettings::keys() {
    return {QString::fromLatin1(kHsnClassifier), QString::fromLatin1(kWhatsAppReminders),
            QString::fromLatin1(kLowStockAlerts)};
}

// The store is held by reference, so it has to outlive this object.
AutomationSettings::AutomationSettings() : store_(Platform::prefs()) {}
AutomationSettings::AutomationSettings(PreferencesStore& store) : store_(store) {}

bool AutomationSettings::read(const char* key) const {
    try {
        // The fallback true is what a switch gives until a value has been saved.
        return store_.boolOr(QString::fromLatin1(key), true);
    } catch (const std::exception& e) {
        debugLog(QStringLiteral("AutomationSettings read error: ") + QString::fromUtf8(e.what()));
        return true;
    }
}

bool AutomationSettings::hsnClassifier() const { return read(kHsnClassifier); }
bool AutomationSettings::whatsAppReminders() const { return read(kWhatsAppReminders); }
bool AutomationSettings::lowStockAlerts() const { return read(kLowStockAlerts); }

void AutomationSettings::setHsnClassifier(bool on) { store_.setBool(QString::fromLatin1(kHsnClassifier), on); }
void AutomationSettings::setWhatsAppReminders(bool on) {
    store_.setBool(QString::fromLatin1(kWhatsAppReminders), on);
}
void AutomationSettings::setLowStockAlerts(bool on) { store_.setBool(QString::fromLatin1(kLowStockAlerts), on); }

}  // namespace tijorix
