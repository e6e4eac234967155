/*
 * Drives the command palette with simulated keys and mouse events and checks what it lists, which
 * row is selected and which command id comes out. A test calls open() first; it shows the host
 * window, builds the palette over it and passes in a callback that appends to ran. The palette is
 * then worked through its search field or its list viewport. A chosen command runs from the event
 * loop and not inside the key press, so settle() has to come before a check that a command ran or
 * that the palette pointer is null.
 */
#include "commands/command_palette.h"
#include "commands/command_catalog.h"
#include "commands/command_ids.h"
#include "support/test_env.h"
#include "ui_test_util.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QListWidget>
#include <QPointer>
#include <QTest>
#include <memory>

namespace tijorix::testing {
namespace {

// A window with an open palette over it, built from the real command list;
// every command run is recorded together with whether the palette was still
// on screen at that moment.
class CommandPaletteTest : public EnvTest {
protected:
    // The window gets its size before the palette is built, because the palette covers the whole
    // window. A test may call this again once the earlier palette has closed.
    void open(int width = 1280, int height = 800) {
        ui::testing::showAt(window, width, height);
        palette = new ui::CommandPalette(CommandCatalog::paletteCommands([this](const QString& id) {
                                             ran << id;
                                             // The callback can run after the palette has been
                                             // deleted, so the pointer is tested first; a deleted
                                             // palette counts as not visible.
                                             paletteVisibleWhenRun << (palette && palette->isVisible());
                                         }),
                                         &window);
        // Closing now deletes the widget, which lets the tests read "closed" from the QPointer
        // turning null.
        palette->setAttribute(Qt::WA_DeleteOnClose);
        palette->show();
        QApplication::processEvents();
    }
    void type(const QString& text) { QTest::keyClicks(palette->searchField(), text); }
    // Keys meant for the list also go to the search field, since that is where the focus stays
    // while a user types.
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(palette->searchField(), k, mods);
    }
    QStringList resultTitles() const {
        QStringList out;
        for (const AppCommand& c : palette->results()) out << c.title;
        return out;
    }
    // Several passes, because handling one posted event can post another, such as a deferred run
    // or delete after a close.
    void settle() {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }

