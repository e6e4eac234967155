/*
 * Checks a bar that shows shortcut hints, turns clicks on its two buttons into signals, and shows
 * or hides itself by preference. The fixture puts the bar into a host window's layout but leaves
 * the window hidden, so a test can attach preferences before anything appears.
 */
#include "commands/power_user_bar.h"
#include "settings/ui_prefs.h"
#include "support/test_env.h"
#include "ui_test_util.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace tijorix::testing {
namespace {

class PowerUserBarTest : public EnvTest {
protected:
    PowerUserBarTest() {
        auto* layout = new QVBoxLayout(&window);
        bar = new ui::PowerUserBar(&window);
        layout->addWidget(bar);
    }
    QWidget window;
    ui::PowerUserBar* bar = nullptr;
};

TEST_F(PowerUserBarTest, ShowsHintsAndHandsItsTwoActionsToTheShell) {
    ui::testing::showAt(window, 1200, 100);
    EXPECT_EQ(bar->height(), 30);
    EXPECT_EQ(bar->hintTexts(), (QStringList{"Ctrl+K Search", "F1 POS", "F2 Items", "F3 Sector", "F12 UPI QR"}));
    EXPECT_EQ(bar->allShortcutsButton()->text(), "All shortcuts");
    EXPECT_EQ(bar->paletteButton()->toolTip(), "Command palette (Ctrl+K)");
    QSignalSpy shortcuts(bar, &ui::PowerUserBar::shortcutsRequested);
    QSignalSpy palette(bar, &ui::PowerUserBar::commandPaletteRequested);
    QTest::mouseClick(bar->allShortcutsButton(), Qt::LeftButton);
    EXPECT_EQ(shortcuts.count(), 1);
    // Looking at the other spy as well catches two buttons wired to each other's signal.
    EXPECT_EQ(palette.count(), 0);
    QTest::mouseClick(bar->paletteButton(), Qt::LeftButton);
    EXPECT_EQ(palette.count(), 1);
    EXPECT_EQ(shortcuts.count(), 1);
}

TEST_F(PowerUserBarTest, FollowsPowerUserAndHintPreferences) {
    UiPrefs prefs;  // power user off, hints on by default
    // Attached before the window is shown: showing a parent also shows its children unless they
    // were hidden explicitly, so the bar has to stay hidden through that.
    bar->followPrefs(&prefs);
    ui::testing::showAt(window, 1200, 100);
    // shown is powerUser and hints together. The first pair comes back at the end, so the bar must
    // also reappear after being hidden.
    struct Case {
        bool powerUser;
        bool hints;
        bool shown;
    };
    EXPECT_FALSE(bar->isVisible());
    for (const Case& c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false},
                          Case{false, false, false}, Case{true, true, true}}) {
        prefs.setPowerUser(c.powerUser);
        prefs.setShowHints(c.hints);
        // No events are processed after the setters, so the bar has to follow a change at once.
        EXPECT_EQ(bar->isVisible(), c.shown) << c.powerUser << c.hints;
        EXPECT_EQ(ui::PowerUserBar::isWanted(prefs), c.shown);
    }
}

}  // namespace
}  // namespace tijorix::testing
