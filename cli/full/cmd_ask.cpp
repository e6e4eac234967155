/*
 * Puts a free-text question about the shop to the AI service and returns question, context and
 * answer as one JSON object. The text is checked before a Session is opened; the session's state
 * then supplies the context, and a local event loop makes the asynchronous call a blocking one.
 */
#include "assistant_commands.h"

#include "ai/ai_service.h"
#include "ai/store_context.h"
#include "records/period_figures.h"

#include <QEventLoop>

namespace tijorix::cli {

CommandResult askCommand(AppServices& services, const QStringList& raw) {
    const QString cmd = QStringLiteral("ask");
    const Args a = parseArgs(raw, {}, cmd);
    // "ask aaj ka profit" works as well as "ask 'aaj ka profit'".
    const QString question = a.positional.join(QLatin1Char(' ')).trimmed();
    if (question.isEmpty()) throw UsageError(QStringLiteral("TEXT is required"), commandHelp(cmd));
    if (question.size() > kMaxAssistantQuestionChars)
        throw Failure(QStringLiteral("the question is too long: at most ") + QString::number(kMaxAssistantQuestionChars) +
                      QStringLiteral(" characters"));

    Session s(services);
    const AppState& st = *s.state;
    const QString context =
        assistantStoreContext(st.stats(), st.customers(), st.items().size(), st.periodFigures().invoicesAll.count);
    std::optional<QString> answer;
    QEventLoop loop;
    // Every cloud call has its time limit, so the loop always ends.
    s.state->aiService().askBusiness(question, context, [&](const QString& text) {
        answer = text;
        loop.quit();
    });
    // If the callback already ran inside askBusiness, its quit() came before the loop started and
    // had no effect, so exec() would then wait for a quit that never comes.
    if (!answer) loop.exec();

    OrderedJson o = OrderedJson::object();
    o.set("question", question);
    o.set("context", context);
    o.set("answer", answer.value_or(QString()));
    return o;
}

}  // namespace tijorix::cli
