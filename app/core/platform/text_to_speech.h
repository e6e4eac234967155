#pragma once

#include <QString>

namespace tijorix {

// Speaks short confirmations and payment announcements.
class TextToSpeech {
public:
    virtual ~TextToSpeech() = default;
    // language is a BCP-47 tag such as "hi-IN"; rate, pitch and volume follow
    // the usual 0..1 / 0.5..2 conventions of the engine.
    virtual void speak(const QString& text, const QString& language = QStringLiteral("hi-IN"),
                       double rate = 0.5, double pitch = 1.0, double volume = 1.0) = 0;
    virtual void stop() {}
    virtual bool isAvailable() const { return true; }
};

// Says nothing; used where no speech engine exists.
class SilentTextToSpeech final : public TextToSpeech {
public:
    void speak(const QString&, const QString&, double, double, double) override {}
    bool isAvailable() const override { return false; }
};

}  // namespace tijorix
