#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace tijorix {

// What a recogniser heard so far: the words and whether they are final
// (the utterance ended) or a partial result that later ones replace. Numbers
// are written in digits, as dictation writes them ("sugar 25 kilo").
struct SpeechResult {
    QString words;
    bool final = false;
};

// How to listen: the language asked for, the longest time to listen, the
// silence after speech that ends it, and whether partial results are wanted.
struct ListenOptions {
    QString locale = QStringLiteral("hi_IN");
    int listenForSeconds = 45;
    int pauseForSeconds = 5;
    bool partialResults = true;
    bool dictation = true;  // free speech rather than short commands
    // Names the speaker counts ("sugar", "basmati chawal"), each said with a
    // number and perhaps a unit. An engine with a small vocabulary listens
    // for such lines only; empty: free speech.
    QStringList countedNames;
};

// The machine's speech recogniser: initialise once with an error and a
// status handler, then listen (results arrive through the handler given to
// listen) and stop. All handlers run on the thread that called initialize.
//
// Status texts: "listening" when listening starts, "notListening" when it
// stops for whatever reason, then "done" once the last result was given.
class SpeechRecognizer {
public:
    using ErrorHandler = std::function<void(const QString& error)>;
    using StatusHandler = std::function<void(const QString& status)>;
    using ResultHandler = std::function<void(const SpeechResult& result)>;

    static QString statusListening() { return QStringLiteral("listening"); }
    static QString statusNotListening() { return QStringLiteral("notListening"); }
    static QString statusDone() { return QStringLiteral("done"); }

    virtual ~SpeechRecognizer() = default;
    // Prepares the recogniser (its model, the microphone); true when it can
    // listen. The handlers replace any given before.
    virtual bool initialize(ErrorHandler onError, StatusHandler onStatus) = 0;
    virtual bool isAvailable() const = 0;
    // False when listening could not start (the error handler has said why).
    virtual bool listen(const ListenOptions& options, ResultHandler onResult) = 0;
    // Ends listening; the final result and the statuses follow.
    virtual void stop() = 0;
    virtual bool isListening() const = 0;
    // A short name for logs and the about box ("none", "pocketsphinx en-US").
    virtual QString engineName() const = 0;
};

// No recogniser on this machine: never available; typing is the way in.
class NoSpeechRecognizer final : public SpeechRecognizer {
public:
    bool initialize(ErrorHandler, StatusHandler) override { return false; }
    bool isAvailable() const override { return false; }
    bool listen(const ListenOptions&, ResultHandler) override { return false; }
    void stop() override {}
    bool isListening() const override { return false; }
    QString engineName() const override { return QStringLiteral("none"); }
};

// The offline recogniser this build carries (pocketsphinx with its US-English
// model, listening to the default microphone), or NoSpeechRecognizer when the
// build has none.
std::shared_ptr<SpeechRecognizer> makeOfflineSpeechRecognizer();

}  // namespace tijorix
