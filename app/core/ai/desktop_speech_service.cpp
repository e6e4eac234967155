/*
 * Records speech into a temporary WAV file, sends it for transcription and hands the caller either
 * the text or an error message. start() stores the file's path in path_, and stopAndTranscribe()
 * or cancel() takes it out again, so a filled path_ is the sign that a recording is running.
 * Whoever takes the path also sees to the removal of the file. Callbacks run later from the event
 * loop, not inside the call.
 */
#include "ai/desktop_speech_service.h"

#include "ai/ai_service.h"
#include "foundation/log.h"
#include "services/app_services.h"
#include "settings/api_config.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <utility>

namespace tijorix {

namespace {

QString u(const char* text) { return QString::fromUtf8(text); }

QString reasonOf(const std::exception& e) {
    const QString why = QString::fromUtf8(e.what()).trimmed();
    // A blank reason is replaced, so that a message never ends in its bare prefix.
    return why.isEmpty() ? QStringLiteral("unknown error") : why;
}

void removeQuietly(const QString& path) {
    // A file that cannot be deleted stays in the temporary folder, which the
    // system empties; the user's flow goes on.
    QFile::remove(path);
}

}  // namespace

QString DesktopSpeechService::noKeyMessage() {
    return u("Desktop voice ke liye Settings → Cloud Backend & AI Keys me Groq API key daalein, ya niche text box "
             "me type karke entry karein.");
}

QString DesktopSpeechService::noPermissionMessage() {
    return u("Microphone permission nahi mili. Windows Settings → Privacy → Microphone me app ko allow karein.");
}

QString DesktopSpeechService::notUnderstoodMessage() { return u("Awaaz samajh nahi aayi — dobara boliye."); }

QString DesktopSpeechService::nothingHeardMessage() { return u("Kuch sunai nahi diya — dobara boliye."); }

QString DesktopSpeechService::tooLongMessage() {
    return u("Transcript bahut lamba hai (2,000 akshar se zyada) — chhota vaakya boliye ya niche likhein.");
}

DesktopSpeechService::DesktopSpeechService(std::unique_ptr<AudioRecorder> recorder, QObject* parent)
    : QObject(parent), recorder_(std::move(recorder)) {}

DesktopSpeechService::~DesktopSpeechService() { dispose(); }

void DesktopSpeechService::post(std::function<void()> fn) {
    // Queued on this object: dropped with it.
    QTimer::singleShot(0, this, std::move(fn));
}

bool DesktopSpeechService::checkPermission() {
    // No recorder counts as no permission. start() relies on this: past its permission check it
    // uses recorder_ without testing it for null.
    if (!recorder_) return false;
    try {
        return recorder_->hasPermission();
    } catch (const std::exception& e) {
        debugLog(QStringLiteral("DesktopSpeech permission error: ") + reasonOf(e));
    } catch (...) {
        debugLog(QStringLiteral("DesktopSpeech permission error: unknown error"));
    }
    return false;
}

void DesktopSpeechService::hasPermission(std::function<void(bool)> done) {
    const bool ok = checkPermission();
    post([done = std::move(done), ok] { done(ok); });
}

void DesktopSpeechService::start(Started done) {
    // Captures done by reference and moves it out, so it may be called only once in a run of
    // start(); each path returns right after it.
    const auto answer = [this, &done](const std::optional<QString>& message) {
        post([done = std::move(done), message] { done(message); });
    };
    // Reported as success, and the running recording and its file are left untouched.
    if (path_) return answer(std::nullopt);  // already recording: one recording at a time
    if (!AppServices::current().apiConfig().hasGroqKey()) return answer(noKeyMessage());
    if (!checkPermission()) return answer(noPermissionMessage());
    // Named by the millisecond; a name another program (a second window,
    // a test beside this one) took in the same millisecond is skipped, so
    // this service never records into or deletes someone else's file.
    const QDir temp(QDir::tempPath());
    qint64 ms = QDateTime::currentMSecsSinceEpoch();
    QString path;
    do {
        // If the file for 1000 exists, the next round tries 1001, because ms moves on with each
        // name.
        path = temp.filePath(QStringLiteral("tj_voice_") + QString::number(ms++) + QStringLiteral(".wav"));
    } while (QFileInfo::exists(path));
    QString failure;
    try {
        recorder_->start(path, RecordingSettings{});
        // Set only after the recorder has started, so a failed start does not leave the service
        // looking busy.
        path_ = path;
        return answer(std::nullopt);
    } catch (const std::exception& e) {
        failure = reasonOf(e);
    } catch (...) {
        failure = QStringLiteral("unknown error");
    }
    path_.reset();
    // A start that threw may have left the recorder open or a partial file behind, so both are
    // cleared. An exception from stop() is swallowed to keep the first reason for the message.
    try {
        recorder_->stop();
    } catch (...) {
    }
    removeQuietly(path);
    answer(startFailedPrefix() + failure);
}

void DesktopSpeechService::stopAndTranscribe(const QString& language, Finished done) {
    // Emptying path_ first means that a second call is answered as not recording, and that a
    // cancel() during the upload does not delete the file being sent. A new recording can also
    // start meanwhile.
    const std::optional<QString> taken = std::exchange(path_, std::nullopt);
    if (!taken) {
        post([done = std::move(done)] { done(SpeechOutcome::ofError(notRecordingMessage())); });
        return;
    }
    const QString path = *taken;
    try {
        // Stopped before the size check and the upload, as both read the finished file.
        if (recorder_) recorder_->stop();
    } catch (const std::exception& e) {
        removeQuietly(path);
        post([done = std::move(done), why = reasonOf(e)] { done(SpeechOutcome::ofError(failedPrefix() + why)); });
        return;
    }
    const QFileInfo info(path);
    if (!info.exists() || info.size() < kMinRecordingBytes) {
        // Too short to hold a sentence: nothing is sent, and the file goes.
        removeQuietly(path);
        post([done = std::move(done)] { done(SpeechOutcome::ofError(nothingHeardMessage())); });
        return;
    }

    // The transcription callback runs even when this service is gone. The pointer turns null then,
    // and the path is copied into the callback because path_ is already empty.
    QPointer<DesktopSpeechService> self(this);
    AiService().transcribe(path, language, [self, path, done = std::move(done)](const AiReply& r) {
        // The file goes first: also when this service is gone by now.
        removeQuietly(path);
        if (!self) return;
        SpeechOutcome outcome;
        switch (r.outcome) {
        case AiReply::Outcome::ok:
        case AiReply::Outcome::noKey: {
            const QString text = r.text.value_or(QString()).trimmed();
            // An answer without usable text ends here too, since a missing text is read as an
            // empty one.
            if (text.isEmpty()) outcome = SpeechOutcome::ofError(notUnderstoodMessage());
            else if (text.size() > kMaxTranscriptChars) outcome = SpeechOutcome::ofError(tooLongMessage());
            else outcome = SpeechOutcome::ofText(text);
            break;
        }
        case AiReply::Outcome::httpError:
            // The server's body goes only to the log, cut to 2000 bytes; the user sees just the
            // status number.
            debugLog(QStringLiteral("Groq STT error ") + QString::number(r.status) + QStringLiteral(": ") +
                     QString::fromUtf8(r.body.left(2000)));
            outcome = SpeechOutcome::ofError(failedPrefix() + QStringLiteral("Cloud speech error (") +
                                             QString::number(r.status) + QLatin1Char(')'));
            break;
        case AiReply::Outcome::failed:
            outcome = SpeechOutcome::ofError(failedPrefix() +
                                             (r.error.isEmpty() ? QStringLiteral("unknown error") : r.error));
            break;
        }
        done(outcome);
    });
}

void DesktopSpeechService::cancel() {
    // The recorder is told to stop even when path_ is empty, and its errors are ignored, so this
    // can be called at any time. An upload already under way goes on and still reports its result.
    if (recorder_) {
        try {
            recorder_->stop();
        } catch (...) {
        }
    }
    // Removed after the stop, when the recorder should no longer be writing to the file.
    if (const std::optional<QString> taken = std::exchange(path_, std::nullopt)) removeQuietly(*taken);
}

void DesktopSpeechService::dispose() {
    // Cancelling needs the recorder, so it comes before the reset. A second call, such as the
    // destructor's after an explicit one, finds nothing left to do, and a later start() fails the
    // permission check.
    cancel();
    recorder_.reset();
}

}  // namespace tijorix
