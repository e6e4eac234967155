#pragma once

#include <QString>
#include <QStringList>

namespace tijorix {

class PreferencesStore;

// The stored soundbox choices: on/off and the language of the announcements.
// These keys are written and read only here.
class SoundboxSettings {
public:
    static constexpr const char* kEnabled = "soundbox_enabled";
    static constexpr const char* kLanguage = "soundbox_language";
    static QStringList keys();

    SoundboxSettings();
    explicit SoundboxSettings(PreferencesStore& store);

    bool enabled() const;  // true when never set
    // The stored language code, or `fallback` when none is stored.
    QString language(const QString& fallback) const;
    void setEnabled(bool on);
    void setLanguage(const QString& code);

private:
    PreferencesStore& store_;
};

}  // namespace tijorix
