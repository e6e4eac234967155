/*
 * Turns a received amount into a spoken sentence in the shopkeeper's language and hands it to the
 * platform's text-to-speech. announcePayment drives the rest: it checks the switch, formats the
 * amount, probes the engine, picks sentence and locale, then speaks. The switch and the language
 * live in SoundboxSettings, and prepared_ remembers a successful probe. Exceptions end here, so a
 * failed announcement can't interrupt the caller.
 */
#include "devices/soundbox_service.h"

#include "devices/soundbox_settings.h"

#include "platform/platform.h"
#include "platform/preferences_store.h"
#include "platform/text_to_speech.h"
#include "foundation/log.h"
#include "foundation/money.h"

#include <cmath>

namespace tijorix {

namespace {
const QString kHindi = QStringLiteral("hi");
const QString kHindiLocale = QStringLiteral("hi-IN");
}  // namespace


// The match is exact and case-sensitive. "hi", an empty code and forms such as "EN" or "en-IN" all
// reach the Hindi sentence at the end, so there is no failure result to handle.
SoundboxService::Announcement SoundboxService::announcementFor(const QString& code, const QString& a) {
    if (code == QLatin1String("mr"))
        return {QStringLiteral("mr-IN"), QStringLiteral("Tijorix var ") + a + QStringLiteral(" rupaye prapta jhale!")};
    if (code == QLatin1String("gu"))
        return {QStringLiteral("gu-IN"), QStringLiteral("Tijorix par ") + a + QStringLiteral(" rupiya malya!")};
    if (code == QLatin1String("ta"))
        return {QStringLiteral("ta-IN"), QStringLiteral("Tijorix il ") + a + QStringLiteral(" roobai petrappattadhu!")};
    if (code == QLatin1String("te"))
        return {QStringLiteral("te-IN"), QStringLiteral("Tijorix lo ") + a + QStringLiteral(" roopayalu andukunnamu!")};
    if (code == QLatin1String("bn"))
        return {QStringLiteral("bn-IN"), QStringLiteral("Tijorix e ") + a + QStringLiteral(" taka peyechhi!")};
    if (code == QLatin1String("kn"))
        return {QStringLiteral("kn-IN"),
                QStringLiteral("Tijorix nalli ") + a + QStringLiteral(" roopayi sweekarisalagide!")};
    if (code == QLatin1String("ml"))
        return {QStringLiteral("ml-IN"), QStringLiteral("Tijorix il ") + a + QStringLiteral(" roopa labhichu!")};
    if (code == QLatin1String("or"))
        return {QStringLiteral("or-IN"), QStringLiteral("Tijorix re ") + a + QStringLiteral(" tanka prapta hela!")};
    if (code == QLatin1String("en"))
        return {QStringLiteral("en-IN"), QStringLiteral("Received Rupees ") + a + QStringLiteral(" on Tijorix!")};
    return {kHindiLocale, QStringLiteral("Tijorix pe ") + a + QStringLiteral(" rupaye prapt hue!")};
}

QString SoundboxService::amountText(double amount) {
    if (!std::isfinite(amount)) return {};
    // Decide on the paise a person would read, not on the binary value:
    // 6.000000000000001 and 99.999999999 are whole rupees.
    const double paise = money::roundPaise(amount);
    // Two different paise amounts lie at least 0.01 apart, so half of that absorbs binary noise
    // without swallowing a real paisa: 99.01 is 0.01 from 99 and keeps its two decimals.
    if (std::fabs(paise - std::round(paise)) < 0.005) return money::whole(paise);
    return money::fixed(paise, 2);
}

// Settings are opened anew on each call, so no copy held here can go stale.
bool SoundboxService::isSoundboxEnabled() const { return SoundboxSettings().enabled(); }

void SoundboxService::setSoundboxEnabled(bool on) { SoundboxSettings().setEnabled(on); }

QString SoundboxService::getSoundboxLanguage() const {
    return SoundboxSettings().language(kHindi);
}

void SoundboxService::setSoundboxLanguage(const QString& code) {
    SoundboxSettings().setLanguage(code);
}

void SoundboxService::init() {
    // Only success is remembered; after a false result or an exception the next announcement
    // probes again.
    if (prepared_) return;
    try {
        prepared_ = Platform::tts().isAvailable();
    } catch (...) {
        prepared_ = false;
    }
}

bool SoundboxService::speak(const QString& sentence, const QString& locale) {
    try {
        Platform::tts().speak(sentence, locale, kSpeechRate, kPitch, kVolume);
        // True means the engine took the call without throwing, not that anything was heard.
        return true;
    } catch (const std::exception& e) {
        debugLog(QStringLiteral("Soundbox speech error: ") + QString::fromUtf8(e.what()));
    } catch (...) {
        debugLog(QStringLiteral("Soundbox speech error"));
    }
    return false;
}

void SoundboxService::announcePayment(double amount, const std::optional<QString>& languageCode) {
    try {
        if (!isSoundboxEnabled()) return;
        const QString a = amountText(amount);
        if (a.isEmpty()) return;  // nothing sensible to say for NaN or infinity
        init();
        // A code passed by the caller wins over the stored language, even an empty one.
        const QString code = languageCode ? *languageCode : getSoundboxLanguage();
        const Announcement said = announcementFor(code, a);
        if (speak(said.sentence, said.locale)) return;
        // Only the locale changes: a Tamil sentence goes out again, still in Tamil, under hi-IN.
        speak(said.sentence, kHindiLocale);  // one retry in Hindi, then silence
    } catch (...) {
        // The payment flow never hears about the soundbox.
    }
}

}  // namespace tijorix