    QWidget window;
    // Qt clears this when the palette is destroyed; a plain pointer would dangle after a close.
    QPointer<ui::CommandPalette> palette;
    QStringList ran;
    // Runs parallel to ran: entry i belongs to the command at ran[i].
    QList<bool> paletteVisibleWhenRun;
};

TEST_F(CommandPaletteTest, OpensWithEmptyQueryAllCommandsAndFocusedSearch) {
    open();
    EXPECT_EQ(palette->query(), "");
    EXPECT_EQ(palette->selectedIndex(), 0);
    // Adding or removing a palette command means changing both counts of 28 here.
    EXPECT_EQ(palette->results().size(), 28);
    EXPECT_EQ(palette->resultList()->count(), 28);
    EXPECT_EQ(palette->searchField()->placeholderText(), QStringLiteral("Search screens, actions, shortcuts…"));
    EXPECT_TRUE(palette->searchField()->hasFocus());
    EXPECT_FALSE(palette->noMatchLabel()->isVisible());
}

TEST_F(CommandPaletteTest, TypingFiltersInListOrderAndTrimsTheQuery) {
    open();
    type(QStringLiteral("  GST "));
    EXPECT_EQ(palette->query(), "GST");
    // The first title does not contain "GST", so the search has to look at more than the title.
    EXPECT_EQ(resultTitles(), (QStringList{"POS / Billing Counter", "GST Invoices & Bills", "Smart HSN & GST Finder",
                                           "CA & Tax Reports"}));
    EXPECT_EQ(palette->resultList()->count(), 4);
    // keyClicks adds to the text already there; without the clear the next query would be "GST
    // Ctrl+/".
    palette->searchField()->clear();
    type(QStringLiteral("Ctrl+/"));
    EXPECT_EQ(resultTitles(), QStringList{"All Keyboard Shortcuts"});
}

TEST_F(CommandPaletteTest, ArrowsMoveWithinBoundsAndTypingResetsToFirst) {
    open();
    type(QStringLiteral("soundbox"));  // two results
    // The steps below rely on indexes 0 and 1 being the whole list, so the test stops here if the
    // catalogue gives another number of hits.
    ASSERT_EQ(palette->results().size(), 2);
    key(Qt::Key_Up);
    EXPECT_EQ(palette->selectedIndex(), 0);  // no wrap to the end
    key(Qt::Key_Down);
    EXPECT_EQ(palette->selectedIndex(), 1);
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    EXPECT_EQ(palette->selectedIndex(), 1);  // no wrap to the start
    EXPECT_EQ(palette->searchField()->text(), "soundbox");  // arrows never reach the field
    // Leaves "soundbo"; the change of text moves the selection from 1 back to 0.
    key(Qt::Key_Backspace);
    EXPECT_EQ(palette->selectedIndex(), 0);
    EXPECT_TRUE(ran.isEmpty());
}

TEST_F(CommandPaletteTest, EnterPressedTwiceRunsTheSelectedCommandOnceAfterClosing) {
    open();
    type(QStringLiteral("soundbox"));  // Soundbox & Thermal Printer, Simulate UPI Payment
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    key(Qt::Key_Return);  // a second press before the event loop ran
    EXPECT_TRUE(ran.isEmpty()) << "the action waits until the palette has gone";
    settle();
    EXPECT_EQ(ran, QStringList{CommandIds::kTestPayment});
    // One entry that reads false shows both a single run and a palette already off screen at that
    // moment.
    EXPECT_EQ(paletteVisibleWhenRun, QList<bool>{false});
    EXPECT_TRUE(palette.isNull());  // closed (and deleted on close)
}

TEST_F(CommandPaletteTest, KeypadEnterAndSubmitRunOnce) {
    open();
    type(QStringLiteral("f2"));
    // The keypad key has its own code, Key_Enter, while the main key sends Key_Return.
    key(Qt::Key_Enter, Qt::KeypadModifier);
    // The next line reaches into the palette for its field, so it must still exist before the
    // event loop has run.
    ASSERT_FALSE(palette.isNull());
    Q_EMIT palette->searchField()->returnPressed();  // a later submit of the same palette
    settle();
    EXPECT_EQ(ran, QStringList{CommandIds::kOpenItems});
}

TEST_F(CommandPaletteTest, EscapeClosesWithoutRunning) {
    open();
    type(QStringLiteral("lock"));
    key(Qt::Key_Escape);
    settle();
    EXPECT_TRUE(palette.isNull());
    EXPECT_TRUE(ran.isEmpty());
}

TEST_F(CommandPaletteTest, NoMatchShowsQueryAndLeavesKeysToDefaults) {
    open();
    type(QStringLiteral("zzz"));
    EXPECT_TRUE(palette->noMatchLabel()->isVisible());
    EXPECT_FALSE(palette->resultList()->isVisible());
    EXPECT_EQ(palette->noMatchLabel()->text(), QStringLiteral("No match for \"zzz\""));
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    settle();
    // With no rows Return has nothing to run, and it must not close the palette either.
    EXPECT_FALSE(palette.isNull());
    EXPECT_TRUE(ran.isEmpty());
    key(Qt::Key_Escape);  // a modal dialog still closes on Escape
    settle();
    EXPECT_TRUE(palette.isNull());
    EXPECT_TRUE(ran.isEmpty());
}

TEST_F(CommandPaletteTest, HoverSelectsAndClickRunsThatRow) {
    open();
    QListWidget* list = palette->resultList();
    // The rectangle is in viewport coordinates, so the events below go to the viewport and not to
    // the list.
    const QRect third = list->visualItemRect(list->item(2));
    QMouseEvent move(QEvent::MouseMove, third.center(), list->viewport()->mapToGlobal(third.center()), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &move);
    settle();
    EXPECT_EQ(palette->selectedIndex(), 2);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third.center());
    settle();
    // The query is empty, so row 2 is the third command of the catalogue; reordering the catalogue
    // changes the id expected here.
    EXPECT_EQ(ran, QStringList{CommandIds::kTabVoice});
}

TEST_F(CommandPaletteTest, CardSitsAtTopCentreWithinItsLimits) {
    struct Case {
        QSize window;
        QRect card;
    };
    // Wide: capped at 620 x 460. Small: 16 from the sides and 64 from top and bottom.
    for (const Case& c : {Case{{1280, 800}, {330, 64, 620, 460}}, Case{{500, 400}, {16, 64, 468, 272}}}) {
        // For 1280 x 800 the card is 620 wide and starts at (1280 - 620) / 2 = 330, and 800 - 2 *
        // 64 = 672 is cut to 460. For 500 x 400 neither cap applies: 500 - 2 * 16 = 468 and 400 -
        // 2 * 64 = 272.
        open(c.window.width(), c.window.height());
        EXPECT_EQ(palette->size(), c.window);
        EXPECT_EQ(palette->card()->geometry(), c.card) << c.window.width();
        // Without this the next open() would overwrite the pointer and leave the first palette on
        // screen.
        palette->close();
        settle();
    }
}

TEST_F(CommandPaletteTest, CardShrinksToFewResults) {
    open();
    type(QStringLiteral("lock"));
    const int oneRow = palette->card()->height();
    EXPECT_LT(oneRow, 200);
    EXPECT_GT(oneRow, 60 + 40);
    // The height follows the results but the width does not; it stays at the cap.
    EXPECT_EQ(palette->card()->width(), 620);
}

TEST_F(CommandPaletteTest, ClickOnBarrierClosesWithoutRunning) {
    open();
    // The card starts at x 330 and y 64 in this window, so (10, 10) lies outside it.
    QTest::mouseClick(palette, Qt::LeftButton, {}, QPoint(10, 10));
    settle();
    EXPECT_TRUE(palette.isNull());
    EXPECT_TRUE(ran.isEmpty());
}

}  // namespace
}  // namespace tijorix::testing
