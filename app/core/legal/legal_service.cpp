/*
 * Keeps the owner's acceptance of the legal pack as two preference entries, a version and a
 * moment, which are written or removed together and then synced. Every call goes to the registered
 * store, so raising the current version makes an earlier acceptance stop counting.
 */
#include "legal/legal_service.h"

#include "platform/clock.h"
#include "platform/platform.h"
#include "platform/preferences_store.h"

namespace tijorix {

LegalService& LegalService::instance() {
    static LegalService service;
    return service;
}

bool LegalService::hasAcceptedCurrent() const {
    // With nothing stored the optional is empty and never equals a string, so a first run counts
    // as not accepted.
    return acceptedVersion() == QString::fromLatin1(kCurrentVersion);
}

void LegalService::acceptCurrent() {
    auto& prefs = Platform::prefs();
    prefs.setString(QString::fromLatin1(kAcceptedVersionKey), QString::fromLatin1(kCurrentVersion));
    prefs.setString(QString::fromLatin1(kAcceptedAtKey), Platform::clock().now().toString());
    prefs.sync();
}

void LegalService::revoke() {
    auto& prefs = Platform::prefs();
    prefs.remove(QString::fromLatin1(kAcceptedVersionKey));
    prefs.remove(QString::fromLatin1(kAcceptedAtKey));
    prefs.sync();
}

std::optional<QString> LegalService::acceptedVersion() const {
    return Platform::prefs().getString(QString::fromLatin1(kAcceptedVersionKey));
}

std::optional<Timestamp> LegalService::acceptedAt() const {
    const auto text = Platform::prefs().getString(QString::fromLatin1(kAcceptedAtKey));
    if (!text) return std::nullopt;
    return Timestamp::parse(*text);
}

}  // namespace tijorix
