#include "legal/legal_service.h"

#include "platform/clock.h"
#include "platform/platform.h"
#include "platform/preferences_store.h"

namespace tijorix {

bool LegalService::hasAcceptedCurrent() const {
    return acceptedVersion() == QString::fromLatin1(kCurrentVersion);
}

void LegalService::acceptCurrent() {
    auto& prefs = Platform::prefs();
    prefs.setString(kAcceptedVersionKey, kCurrentVersion);
    prefs.setString(kAcceptedAtKey, Platform::clock().now().toString());
    prefs.sync();
}

void LegalService::revoke() {
    auto& prefs = Platform::prefs();
    prefs.remove(kAcceptedVersionKey);
    prefs.remove(kAcceptedAtKey);
    prefs.sync();
}

std::optional<QString> LegalService::acceptedVersion() const {
    return Platform::prefs().getString(kAcceptedVersionKey);
}

std::optional<Timestamp> LegalService::acceptedAt() const {
    const auto text = Platform::prefs().getString(kAcceptedAtKey);
    if (!text) return std::nullopt;
    return Timestamp::parse(*text);
}

}  // namespace tijorix
