/*
 * Stands in for the platform's speech, biometric, link and sharing services, so that a test can
 * read back what the program requested. Utterances, links and shares pile up in public lists in
 * call order until the test clears them, while the biometric fake keeps a count and the last
 * reason. Public flags choose the outcome of a prompt or a link; sharing here reports success.
 */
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

#include "platform/biometric_authenticator.h"
#include "platform/share_service.h"
#include "platform/url_launcher.h"

#include <QList>
#include <QUrl>

namespace tijorix::testing {

// Answers biometric prompts as told and counts them.
class FakeBiometricAuthenticator final : public BiometricAuthenticator {
public:
    bool available = true;
    bool succeed = true;
    int prompts = 0;
    QString lastReason;
    bool isAvailable() const override { return available; }
    void authenticate(const QString& reason, Callback done) override {
        ++prompts;
        lastReason = reason;
        // The callback runs before authenticate() returns. With available false it gets false and
        // "not available"; with available true and succeed false it gets false and an empty
        // message.
        done(available && succeed, available ? QString() : QStringLiteral("not available"));
    }
};

// Records the links it was asked to open.
class RecordingUrlLauncher final : public UrlLauncher {
public:
    bool result = true;
    QList<QUrl> opened;
    bool open(const QUrl& url) override {
        opened << url;
        return result;
    }
};

// Records what was shared.
class RecordingShareService final : public ShareService {
public:
    QStringList texts;
    QList<QStringList> files;
    bool shareText(const QString& text, const QString&) override {
        texts << text;
        return true;
    }
    bool shareFiles(const QStringList& paths, const QString& text) override {
        files << paths;
        // A file share without a caption adds nothing to texts.
        if (!text.isEmpty()) texts << text;
        return true;
    }
};

}  // namespace tijorix::testing
