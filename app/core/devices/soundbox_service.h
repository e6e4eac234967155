#pragma once

#include "devices/soundbox_settings.h"

#include <QString>
#include <memory>
#include <optional>

namespace tijorix {

// The payment "soundbox": announces each received payment aloud, in the
// shop's chosen Indian language, through the speech engine. The on/off flag
// and the language live in the preferences store.
class SoundboxService {
public:
    // Where the choices are kept (see SoundboxSettings).
    static constexpr const char* kEnabledPref = SoundboxSettings::kEnabled;
    static constexpr const char* kLanguagePref = SoundboxSettings::kLanguage;
    static constexpr double kSpeechRate = 0.45;
    static constexpr double kVolume = 1.0;
    static constexpr double kPitch = 1.0;


    // One announcement: the voice locale ("hi-IN") and the sentence.
    struct Announcement {
        QString locale;
        QString sentence;
    };
    // The sentence for a language code; an unknown code speaks Hindi.
    static Announcement announcementFor(const QString& languageCode, const QString& amountText);
    // The amount as spoken: no decimals when it is whole rupees (after
    // rounding to paise, so 6.000000000000001 reads "6"), else two decimals
    // ("99.50"). Empty for an amount that is not a finite number.
    static QString amountText(double amount);

    // Says the amount in the given language, or the stored one. Never fails:
    // off, a non-finite amount or an engine that fails twice says nothing.
    void announcePayment(double amount, const std::optional<QString>& languageCode = std::nullopt);

    bool isSoundboxEnabled() const;
    void setSoundboxEnabled(bool on);
    QString getSoundboxLanguage() const;
    void setSoundboxLanguage(const QString& code);

    // Prepares the speech engine once; when it is not available the next
    // announcement tries again.
    void init();
    bool isPrepared() const { return prepared_; }

private:
    bool speak(const QString& sentence, const QString& locale);

    bool prepared_ = false;
};

}  // namespace tijorix
