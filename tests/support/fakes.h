#pragma once

#include "platform/text_to_speech.h"

#include <QStringList>

namespace tijorix::testing {

// Records every sentence it was asked to speak.
class RecordingTextToSpeech final : public TextToSpeech {
public:
    struct Utterance {
        QString text;
        QString language;
    };
    void speak(const QString& text, const QString& language, double, double, double) override {
        spoken << Utterance{text, language};
    }
    QStringList texts() const {
        QStringList out;
        for (const auto& u : spoken) out << u.text;
        return out;
    }
    QList<Utterance> spoken;
};

}  // namespace tijorix::testing
