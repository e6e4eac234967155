// The assistant's chat screen: questions answered from the shop's figures
// (offline without a key), one question at a time, answers copied, shared and
// their links copied but never opened, and every kind of bad cloud answer
// ending in a clear fallback with the screen still usable.
#include "ai/ai_screen.h"

#include "ai/ai_chat_bubbles.h"
#include "ai/ai_service.h"
#include "platform/clipboard.h"
#include "platform/platform.h"
#include "screen_test.h"
#include "settings/api_config.h"
#include "support/fake_http_server.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace tijorix::ui {
namespace {

using tijorix::testing::FakeHttpServer;
using tijorix::testing::ScriptedReply;

// Clipboard, share service and link launcher are replaced by ones the tests can read back, and the
// shop holds a few entries whose totals the answers must quote. A test that does not call
// useCloud() has no key and is answered offline.
class AiScreenTest : public testing::ScreenTest {
protected:
    AiScreenTest() {
        Platform::setClipboard(clipboard);
        Platform::setShare(share);
        Platform::setUrlLauncher(urls);
        ensureBusiness();
        const Customer ramesh = addCustomer(QStringLiteral("Ramesh"), 2500);
        addCustomer(QStringLiteral("Sita"), -100);
        addItem(QStringLiteral("Atta"), 20);
        // Profit is 123456 - 4000 = 119456. Ramesh then owes 2500 + 123456 = 125956, and Sita's
        // -100 is left out of the udhaar total instead of lowering it to 125856.
        state().addManual(EntryType::sale, QStringLiteral("Atta"), std::nullopt, 123456, ramesh.id);
        state().addManual(EntryType::expense, QStringLiteral("Kiraya"), QStringLiteral("rent"), 4000);
    }
    ~AiScreenTest() override { AiService::resetTimeLimits(); }

    // A key and the loopback server as the cloud, with short time limits.
    void useCloud() {
        services().apiConfig().setGroqKey(QStringLiteral("gsk_screen_test"));
        // ASSERT_TRUE returns from the function it stands in, which is why this helper returns
        // void; on failure the calling test still runs on.
        ASSERT_TRUE(services().apiConfig().setAiBaseUrl(server.baseUrl()));
        // A request with no scripted reply finds its connection closed, so a test sees a failure
        // and not a made-up answer.
        server.setDefaultReply(ScriptedReply::closeWithoutAnswer());
        AiTimeLimits limits;
        // 1500 ms lies between the scripted delays of 100 and 150 ms, which must get through, and
        // the 4000 ms stall, which must run out.
        limits.askBusinessMs = 1500;  // a real answer comes well within it, also on a busy machine
        AiService::setTimeLimits(limits);
    }
    // n counts questions and answers together, so one finished exchange is 2 messages and the next
    // makes 4. Both conditions matter, because the question is added before its answer is there.
    bool answered(AiScreen& s, int n = 2) {
        return waitFor([&] { return s.messages().size() >= n && !s.isLoading(); });
    }

