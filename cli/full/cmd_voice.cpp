#include "assistant_commands.h"

#include "ai/ai_service.h"
#include "ai/desktop_speech_service.h"
#include "settings/api_config.h"
#include "settings/locale_provider.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QRegularExpression>

namespace tijorix::cli {

CommandResult voiceTranscribeCommand(AppServices& services, const QStringList& raw) {
    const QString cmd = QStringLiteral("voice");
    const Args a = parseArgs(raw, {"--language"}, cmd);
    expectPositional(a, 1, cmd);
    const QString path = a.positional.at(0);
    const QFileInfo info(path);
    if (!info.exists()) throw Failure(QStringLiteral("no such file: ") + path);
    if (!info.isFile()) throw Failure(QStringLiteral("not a file: ") + path);

    services.apiConfig().init();
    if (!services.apiConfig().hasGroqKey())
        throw Failure(QStringLiteral("no AI key: transcription needs the cloud AI service; set the key with "
                                     "\"tijorix-cli config set-ai-key KEY\""));
    // The same rule as the microphone: a shorter file holds no speech.
    if (info.size() < DesktopSpeechService::kMinRecordingBytes)
        throw Failure(QStringLiteral("the recording is too short (under %1 bytes): nothing was sent")
                          .arg(DesktopSpeechService::kMinRecordingBytes));
    // The language of the app unless one is given; sent only when the
    // service knows it.
    const QString language = a.optional("--language").value_or(LocaleProvider().languageCode()).trimmed().toLower();

    std::optional<AiReply> reply;
    QEventLoop loop;
    // The request has its own time limit, so the loop always ends.
    AiService().transcribe(path, language, [&](const AiReply& r) {
        reply = r;
        loop.quit();
    });
    if (!reply) loop.exec();

    switch (reply->outcome) {
    case AiReply::Outcome::ok: break;
    case AiReply::Outcome::noKey: throw Failure(QStringLiteral("no AI key"));
    case AiReply::Outcome::httpError:
        throw Failure(QStringLiteral("Cloud speech error (") + QString::number(reply->status) + QLatin1Char(')'));
    case AiReply::Outcome::failed: throw Failure(QStringLiteral("transcription failed: ") + reply->error);
    }
    QString text = reply->text.value_or(QString());
    // One line: line breaks and runs of blanks become one space.
    text = text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" ")).trimmed();
    if (text.isEmpty()) throw Failure(QStringLiteral("nothing understood: the answer holds no transcript"));
    if (text.size() > DesktopSpeechService::kMaxTranscriptChars)
        throw Failure(QStringLiteral("the transcript is longer than %1 characters: refused")
                          .arg(DesktopSpeechService::kMaxTranscriptChars));
    return CommandResult::bytes(text.toUtf8() + '\n');
}

}  // namespace tijorix::cli
