/*
 * Runs the stock count screen from typed or spoken words through the list of detected rows to the
 * stored stock. Each test opens a screen with a fake speech recogniser behind it, feeds in text by
 * keyboard, example chip or recogniser callbacks, and compares the rows as plain strings. Applying
 * the list is checked in the database as well as through the screen's signals. The recogniser has
 * to be registered, and set up for the case at hand, before the screen opens, because the screen
 * initialises it on opening.
 */
#include "inventory/stock_count_screen.h"

#include "commands/command_ids.h"
#include "components/clamped_label.h"
#include "platform/platform.h"
#include "screen_test.h"
#include "shell/app_shell.h"
#include "shell/screen_ids.h"
#include "shell/screen_table.h"
#include "support/fake_speech_recognizer.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

namespace tijorix::ui::testing {
namespace {

class StockCountScreenTest : public ScreenTest {
protected:
    // The recogniser is built by its member initialiser before this body runs, so the platform and
    // the tests share one object and the tests can drive it.
    StockCountScreenTest() {
        Platform::setSpeech(recognizer);
        ensureBusiness();
    }
    ~StockCountScreenTest() override { screen.reset(); }

    StockCountScreen& open(int width = 1280, int height = 720) {
        screen = std::make_unique<StockCountScreen>(ctx);
        show(*screen, width, height);
        return *screen;
    }
    // keyClicks types into whatever the field already holds, so the old transcript is cleared
    // first.
    void typeAndParse(const QString& text) {
        screen->transcriptField()->clear();
        QTest::keyClicks(screen->transcriptField(), text);
        click(screen->parseButton());
    }
    // Reads from the database and compares names exactly. Tests that use the result with an arrow
    // rely on the item being there; an empty result is itself the check for a row that must not be
    // stored.
    std::optional<Item> stored(const QString& name) {
        for (const Item& i : env.db().getItems(state().businessId()))
            if (i.name == name) return i;
        return std::nullopt;
    }
    // A missing label gives a visible marker, so it can't be mistaken for a label with empty text.
    QString labelText(const QString& name) {
        auto* l = screen->findChild<ClampedLabel*>(name);
        return l ? l->text() : QStringLiteral("<none>");
    }
    // What each detected row shows: name, link line and badge.
    QStringList rowTexts() {
        QStringList out;
        for (const StockUpdate& u : screen->detected())
            out << u.name + QStringLiteral(" / ") + StockCountScreen::linkText(u) + QStringLiteral(" / ") +
                       StockCountScreen::badgeText(u);
        return out;
    }

    std::shared_ptr<tijorix::testing::FakeSpeechRecognizer> recognizer =
        std::make_shared<tijorix::testing::FakeSpeechRecognizer>();
    std::unique_ptr<StockCountScreen> screen;
};

TEST_F(StockCountScreenTest, TypedCountReviewedAndAppliedToStock) {
    addItem(QStringLiteral("Atta"), 40, 45, QStringLiteral("bag"));
    addItem(QStringLiteral("Basmati Chawal"), 3, 90, QStringLiteral("kg"));
    open();
    // isVisibleTo asks whether the button would show if the screen did, so the answer does not
    // depend on the window itself.
    EXPECT_FALSE(screen->updateButton()->isVisibleTo(screen.get()));
    // The three parts cover a count without a unit, a quantity in words with a unit, and a name
    // that matches no item. "chawal" is linked to "Basmati Chawal" by part of its name.
    typeAndParse(QStringLiteral("arre bhai atta 12, chawal aadha kilo, zeera 2"));
    // The badge shows half a kilo as "1 kg", while the stored figure checked below is 0.5, so the
    // rounding belongs to the text and not to the count.
    EXPECT_EQ(rowTexts(), (QStringList{QStringLiteral("atta / Linked: Atta (Current: 40) / 12 pc"),
                                       QStringLiteral("chawal / Linked: Basmati Chawal (Current: 3) / 1 kg"),
                                       QStringLiteral("zeera / New inventory entry / 2 pc")}));
    EXPECT_EQ(labelText(QStringLiteral("stockDetectedTitle")), QStringLiteral("Detected Items (3)"));
    ASSERT_TRUE(screen->updateButton()->isVisibleTo(screen.get()));

    // The last row goes; the rest is stored.
    const auto removers = screen->findChildren<QToolButton*>(QStringLiteral("stockRemoveRow"));
    // The size is asserted before last() is called, since last() needs a list that is not empty.
    ASSERT_EQ(removers.size(), 3);
    click(removers.last());
    ASSERT_EQ(screen->detected().size(), 2);
    // The spies have to be in place before the click, as they record only what is emitted after
    // they are created.
    QSignalSpy updated(screen.get(), &StockCountScreen::stockUpdated);
    QSignalSpy closed(screen.get(), &StockCountScreen::closeRequested);
    click(screen->updateButton());
    ASSERT_EQ(updated.count(), 1);
    EXPECT_EQ(updated.first().first().toString(), QString::fromUtf8("Stock inventory successfully update ho gaya ✓"));
    EXPECT_EQ(closed.count(), 1);
    // A count replaces the stock: 40 becomes 12, it is neither added nor subtracted.
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("Atta"))->stock, 12);
    EXPECT_EQ(stored(QStringLiteral("Atta"))->unit, QStringLiteral("bag"));  // no unit said: kept
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("Basmati Chawal"))->stock, 0.5);
    // The row removed above would have created this item, so its absence shows that the update
    // works from the list as it stands after the removal.
    EXPECT_FALSE(stored(QStringLiteral("zeera")));
}

