/*
 * Speaks text through one Qt engine that lives as long as the object, setting locale, rate, pitch
 * and volume anew before each utterance.
 */
#include "platform/qt_text_to_speech.h"

#include <QLocale>
#include <QTextToSpeech>

namespace tijorix {

QtTextToSpeech::QtTextToSpeech() : engine_(std::make_unique<QTextToSpeech>()) {}
QtTextToSpeech::~QtTextToSpeech() = default;

bool QtTextToSpeech::isAvailable() const {
    return engine_ && engine_->state() != QTextToSpeech::Error;
}

void QtTextToSpeech::speak(const QString& text, const QString& language, double rate,
                           double pitch, double volume) {
    if (!isAvailable()) return;
    const QLocale wanted(language);
    // Only the language is compared, so "hi-IN" takes the first Hindi locale of whatever country.
    // Without a match the engine's current locale stays.
    for (const QLocale& l : engine_->availableLocales()) {
        if (l.language() == wanted.language()) {
            engine_->setLocale(l);
            break;
        }
    }
    // Qt's rate and pitch run from -1 to 1 with 0 as normal.
    engine_->setRate(qBound(-1.0, (rate - 0.5) * 2.0, 1.0));
    // A pitch of 1.0 maps to 0, 0.5 to -0.5 and 2.0 to 1; the rate above maps 0.5 to 0.
    engine_->setPitch(qBound(-1.0, pitch - 1.0, 1.0));
    engine_->setVolume(qBound(0.0, volume, 1.0));
    engine_->say(text);
}

void QtTextToSpeech::stop() {
    if (engine_) engine_->stop();
}

}  // namespace tijorix
