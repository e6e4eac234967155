#pragma once

#include "platform/speech_recognizer.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QAudioSource;
class QThread;
class QIODevice;
class QTimer;

namespace tijorix {

// The offline recogniser: CMU pocketsphinx with the US-English acoustic model,
// language model and dictionary Debian ships (pocketsphinx-en-us), nothing
// fetched at run time. It hears English only; the "hi_IN" asked for by the
// stock count is served by the same English model, so Hindi number words are
// best said in English ("sugar twenty five kilo").
//
// listen() records the default microphone through Qt Multimedia at 16 kHz,
// mono, 16-bit and decodes as it goes: a partial result whenever the words
// heard change, a final one when the speaker has paused for
// ListenOptions::pauseForSeconds after speaking, when listenForSeconds have
// passed, or on stop(). listenToPcm() decodes prepared samples (a WAV
// file's) through the same steps.
class PocketsphinxDecoder;

// The decoding itself runs on a thread of its own (loading the model takes a
// second, and every tenth of a second of audio is decoded as it comes), so
// the window never waits for it; the handlers run on the thread that called
// initialize, as the interface promises.
class PocketsphinxRecognizer final : public QObject, public SpeechRecognizer {
    Q_OBJECT
public:
    // The model folder holding en-us/en-us, en-us/en-us.lm.bin and
    // en-us/cmudict-en-us.dict; empty: TIJORIX_SPHINX_MODEL_DIR, else the
    // folder found at build time.
    explicit PocketsphinxRecognizer(QString modelDir = {}, QObject* parent = nullptr);
    ~PocketsphinxRecognizer() override;

    // True when the model's files are there and a microphone is; the model
    // itself loads in the background.
    bool initialize(ErrorHandler onError, StatusHandler onStatus) override;
    bool isAvailable() const override;
    bool listen(const ListenOptions& options, ResultHandler onResult) override;
    void stop() override;
    bool isListening() const override { return listening_; }
    QString engineName() const override { return QStringLiteral("pocketsphinx en-US"); }

    // Loads the model (waiting for it); false when it is missing.
    bool loadModel();
    // Decodes 16 kHz mono 16-bit little-endian samples as if they were heard
    // now, in steps of a tenth of a second, then ends the utterance, waiting
    // for all of it: partial results, the final result and the statuses go
    // to the handlers before it returns.
    bool listenToPcm(const QByteArray& pcm, const ListenOptions& options, ResultHandler onResult);
    // Spoken English numbers in digits: "twenty five" -> "25", "one hundred"
    // -> "100", "fifteen" -> "15"; other words as they are.
    static QString numbersAsDigits(const QString& words);
    // The JSGF grammar of count lines for these names (those whose every word
    // the dictionary knows), or empty when none is usable.
    QString countGrammar(const QStringList& names);

    // The samples of a WAV file of 16-bit PCM, mono, 16 kHz; none (and the
    // reason in `error`) for any other file.
    static std::optional<QByteArray> readWavPcm(const QString& path, QString* error = nullptr);

private:
    // Runs `work` on the decoding thread and waits for it.
    void onDecoderThread(const std::function<void()>& work);
    // Runs `work` on the decoding thread without waiting.
    void postToDecoder(std::function<void()> work);
    bool modelFilesPresent() const;
    // On this object's thread: what the decoder heard in utterance `id`.
    void heardPartial(quint64 id, const QString& words);
    void heardFinal(quint64 id, const QString& words);
    void decoderFailed(quint64 id, const QString& error);
    void stopRecording();
    void fail(const QString& error);

    QString modelDir_;
    std::unique_ptr<PocketsphinxDecoder> decoder_;  // used on decodeThread_ only
    QThread* decodeThread_ = nullptr;
    QObject* decodeContext_ = nullptr;  // lives on decodeThread_
    ErrorHandler onError_;
    StatusHandler onStatus_;
    ResultHandler onResult_;
    bool listening_ = false;
    quint64 utterance_ = 0;  // the one listened to now; older ones' results are dropped
    QAudioSource* source_ = nullptr;
    QPointer<QIODevice> input_;
    QTimer* limit_ = nullptr;
};

}  // namespace tijorix
