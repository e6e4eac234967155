/*
 * Gathers the preference keys of the settings classes into one table and finds the owner of a key
 * in it. The lists come from static methods of those classes, so a key added to one of them
 * appears here without an edit, while a new settings class needs its own row.
 */
#include "services/settings_catalog.h"

#include "ai/automation_settings.h"
#include "auth/security_settings.h"
#include "credit/loan_settings.h"
#include "devices/soundbox_settings.h"
#include "legal/legal_settings.h"
#include "parties/whatsapp_settings.h"
#include "sectors/sector_settings.h"
#include "settings/api_config.h"
#include "settings/locale_provider.h"
#include "settings/start_settings.h"
#include "settings/theme_provider.h"
#include "settings/ui_prefs.h"
#include "state/session_settings.h"

namespace tijorix {

const QList<SettingsCatalog::Module>& SettingsCatalog::modules() {
    // Built on the first call and shared afterwards, so the returned reference stays valid; C++
    // runs this initialisation once even when several threads arrive together.
    static const QList<Module> all{
        {QStringLiteral("StartSettings"), StartSettings::keys()},
        {QStringLiteral("SessionSettings"), SessionSettings::keys()},
        {QStringLiteral("SectorSettings"), SectorSettings::keys()},
        {QStringLiteral("SecuritySettings"), SecuritySettings::keys()},
        {QStringLiteral("ApiConfig"), ApiConfig::keys()},
        {QStringLiteral("LocaleProvider"), LocaleProvider::keys()},
        {QStringLiteral("ThemeProvider"), ThemeProvider::keys()},
        {QStringLiteral("UiPrefs"), UiPrefs::keys()},
        {QStringLiteral("LegalSettings"), LegalSettings::keys()},
        {QStringLiteral("SoundboxSettings"), SoundboxSettings::keys()},
        {QStringLiteral("WhatsAppSettings"), WhatsAppSettings::keys()},
        {QStringLiteral("AutomationSettings"), AutomationSettings::keys()},
        {QStringLiteral("LoanSettings"), {}, LoanSettings::keyPrefixes()},
    };
    return all;
}

QString SettingsCatalog::ownerOf(const QString& key) {
    // Exact keys are tried across all modules first, so a fixed key that happens to begin with
    // another module's prefix still belongs to the module that lists it.
    for (const Module& m : modules())
        if (m.keys.contains(key)) return m.name;
    // A prefix needs at least one character after it: for a prefix "x_", the key "x_7" matches and
    // "x_" alone does not. If several prefixes match, the module nearer the top of the table wins.
    for (const Module& m : modules())
        for (const QString& prefix : m.keyPrefixes)
            if (key.startsWith(prefix) && key.size() > prefix.size()) return m.name;
    return {};
}

}  // namespace tijorix
