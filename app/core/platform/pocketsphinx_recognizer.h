#pragma once

#include "platform/speech_recognizer.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <optional>

class QAudioSource;
class QIODevice;
class QTimer;

struct ps_decoder_s;
struct cmd_ln_s;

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
class PocketsphinxRecognizer final : public QObject, public SpeechRecognizer {
    Q_OBJECT
public:
    // The model folder holding en-us/en-us, en-us/en-us.lm.bin and
    // en-us/cmudict-en-us.dict; empty: TIJORIX_SPHINX_MODEL_DIR, else the
    // folder found at build time.
    explicit PocketsphinxRecognizer(QString modelDir = {}, QObject* parent = nullptr);
    ~PocketsphinxRecognizer() override;

    bool initialize(ErrorHandler onError, StatusHandler onStatus) override;
    bool isAvailable() const override;
    bool listen(const ListenOptions& options, ResultHandler onResult) override;
    void stop() override;
    bool isListening() const override { return listening_; }
    QString engineName() const override { return QStringLiteral("pocketsphinx en-US"); }

    // Loads the model only (no microphone needed); false when it is missing.
    bool loadModel();
    // Decodes 16 kHz mono 16-bit little-endian samples as if they were heard
    // now, in steps of a tenth of a second, then ends the utterance: partial
    // results, the final result and the statuses go to the handlers.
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
    bool begin(const ListenOptions& options, ResultHandler onResult);
    // The grammar of the counted names when there are usable ones, else the
    // language model of free speech.
    void chooseSearch(const ListenOptions& options);
    void feed(const char* data, qsizetype bytes);
    void finish();
    void fail(const QString& error);
    QString hypothesis() const;

    QString modelDir_;
    QString grammarFor_;  // the names the current grammar was built for
    QByteArray freeSearch_;  // the search of free speech (the language model)
    ps_decoder_s* decoder_ = nullptr;
    cmd_ln_s* config_ = nullptr;
    ErrorHandler onError_;
    StatusHandler onStatus_;
    ResultHandler onResult_;
    ListenOptions options_;
    bool listening_ = false;
    bool heardSpeech_ = false;
    qint64 samplesFed_ = 0;
    qint64 lastSpeechSample_ = 0;
    QString lastPartial_;
    QByteArray pending_;  // an odd byte left over between reads
    QAudioSource* source_ = nullptr;
    QPointer<QIODevice> input_;
    QTimer* limit_ = nullptr;
};

}  // namespace tijorix
