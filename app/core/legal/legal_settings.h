#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace tijorix {

class PreferencesStore;

// The stored legal acceptance: which version of the legal pack the owner
// accepted and when. These keys are written and read only here.
class LegalSettings {
public:
    static constexpr const char* kAcceptedVersion = "legal_accepted_version";
    static constexpr const char* kAcceptedAt = "legal_accepted_at";
    static QStringList keys();

    LegalSettings();
    explicit LegalSettings(PreferencesStore& store);

    std::optional<QString> acceptedVersion() const;
    std::optional<QString> acceptedAt() const;  // the stored time stamp text
    // Stores both and writes them to disk.
    void setAccepted(const QString& version, const QString& at);
    void clear();

private:
    PreferencesStore& store_;
};

}  // namespace tijorix
