#pragma once

#include "platform/speech_recognizer.h"

namespace tijorix::testing {

// A recogniser driven by the test: it is available or not (or becomes so
// at the n-th initialisation), remembers how it was asked to listen, and
// hands the handlers whatever words, statuses and errors the test says.
class FakeSpeechRecognizer final : public SpeechRecognizer {
public:
    bool available = true;
    bool listenFails = false;
    int initializeCalls = 0;
    int listenCalls = 0;
    int stopCalls = 0;
    ListenOptions lastOptions;

    bool initialize(ErrorHandler onError, StatusHandler onStatus) override {
        ++initializeCalls;
        onError_ = std::move(onError);
        onStatus_ = std::move(onStatus);
        return available;
    }
    bool isAvailable() const override { return available; }
    bool listen(const ListenOptions& options, ResultHandler onResult) override {
        ++listenCalls;
        lastOptions = options;
        if (listenFails) {
            if (onError_) onError_(QStringLiteral("error_audio"));
            return false;
        }
        onResult_ = std::move(onResult);
        listening_ = true;
        if (onStatus_) onStatus_(statusListening());
        return true;
    }
    // As a real engine: the statuses, then nothing more is heard.
    void stop() override {
        ++stopCalls;
        if (!listening_) return;
        listening_ = false;
        if (onStatus_) onStatus_(statusNotListening());
        if (onStatus_) onStatus_(statusDone());
    }
    bool isListening() const override { return listening_; }
    QString engineName() const override { return QStringLiteral("fake"); }

    // What the engine heard.
    void hear(const QString& words, bool final) {
        if (onResult_) onResult_(SpeechResult{words, final});
    }
    void sendStatus(const QString& status) {
        if (status == statusDone() || status == statusNotListening()) listening_ = false;
        if (onStatus_) onStatus_(status);
    }
    void sendError(const QString& error) {
        listening_ = false;
        if (onError_) onError_(error);
    }

private:
    ErrorHandler onError_;
    StatusHandler onStatus_;
    ResultHandler onResult_;
    bool listening_ = false;
};

}  // namespace tijorix::testing