TEST_F(StockCountScreenTest, QuickExamplesParseAndClearEmptiesTheList) {
    open(420, 860);
    QStringList chips;
    for (QPushButton* b : screen->exampleChips()) chips << b->text();
    EXPECT_EQ(chips, StockCountScreen::quickExamples());
    // A chip fills the transcript and parses it in one tap; the parse button is not used here.
    // "pachees" is read as 25.
    click(screen->exampleChips().last());
    EXPECT_EQ(screen->transcriptField()->text(), QStringLiteral("sugar pachees kilo"));
    EXPECT_EQ(rowTexts(), QStringList{QStringLiteral("sugar / New inventory entry / 25 kg")});
    click(button<QPushButton>(screen.get(), QStringLiteral("Clear")));
    EXPECT_TRUE(screen->detected().isEmpty());
    EXPECT_FALSE(screen->updateButton()->isVisibleTo(screen.get()));
}

TEST_F(StockCountScreenTest, UnreadableTextSaysTheFormatForFourSecondsAndStoresNothing) {
    open();
    typeAndParse(QStringLiteral("kuch bhi nahi"));
    EXPECT_TRUE(screen->detected().isEmpty());
    EXPECT_EQ(screen->messageText(), StockCountScreen::noMatchMessage());
    // The wait allows six seconds for a message meant to stay for four, which leaves room for a
    // slow machine.
    EXPECT_TRUE(waitFor([&] { return screen->messageText().isEmpty(); }, 6000));
    EXPECT_TRUE(env.db().getItems(state().businessId()).isEmpty());
}

TEST_F(StockCountScreenTest, WithoutARecogniserTheMicSaysSoAndTypingWorks) {
    // Set before open(), because the first of the two initialise calls counted below happens while
    // the screen opens.
    recognizer->available = false;
    open(420, 860);
    EXPECT_FALSE(screen->recognizerAvailable());
    click(screen->micButton());
    EXPECT_EQ(recognizer->initializeCalls, 2);  // tried again at the tap
    EXPECT_EQ(recognizer->listenCalls, 0);
    EXPECT_FALSE(screen->isListening());
    EXPECT_EQ(screen->messageText(), StockCountScreen::noMicrophoneMessage());
    typeAndParse(QStringLiteral("maggi 15 packet"));
    EXPECT_EQ(rowTexts(), QStringList{QStringLiteral("maggi / New inventory entry / 15 pkt")});
}

