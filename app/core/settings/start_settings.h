#pragma once

#include <QString>
#include <QStringList>

namespace tijorix {

class PreferencesStore;

// What the start of the app remembers: whether the introduction was seen,
// and whether the credential-free developer entry is offered on the sign-in
// screen of a release build. These keys are written and read only here.
class StartSettings {
public:
    static constexpr const char* kOnboardingCompleted = "onboarding_completed";
    static constexpr const char* kDevOfflineMode = "dev_offline_mode_enabled";
    static QStringList keys();

    StartSettings();
    explicit StartSettings(PreferencesStore& store);

    bool onboardingCompleted() const;  // false when never set
    // Stores the flag and writes it to disk.
    void setOnboardingCompleted(bool done);
    bool devOfflineMode() const;       // false when never set
    void setDevOfflineMode(bool on);

private:
    PreferencesStore& store_;
};

}  // namespace tijorix
