#pragma once

#include "platform/text_to_speech.h"

#include <memory>

class QTextToSpeech;

namespace tijorix {

// Qt TextToSpeech (speech-dispatcher on Linux). Chooses a voice of the asked
// language when the engine has one, else keeps the default voice.
class QtTextToSpeech final : public TextToSpeech {
public:
    QtTextToSpeech();
    ~QtTextToSpeech() override;
    void speak(const QString& text, const QString& language, double rate, double pitch,
               double volume) override;
    void stop() override;
    bool isAvailable() const override;

private:
    std::unique_ptr<QTextToSpeech> engine_;
};

}  // namespace tijorix
