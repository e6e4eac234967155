#pragma once

#include <QString>
#include <optional>

#include "foundation/timestamp.h"
#include "legal/legal_settings.h"

namespace tijorix {

// Records that the owner accepted the current version of the built-in legal
// pack. Everything lives in the preferences store, so the shared instance
// carries no state of its own and always reads the registered store.
class LegalService {
public:
    static constexpr const char* kCurrentVersion = "1.0.0";
    static constexpr const char* kEffectiveDate = "13 September 2026";
    // Where the acceptance is kept (see LegalSettings).
    static constexpr const char* kAcceptedVersionKey = LegalSettings::kAcceptedVersion;
    static constexpr const char* kAcceptedAtKey = LegalSettings::kAcceptedAt;


    // True only when the stored accepted version is exactly the current one.
    bool hasAcceptedCurrent() const;
    // Stores the current version and the moment of acceptance.
    void acceptCurrent();
    // Withdraws acceptance (account deletion): removes both keys.
    void revoke();

    // The stored accepted version and moment, if any.
    std::optional<QString> acceptedVersion() const;
    std::optional<Timestamp> acceptedAt() const;
};

}  // namespace tijorix