TEST_F(StockCountScreenTest, SpokenWordsFillTheTranscriptAndTheFinalResultIsParsed) {
    addItem(QStringLiteral("Atta"), 40);
    open();
    // Leaves a row in the list, so that its emptying at the start of listening can be seen.
    typeAndParse(QStringLiteral("dal 2"));
    click(screen->micButton());
    ASSERT_TRUE(screen->isListening());
    EXPECT_TRUE(screen->detected().isEmpty());  // a new count starts empty
    EXPECT_EQ(labelText(QStringLiteral("stockMicHint")), StockCountScreen::listeningHint());
    EXPECT_EQ(recognizer->lastOptions.locale, QStringLiteral("hi_IN"));
    EXPECT_EQ(recognizer->lastOptions.listenForSeconds, 45);
    EXPECT_EQ(recognizer->lastOptions.pauseForSeconds, 5);
    EXPECT_TRUE(recognizer->lastOptions.partialResults);

    // The flag marks a final result. A partial one only fills the transcript; the final one below
    // replaces it and is parsed, with "bori" read as the unit bag.
    recognizer->hear(QStringLiteral("atta"), false);
    EXPECT_EQ(screen->transcriptField()->text(), QStringLiteral("atta"));
    EXPECT_TRUE(screen->detected().isEmpty());
    recognizer->hear(QStringLiteral("atta 5 bori"), true);
    EXPECT_EQ(rowTexts(), QStringList{QStringLiteral("atta / Linked: Atta (Current: 40) / 5 bag")});
    recognizer->sendStatus(SpeechRecognizer::statusDone());
    EXPECT_FALSE(screen->isListening());
    EXPECT_EQ(labelText(QStringLiteral("stockMicHint")), QStringLiteral("Mic Tap Karein ya Niche Type Karein"));

    // Tapping while listening stops the recogniser; the words heard stay.
    click(screen->micButton());
    ASSERT_TRUE(screen->isListening());
    // Only a partial result arrives here, so the row expected below comes from the tap that stops
    // listening: it parses the words heard so far, with "das" as 10.
    recognizer->hear(QStringLiteral("oil das"), false);
    click(screen->micButton());
    EXPECT_EQ(recognizer->stopCalls, 1);
    EXPECT_FALSE(screen->isListening());
    EXPECT_EQ(rowTexts(), QStringList{QStringLiteral("oil / New inventory entry / 10 pc")});

    // An error ends listening and keeps the transcript.
    click(screen->micButton());
    recognizer->hear(QStringLiteral("sugar"), false);
    recognizer->sendError(QStringLiteral("error_network"));
    EXPECT_FALSE(screen->isListening());
    EXPECT_EQ(screen->transcriptField()->text(), QStringLiteral("sugar"));
}

TEST_F(StockCountScreenTest, FailedUpdateIsShownInRedAndTheListStays) {
    addItem(QStringLiteral("Atta"), 40);
    open();
    typeAndParse(QStringLiteral("atta 5"));
    // Reporting a damaged page to the state is what makes the following update fail, after the
    // text has already been parsed into a row.
    state()._integrityChecked({QStringLiteral("page 3 damaged")});
    QSignalSpy closed(screen.get(), &StockCountScreen::closeRequested);
    click(screen->updateButton());
    EXPECT_EQ(closed.count(), 0);
    EXPECT_TRUE(screen->messageText().startsWith(QStringLiteral("Stock update nahi ho paya")));
    EXPECT_EQ(screen->detected().size(), 1);
    // The stored stock is still the 40 it began with, so nothing of the refused count of 5 reached
    // the database.
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("Atta"))->stock, 40);
}

TEST_F(StockCountScreenTest, EveryWayInOpensIt) {
    EXPECT_EQ(ScreenTable::standard().screenForCommand(QString::fromLatin1(CommandIds::kOpenStockCount)),
              QString::fromLatin1(ScreenIds::kStockCount));
    for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{420, 860}}) {
        AppShell shell(ctx);
        show(shell, width, height);
        ASSERT_TRUE(shell.isScreenAvailable(QString::fromLatin1(ScreenIds::kStockCount)));
        shell.navigateTo(QString::fromLatin1(ScreenIds::kStockCount));
        // Depending on the size, the shell shows the screen in its detail panel or as a page on
        // its stack, so either place is accepted.
        QWidget* shown = shell.detail() ? shell.detail() : shell.topPage();
        ASSERT_NE(shown, nullptr) << width;
        EXPECT_NE(qobject_cast<StockCountScreen*>(shown), nullptr) << width;
    }
}

}  // namespace
}  // namespace tijorix::ui::testing
