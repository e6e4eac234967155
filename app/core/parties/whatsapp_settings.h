#pragma once

#include <QString>
#include <QStringList>

namespace tijorix {

class PreferencesStore;

// The stored click-to-chat host of WhatsApp links (a test or mirror host).
// This key is written and read only here.
class WhatsAppSettings {
public:
    static constexpr const char* kChatHost = "whatsapp_chat_host";
    static QStringList keys();

    WhatsAppSettings();
    explicit WhatsAppSettings(PreferencesStore& store);

    QString chatHost() const;  // trimmed; empty when none is stored
    void setChatHost(const QString& host);

private:
    PreferencesStore& store_;
};

}  // namespace tijorix
