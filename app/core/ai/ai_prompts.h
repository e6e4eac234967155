#pragma once

#include <QByteArray>
#include <QString>

namespace tijorix {

// The fixed texts of the cloud AI service and the request bodies built from
// them: the prompts, the model names, the offline answers of the assistant,
// and the chat-completion bodies (compact JSON, members in fixed order).
class AiPrompts {
public:
    static QString chatModel();           // "llama-3.3-70b-versatile"
    static QString visionModel();         // "llama-3.2-11b-vision-preview"
    static QString transcriptionModel();  // "whisper-large-v3-turbo"

    static QString businessPrompt();  // ends with "Merchant Store Context:\n"
    static QString hsnPrompt();
    static QString voicePrompt();
    static QString receiptPrompt();
    static QString transcriptionPrompt();

    static QString offlineReport(const QString& storeContext);      // no key
    static QString retryAnswer(const QString& storeContext);        // status not 200
    static QString offlineModeAnswer(const QString& storeContext);  // any failure

    // Languages the transcription path is told about (two-letter codes).
    static bool isTranscriptionLanguage(const QString& code);

    static QByteArray askBusinessBody(const QString& question, const QString& storeContext);
    static QByteArray classifyHsnBody(const QString& itemName);
    static QByteArray voiceParseBody(const QString& spokenText);
    static QByteArray connectionTestBody();
    static QByteArray receiptBody(const QByteArray& jpegBytes);
};

}  // namespace tijorix
