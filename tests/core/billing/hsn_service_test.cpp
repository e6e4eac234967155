/*
 * Checks how an item name is turned into an HSN code and a GST rate, and which source gave the
 * answer. A name is tried against the built-in table first, then the cloud model when a key is
 * set, and otherwise gets a default of 18 %. The find() helper turns the asynchronous lookup into
 * a plain call for the tests, and a local fake HTTP server plays the cloud.
 */
#include "billing/hsn_service.h"

#include "settings/api_config.h"
#include "ai/ai_service.h"
#include "support/fake_http_server.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace tijorix {
namespace {

using testing::EnvTest;
using testing::FakeHttpServer;
using testing::ScriptedReply;
using testing::waitUntil;

class HsnServiceTest : public EnvTest {
protected:
    HsnServiceTest() {
    }
    ~HsnServiceTest() override {
        // The time limits are static, so the 500 ms set by one test would otherwise carry over to
        // the tests after it.
        AiService::resetTimeLimits();
    }

    // Runs a lookup to its end; the answer must come once and never inside the call.
    HsnService::Lookup find(const QString& name) {
        std::optional<HsnService::Lookup> result;
        int calls = 0;
        // The service is a temporary that is gone when this statement ends, before the answer is
        // in, so a pending lookup must not depend on the object that started it.
        HsnService().lookupDetailed(name, [&](const HsnService::Lookup& l) {
            result = l;
            ++calls;
        });
        EXPECT_EQ(calls, 0) << "answered inside the call";
        EXPECT_TRUE(waitUntil([&] { return calls > 0; }, 10000));
        EXPECT_EQ(calls, 1);
        // If the wait ran out there is no result; an empty Lookup lets the caller's checks fail
        // instead of reading an empty optional.
        return result.value_or(HsnService::Lookup{});
    }
};

TEST_F(HsnServiceTest, BuiltInTableFirstKeyInsideTheNameWins) {
    struct Case {
        const char* name;
        const char* code;
        const char* description;
        double rate;
    };
    // Keys match anywhere in the name, not by whole words, and without regard to case or outer
    // spaces. That is why "snacks" ends up as an air conditioner: these odd answers are pinned on
    // purpose.
    const Case cases[] = {
        {"Aashirvaad Atta 5kg", "1001", "Wheat & flour", 0},
        {"Cold Drink 2L", "2202", "Aerated water", 40},
        {"hotel soap", "1515", "Edible oil", 5},  // "tel" comes before "soap"
        {"pencil", "9608", "Pens", 18},
        {"snacks", "8415", "Air conditioner", 28},
        {"  CHAWAL basmati ", "1006", "Rice", 0},
        {"Parle-G Biscuits", "1905", "Biscuits", 18},
        {"Samsung TV 43 inch", "8528", "Television", 28},
        {"Classmate Notebook", "4820", "Notebooks", 12},
    };
    for (const Case& c : cases) {
        const HsnService::Lookup l = find(QString::fromUtf8(c.name));
        EXPECT_EQ(l.source, HsnService::Source::table) << c.name;
        EXPECT_EQ(l.match, (HsnMatch{QString::fromLatin1(c.code), QString::fromUtf8(c.description), c.rate})) << c.name;
    }
    // The order of the table decides which key wins, so its size and both ends are fixed here.
    ASSERT_EQ(HsnService::table().size(), 37);
    EXPECT_EQ(HsnService::table().first().key, QStringLiteral("atta"));
    EXPECT_EQ(HsnService::table().last().key, QStringLiteral("tv"));
}

TEST_F(HsnServiceTest, UnknownItemWithoutAiKeyGetsTheDefault) {
    const HsnService::Lookup l = find(QStringLiteral("Zebra Gadget X"));
    EXPECT_EQ(l.source, HsnService::Source::fallback);
    // The default has no code, keeps the name as it was typed for the description and uses 18 %.
    EXPECT_EQ(l.match, (HsnMatch{QString(), QStringLiteral("Zebra Gadget X"), 18}));
    EXPECT_EQ(HsnService::sourceName(l.source), QStringLiteral("default"));
}

TEST_F(HsnServiceTest, TheCloudAnswersWhatTheTableDoesNotAndFailuresFallBack) {
    FakeHttpServer server;
    // A request with no queued reply is cut off, so it ends as a failure.
    server.setDefaultReply(ScriptedReply::closeWithoutAnswer());
    env.services().apiConfig().setGroqKey(QStringLiteral("gsk_test"));
    ASSERT_TRUE(env.services().apiConfig().setAiBaseUrl(server.baseUrl()));
    AiTimeLimits limits;
    limits.classifyHsnMs = 500;
    AiService::setTimeLimits(limits);

    server.enqueue(ScriptedReply::chat(QStringLiteral("{\"hsn\":\"330499\",\"gst\":18}")));
    HsnService::Lookup l = find(QStringLiteral("Lakme Kajal"));
    EXPECT_EQ(l.source, HsnService::Source::ai);
    EXPECT_EQ(l.match.code, QStringLiteral("330499"));
    EXPECT_DOUBLE_EQ(l.match.gstRate, 18);
    ASSERT_EQ(server.requests().size(), 1);
    // The quotes are escaped because the prompt travels as a string inside the JSON body.
    EXPECT_TRUE(server.requests()[0].body.contains("Item: \\\"lakme kajal\\\""));  // lower-cased, trimmed

    // The name that was just answered is asked again, now with a server error. Getting the default
    // shows that the earlier answer is not reused.
    server.enqueue(ScriptedReply::json(500, "{}"));
    l = find(QStringLiteral("Lakme Kajal"));
    EXPECT_EQ(l.source, HsnService::Source::fallback);
    EXPECT_EQ(l.match, (HsnMatch{QString(), QStringLiteral("Lakme Kajal"), 18}));

    // A table hit never asks the cloud.
    const auto asked = server.requests().size();
    EXPECT_EQ(find(QStringLiteral("atta")).source, HsnService::Source::table);
    EXPECT_EQ(server.requests().size(), asked);
}

}  // namespace
}  // namespace tijorix
