#include "ai/ai_service.h"

#include "services/app_services.h"
#include "ai/ai_prompts.h"
#include "ai/offline_entry_parser.h"
#include "foundation/log.h"
#include "settings/api_config.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <cmath>

namespace tijorix {

// ---- the parts behind the front ----------------------------------------------------

AiTimeLimits AiService::timeLimits() { return AiClient::timeLimits(); }
void AiService::setTimeLimits(const AiTimeLimits& limits) { AiClient::setTimeLimits(limits); }

QString AiService::chatModel() { return AiPrompts::chatModel(); }
QString AiService::visionModel() { return AiPrompts::visionModel(); }
QString AiService::transcriptionModel() { return AiPrompts::transcriptionModel(); }
QString AiService::businessPrompt() { return AiPrompts::businessPrompt(); }
QString AiService::hsnPrompt() { return AiPrompts::hsnPrompt(); }
QString AiService::voicePrompt() { return AiPrompts::voicePrompt(); }
QString AiService::receiptPrompt() { return AiPrompts::receiptPrompt(); }
QString AiService::transcriptionPrompt() { return AiPrompts::transcriptionPrompt(); }
QString AiService::offlineReport(const QString& c) { return AiPrompts::offlineReport(c); }
QString AiService::retryAnswer(const QString& c) { return AiPrompts::retryAnswer(c); }
QString AiService::offlineModeAnswer(const QString& c) { return AiPrompts::offlineModeAnswer(c); }
bool AiService::isTranscriptionLanguage(const QString& code) { return AiPrompts::isTranscriptionLanguage(code); }

QByteArray AiService::askBusinessBody(const QString& question, const QString& storeContext) {
    return AiPrompts::askBusinessBody(question, storeContext);
}
QByteArray AiService::classifyHsnBody(const QString& itemName) { return AiPrompts::classifyHsnBody(itemName); }
QByteArray AiService::voiceParseBody(const QString& spokenText) { return AiPrompts::voiceParseBody(spokenText); }
QByteArray AiService::connectionTestBody() { return AiPrompts::connectionTestBody(); }
QByteArray AiService::receiptBody(const QByteArray& jpegBytes) { return AiPrompts::receiptBody(jpegBytes); }

DraftEntry AiService::_parseOfflineRuleEngine(const QString& text) { return OfflineEntryParser::parse(text); }

void AiService::postChat(const QByteArray& body, const QString& key, int timeoutMs,
                         std::function<void(const AiReply&)> done) {
    AiClient::postChat(body, key, timeoutMs, std::move(done));
}

// ---- requests ----------------------------------------------------------------------

void AiService::testConnection(const QString& key, std::function<void(const AiReply&)> done) const {
    postChat(connectionTestBody(), key.trimmed(), timeLimits().connectionTestMs, std::move(done));
}

void AiService::readReceipt(const QByteArray& jpegBytes, std::function<void(const AiReply&)> done) const {
    postChat(receiptBody(jpegBytes), AppServices::current().apiConfig().groqKey(), timeLimits().receiptMs, std::move(done));
}

void AiService::transcribe(const QString& filePath, const QString& language,
                           std::function<void(const AiReply&)> done) const {
    AiClient::transcribe(filePath, language, AppServices::current().apiConfig().groqKey(), timeLimits().transcriptionMs,
                         std::move(done));
}

void AiService::askBusiness(const QString& question, const QString& storeContext,
                            std::function<void(const QString&)> done) const {
    const QString key = AppServices::current().apiConfig().groqKey();
    if (key.isEmpty()) {
        AiClient::later([done = std::move(done), answer = offlineReport(storeContext)] { done(answer); });
        return;
    }
    postChat(askBusinessBody(question, storeContext), key, timeLimits().askBusinessMs,
             [storeContext, done = std::move(done)](const AiReply& r) {
                 switch (r.outcome) {
                 case AiReply::Outcome::ok: {
                     const QString answer = r.text->trimmed();
                     if (!answer.isEmpty()) {
                         done(answer);
                         return;
                     }
                     debugLog(QStringLiteral("AiService askBusiness error: empty answer"));
                     break;
                 }
                 case AiReply::Outcome::httpError:
                     debugLog(QStringLiteral("AiService askBusiness error: HTTP %1").arg(r.status));
                     done(retryAnswer(storeContext));
                     return;
                 default:
                     debugLog(QStringLiteral("AiService askBusiness error: ") + r.error);
                     break;
                 }
                 done(offlineModeAnswer(storeContext));
             });
}

void AiService::classifyHsn(const QString& itemName,
                            std::function<void(std::optional<HsnMatch>)> done) const {
    const QString key = AppServices::current().apiConfig().groqKey();
    if (key.isEmpty()) {
        AiClient::later([done = std::move(done)] { done(std::nullopt); });
        return;
    }
    postChat(classifyHsnBody(itemName), key, timeLimits().classifyHsnMs,
             [itemName, done = std::move(done)](const AiReply& r) {
                 if (r.outcome != AiReply::Outcome::ok) {
                     debugLog(QStringLiteral("AiService classifyHsn error: ") +
                              (r.outcome == AiReply::Outcome::httpError
                                   ? QStringLiteral("HTTP %1").arg(r.status)
                                   : r.error));
                     done(std::nullopt);
                     return;
                 }
                 QJsonParseError pe{};
                 const QJsonDocument doc = QJsonDocument::fromJson(r.text->toUtf8(), &pe);
                 if (pe.error != QJsonParseError::NoError || !doc.isObject()) {
                     debugLog(QStringLiteral("AiService classifyHsn error: content is not a JSON object"));
                     done(std::nullopt);
                     return;
                 }
                 const QJsonObject obj = doc.object();
                 HsnMatch match;
                 match.description = itemName;
                 const QJsonValue hsn = obj.value(QLatin1String("hsn"));
                 if (hsn.isUndefined() || hsn.isNull())
                     match.code = QStringLiteral("9983");
                 else if (hsn.isString())
                     match.code = hsn.toString();
                 else if (hsn.isDouble())
                     match.code = QString::number(hsn.toDouble(), 'g', QLocale::FloatingPointShortest);
                 else if (hsn.isBool())
                     match.code = hsn.toBool() ? QStringLiteral("true") : QStringLiteral("false");
                 else if (hsn.isArray())
                     match.code = QString::fromUtf8(QJsonDocument(hsn.toArray()).toJson(QJsonDocument::Compact));
                 else
                     match.code = QString::fromUtf8(QJsonDocument(hsn.toObject()).toJson(QJsonDocument::Compact));
                 const QJsonValue gst = obj.value(QLatin1String("gst"));
                 if (gst.isUndefined() || gst.isNull()) {
                     match.gstRate = 18.0;
                 } else if (gst.isDouble() && std::isfinite(gst.toDouble())) {
                     match.gstRate = gst.toDouble();
                 } else {
                     debugLog(QStringLiteral("AiService classifyHsn error: \"gst\" is not a number"));
                     done(std::nullopt);
                     return;
                 }
                 done(match);
             });
}

void AiService::_parseWithGroq(const QString& text, std::function<void(const GroqParse&)> done) const {
    postChat(voiceParseBody(text), AppServices::current().apiConfig().groqKey(), timeLimits().voiceParseMs,
             [done = std::move(done)](const AiReply& r) {
                 GroqParse p;
                 switch (r.outcome) {
                 case AiReply::Outcome::ok: {
                     QString error;
                     p.draft = DraftEntry::fromJson(*r.text, &error);
                     if (!p.draft) p.error = QStringLiteral("model answer: ") + error;
                     break;
                 }
                 case AiReply::Outcome::httpError:
                     debugLog(QStringLiteral("AiService voice parse error: HTTP %1").arg(r.status));
                     break;
                 default:
                     p.error = r.error;
                     break;
                 }
                 if (p.failed()) debugLog(QStringLiteral("AiService voice parse error: ") + p.error);
                 done(p);
             });
}

void AiService::parseVoiceToEntry(const QString& text,
                                  std::function<void(std::optional<DraftEntry>)> done) const {
    const QString spoken = text.trimmed();
    if (spoken.isEmpty()) {
        AiClient::later([done = std::move(done)] { done(std::nullopt); });
        return;
    }
    if (!AppServices::current().apiConfig().hasGroqKey()) {
        AiClient::later([done = std::move(done), draft = _parseOfflineRuleEngine(spoken)] { done(draft); });
        return;
    }
    _parseWithGroq(spoken, [spoken, done = std::move(done)](const GroqParse& p) {
        if (p.draft) done(p.draft);
        else done(_parseOfflineRuleEngine(spoken));
    });
}

}  // namespace tijorix