    std::shared_ptr<MemoryClipboard> clipboard = std::make_shared<MemoryClipboard>();
    std::shared_ptr<tijorix::testing::RecordingShareService> share =
        std::make_shared<tijorix::testing::RecordingShareService>();
    std::shared_ptr<tijorix::testing::RecordingUrlLauncher> urls =
        std::make_shared<tijorix::testing::RecordingUrlLauncher>();
    FakeHttpServer server;
};

TEST_F(AiScreenTest, ASuggestionIsAnsweredOfflineWithTheShopsFigures) {
    AiScreen s(ctx);
    show(s, 420, 720);
    EXPECT_TRUE(s.isWelcomeShown());
    EXPECT_FALSE(s.clearButton()->isVisible());
    ASSERT_EQ(s.suggestionButtons().size(), 4);

    click(s.suggestionButtons().at(0));
    // Asked at once, answered later: the question is on screen with the
    // typing bubble while the answer is awaited.
    ASSERT_EQ(s.messages().size(), 1);
    EXPECT_TRUE(s.messages().first().isUser);
    EXPECT_EQ(s.messages().first().text, QStringLiteral("Is mahine kitna profit hua?"));
    EXPECT_TRUE(s.isLoading());
    EXPECT_TRUE(s.isTypingShown());
    EXPECT_FALSE(s.sendButton()->isEnabled());

    ASSERT_TRUE(answered(s));
    EXPECT_FALSE(s.isTypingShown());
    EXPECT_TRUE(s.sendButton()->isEnabled());
    const QString answer = s.messages().at(1).text;
    EXPECT_FALSE(s.messages().at(1).isUser);
    EXPECT_TRUE(answer.startsWith(QStringLiteral("### 📊 AI Sahayak Dukaan Report (Offline Mode)"))) << answer.toStdString();
    EXPECT_TRUE(answer.contains(QStringLiteral("Total sales: ₹1,23,456, Expenses: ₹4,000, Profit: ₹1,19,456")))
        << answer.toStdString();
    EXPECT_TRUE(answer.contains(QStringLiteral("Customers count: 2, Items count: 1")));
    EXPECT_TRUE(answer.contains(QStringLiteral("Udhaar outstanding: ₹1,25,956")));  // Sita's advance is not udhaar
    // Drawn from its Markdown: the heading's hashes are gone.
    ASSERT_EQ(s.answerBubbles().size(), 1);
    const QString drawn = s.answerBubbles().first()->body()->text();
    EXPECT_TRUE(drawn.contains(QStringLiteral("AI Sahayak Dukaan Report")));
    EXPECT_FALSE(drawn.contains(QStringLiteral("###")));

    click(s.clearButton());
    EXPECT_TRUE(s.messages().isEmpty());
    EXPECT_TRUE(s.isWelcomeShown());
    EXPECT_FALSE(s.clearButton()->isVisible());
}

TEST_F(AiScreenTest, BlankQuestionsAndQuestionsWhileOneIsPendingAddNothing) {
    useCloud();
    // The 150 ms delay keeps the first question pending while the attempts below are made.
    server.enqueue(ScriptedReply::delayed(ScriptedReply::chat(QStringLiteral("**Theek hai**")), 150));
    AiScreen s(ctx);
    show(s, 420, 720);
    s.ask(QStringLiteral("   \n "));
    EXPECT_TRUE(s.messages().isEmpty());

    s.inputField()->setPlainText(QStringLiteral("Aaj ka profit?"));
    QTest::keyClick(s.inputField(), Qt::Key_Return);  // the field's send action
    ASSERT_EQ(s.messages().size(), 1);
    EXPECT_TRUE(s.inputField()->toPlainText().isEmpty());
    // ask(), the send button and the Return key are each tried, since the pending question has to
    // block all three ways in.
    s.ask(QStringLiteral("Doosra sawal"));
    click(s.sendButton());
    s.inputField()->setPlainText(QStringLiteral("Teesra"));
    QTest::keyClick(s.inputField(), Qt::Key_Return);
    EXPECT_EQ(s.messages().size(), 1);
    // Clear while waiting: the answer lands in the emptied list.
    s.clear();
    ASSERT_TRUE(waitFor([&] { return !s.isLoading(); }));
    ASSERT_EQ(s.messages().size(), 1);
    // The message keeps the model's raw Markdown, asterisks included; formatting is left to the
    // bubble.
    EXPECT_EQ(s.messages().first().text, QStringLiteral("**Theek hai**"));
    // One request in all: neither the blank question nor the three blocked ones reached the
    // server.
    EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(AiScreenTest, CopyAndShareTheAnswer) {
    AiScreen s(ctx);
    show(s, 420, 720);
    s.ask(QStringLiteral("Udhaar kitna hai?"));
    ASSERT_TRUE(answered(s));
    AnswerBubble* bubble = s.answerBubbles().first();
    click(bubble->copyButton());
    // Copy and share hand over the message's Markdown text, not the text as drawn in the bubble.
    EXPECT_EQ(clipboard->text(), s.messages().at(1).text);
    EXPECT_EQ(s.noteText(), QStringLiteral("Jawaab copy ho gaya ✓"));
    click(bubble->shareButton());
    ASSERT_EQ(share->texts.size(), 1);
    EXPECT_EQ(share->texts.first(), s.messages().at(1).text);
}

// Links are never opened: web addresses are copied, everything else is left alone.
TEST_F(AiScreenTest, OnlyWebLinksAreCopiedAndNothingIsOpened) {
    useCloud();
    server.enqueue(ScriptedReply::chat(QStringLiteral("GST portal: [yahan](https://www.gst.gov.in/returns)")));
    AiScreen s(ctx);
    show(s, 420, 720);
    s.ask(QStringLiteral("GST kahan file karein?"));
    ASSERT_TRUE(answered(s));
    AnswerBubble* bubble = s.answerBubbles().first();
    EXPECT_TRUE(bubble->body()->text().contains(QStringLiteral("https://www.gst.gov.in/returns")));
    // Emitting the label's signal takes the same route as a tap on the link, without having to
    // find its place on screen.
    Q_EMIT bubble->body()->linkActivated(QStringLiteral("https://www.gst.gov.in/returns"));
    EXPECT_EQ(clipboard->text(), QStringLiteral("https://www.gst.gov.in/returns"));
    EXPECT_EQ(s.noteText(), QStringLiteral("Link copied — paste in browser"));

    struct Case {
        const char* target;
        bool copied;
    };
    const Case cases[] = {
        {"http://example.in/offer", true},
        {"HTTPS://Example.in", true},
        {"javascript:alert(document.cookie)", false},
        {"file:///etc/passwd", false},
        {"mailto:ca@example.in", false},
        {"httpx://example.in", false},
        {"http:relative/only", false},
        {"upi://pay?pa=x@y", false},
        {"", false},
    };
    for (const Case& c : cases) {
        // A marker is put back for each case, so a copy left by the previous one cannot pass for a
        // new one.
        clipboard->setText(QStringLiteral("before"));
        s.activateLink(QString::fromUtf8(c.target));
        EXPECT_EQ(clipboard->text() != QStringLiteral("before"), c.copied) << c.target;
    }
    // This covers the whole test: even the links that were copied did not go to the launcher.
    EXPECT_TRUE(urls->opened.isEmpty());
}

// Whatever goes wrong on the way, the owner reads a clear fallback with the
// shop's figures and can ask again at once.
TEST_F(AiScreenTest, BadCloudAnswersEndInAFallbackAndTheScreenStaysUsable) {
    useCloud();
    // The owner gets one of two fallbacks: the offline text when a reply is unreadable, lacks
    // content or comes too late, and the retry text when the server answers with an error status.
    const QString offline = QStringLiteral("Sahayak offline mode mein kaam kar raha hai");
    const QString retry = QStringLiteral("Sahayak connection retry kar raha hai");
    struct Case {
        const char* what;
        ScriptedReply reply;
        QString expected;
    };
    const QList<Case> cases = {
        {"not JSON", ScriptedReply::json(200, QByteArrayLiteral("<html>Bad gateway</html>")), offline},
        {"cut-off JSON", ScriptedReply::brokenJson(), offline},
        {"no choices", ScriptedReply::json(200, QByteArrayLiteral("{\"id\":\"x\"}")), offline},
        {"no content", ScriptedReply::json(200, QByteArrayLiteral("{\"choices\":[{\"message\":{}}]}")), offline},
        {"a stall", ScriptedReply::delayed(ScriptedReply::chat(QStringLiteral("late")), 4000), offline},
        {"401", ScriptedReply::json(401, QByteArrayLiteral("{\"error\":\"invalid key\"}")), retry},
        {"429", ScriptedReply::json(429, QByteArrayLiteral("{\"error\":\"rate limited\"}")), retry},
        {"500", ScriptedReply::json(500, QByteArrayLiteral("oops")), retry},
    };
    // One screen goes through all the cases, so each failure must also leave it able to take the
    // next question. The list is not cleared in between: n rises by 2 per case, from 2 to 16 after
    // the eighth.
    AiScreen s(ctx);
    show(s, 420, 720);
    int n = 0;
    for (const Case& c : cases) {
        server.enqueue(c.reply);
        s.ask(QStringLiteral("Sawal ") + QString::fromLatin1(c.what));
        EXPECT_TRUE(s.isLoading()) << c.what;  // the call does not hold the screen
        n += 2;
        ASSERT_TRUE(answered(s, n)) << c.what;
        const QString answer = s.messages().last().text;
        EXPECT_TRUE(answer.contains(c.expected)) << c.what << ": " << answer.toStdString();
        EXPECT_TRUE(answer.contains(QStringLiteral("Total sales: ₹1,23,456"))) << c.what;
        EXPECT_TRUE(s.sendButton()->isEnabled()) << c.what;
        EXPECT_FALSE(s.isTypingShown()) << c.what;
    }
}

TEST_F(AiScreenTest, AHugeQuestionIsRefusedWithItsTextKept) {
    useCloud();
    AiScreen s(ctx);
    show(s, 420, 720);
    // 100 * 1024 = 102400 characters, far past the 2,000 named in the note.
    const QString huge(100 * 1024, QLatin1Char('a'));
    s.inputField()->setPlainText(huge);
    click(s.sendButton());
    EXPECT_TRUE(s.messages().isEmpty());
    EXPECT_FALSE(s.isLoading());
    EXPECT_EQ(s.inputField()->toPlainText(), huge);
    EXPECT_EQ(s.noteText(), AiScreen::tooLongText());
    EXPECT_TRUE(s.noteText().contains(QStringLiteral("2,000")));
    // A request sent by mistake would need the event loop to go out, so it is given 50 ms before
    // the server is checked.
    QTest::qWait(50);
    EXPECT_TRUE(server.requests().isEmpty());
    // One at the limit goes.
    server.enqueue(ScriptedReply::chat(QStringLiteral("ok")));
    // The limit itself is allowed: a question of exactly kMaxQuestionChars is sent and answered.
    s.ask(QString(AiScreen::kMaxQuestionChars, QLatin1Char('b')));
    ASSERT_TRUE(answered(s));
}

TEST_F(AiScreenTest, AnAnswerAfterTheScreenClosedIsDropped) {
    useCloud();
    server.enqueue(ScriptedReply::delayed(ScriptedReply::chat(QStringLiteral("late")), 100));
    {
        AiScreen s(ctx);
        // Leaving the block destroys the screen while its question is pending, so the reply comes
        // back after its receiver is gone.
        s.ask(QStringLiteral("Profit?"));
    }
    EXPECT_TRUE(server.waitForRequests(1));
    QTest::qWait(300);  // the answer arrives to nobody, and nothing breaks
}

}  // namespace
}  // namespace tijorix::ui
