#include "legal/legal_service.h"

#include "legal/legal_settings.h"

#include "platform/clock.h"
#include "platform/platform.h"
#include "platform/preferences_store.h"

namespace tijorix {

bool LegalService::hasAcceptedCurrent() const {
    return acceptedVersion() == QString::fromLatin1(kCurrentVersion);
}

void LegalService::acceptCurrent() {
    LegalSettings().setAccepted(QString::fromLatin1(kCurrentVersion), Platform::clock().now().toString());
}

void LegalService::revoke() { LegalSettings().clear(); }

std::optional<QString> LegalService::acceptedVersion() const { return LegalSettings().acceptedVersion(); }

std::optional<Timestamp> LegalService::acceptedAt() const {
    const auto text = LegalSettings().acceptedAt();
    if (!text) return std::nullopt;
    return Timestamp::parse(*text);
}

}  // namespace tijorix
