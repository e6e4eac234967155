/*
 * Stores the chat host under a single key in whichever preferences store the constructor binds,
 * the platform's own by default; surrounding spaces are removed on reading, not on writing.
 */
#include "parties/whatsapp_settings.h"

#include "platform/platform.h"
#include "platform/preferences_store.h"

namespace tijorix {

QStringList WhatsAppSettings::keys() { return {QString::fromLatin1(kChatHost)}; }

WhatsAppSettings::WhatsAppSettings() : store_(Platform::prefs()) {}
WhatsAppSettings::WhatsAppSettings(PreferencesStore& store) : store_(store) {}

QString WhatsAppSettings::chatHost() const {
    return store_.stringOr(QString::fromLatin1(kChatHost), QString()).trimmed();
}

void WhatsAppSettings::setChatHost(const QString& host) { store_.setString(QString::fromLatin1(kChatHost), host); }

}  // namespace tijorix
