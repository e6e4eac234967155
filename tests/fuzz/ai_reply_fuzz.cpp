// The AI service's answers over the wire, from a local server: the whole
// reply body (the chat envelope) and, inside a well-formed envelope, the
// model's text for an HSN classification and for a voice entry. Every call
// ends in exactly one callback with a usable result.

#include "ai/ai_service.h"
#include "services/app_services.h"
#include "settings/api_config.h"
#include "support/fake_http_server.h"
#include "support/fuzz_support.h"
#include "support/test_env.h"

#include <cmath>
#include <optional>

using namespace tijorix;
using tijorix::testing::FakeHttpServer;
using tijorix::testing::ScriptedReply;

namespace {

struct Wire {
    Wire() {
        env.services().apiConfig().setGroqKey(QStringLiteral("gsk_fuzz"));
        fuzz::check(env.services().apiConfig().setAiBaseUrl(server.baseUrl()), "the local server is accepted");
        // Unscripted requests (a resend after a closed connection) are closed.
        server.setDefaultReply(ScriptedReply::closeWithoutAnswer());
        AiTimeLimits limits;
        limits.askBusinessMs = limits.classifyHsnMs = limits.voiceParseMs = 3000;
        AiService::setTimeLimits(limits);
    }
    tijorix::testing::TestEnv env;
    FakeHttpServer server;
    AiService ai;
};

Wire& wire() {
    static Wire w;  // made once (after the application), kept for the run
    return w;
}

// Runs one call and waits for its callback.
template <typename Result, typename Start>
Result await(Start start, const QString& input) {
    std::optional<Result> result;
    int calls = 0;
    start([&](const Result& r) {
        result = r;
        ++calls;
    });
    fuzz::check(calls == 0, "the callback runs after the call returns", input);
    fuzz::check(tijorix::testing::waitUntil([&] { return calls > 0; }, 10000), "the call ends", input);
    fuzz::check(calls == 1, "exactly one callback", input);
    return *result;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::ensureApp();
    wire();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    Wire& w = wire();
    const int mode = data[0] % 3;
    const QByteArray rest(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const QString text = QString::fromUtf8(rest);
    switch (mode) {
    case 0: {  // the whole answer body, for the business question
        w.server.enqueue(ScriptedReply::json(200, rest));
        const QString answer = await<QString>([&](auto cb) { w.ai.askBusiness(QStringLiteral("Aaj ka profit?"),
                                                                                QStringLiteral("Sales: 0"), cb); },
                                               text);
        fuzz::check(!answer.isEmpty(), "the owner always gets an answer", text);
        break;
    }
    case 1: {  // the model's text for an HSN classification
        w.server.enqueue(ScriptedReply::chat(text));
        const auto match = await<std::optional<HsnMatch>>(
            [&](auto cb) { w.ai.classifyHsn(QStringLiteral("Atta 5kg"), cb); }, text);
        if (match) fuzz::check(std::isfinite(match->gstRate), "a GST rate is a number", text);
        break;
    }
    default: {  // the model's text for a spoken entry
        w.server.enqueue(ScriptedReply::chat(text));
        const auto draft = await<std::optional<DraftEntry>>(
            [&](auto cb) { w.ai.parseVoiceToEntry(QStringLiteral("Ramesh ko 2 kg chawal 120"), cb); }, text);
        if (draft)
            fuzz::check(std::isfinite(draft->amount) && std::isfinite(draft->quantity) && std::isfinite(draft->rate),
                        "a draft's figures are finite", text);
        break;
    }
    }
    return 0;
}
