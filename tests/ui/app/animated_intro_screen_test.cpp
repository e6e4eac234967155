/*
 * Drives the onboarding slides with mouse clicks and swipes and checks the slide index, the Skip
 * button, the dots and how the intro ends. The fixture builds the screen with a callback that
 * counts its runs and reads the stored onboarding flag at that moment, which shows whether the
 * flag was saved first. Tests find the buttons and the slide area by object name, and attach their
 * signal spies before the click that finishes. The last test records paint events to see that a
 * slide change redraws the whole background.
 */
#include "app/animated_intro_screen.h"

#include "app/app_context.h"
#include "sectors/sector_service.h"
#include "state/app_state.h"
#include "settings/locale_provider.h"
#include "settings/theme_provider.h"
#include "settings/ui_prefs.h"
#include "support/app_state_env.h"
#include "ui_test_util.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPushButton>
#include <QRegion>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace tijorix::testing {
namespace {

using ui::AnimatedIntroScreen;

class IntroTest : public AppStateTest {
protected:
    std::unique_ptr<AnimatedIntroScreen> makeIntro() {
        // The callback writes into the fixture, which outlives the intro because each test holds
        // the screen as a local.
        auto intro = std::make_unique<AnimatedIntroScreen>(ctx, [this] {
            // The flag is stored before the action runs.
            flagWhenDone = env.prefs().boolOr(QStringLiteral("onboarding_completed"), false);
            ++doneCalls;
        });
        ui::testing::showAt(*intro, 420, 860);
        return intro;
    }
    // Gives null when no button has that object name.
    static QPushButton* button(AnimatedIntroScreen& s, const char* name) {
        return s.findChild<QPushButton*>(QString::fromLatin1(name));
    }
    // Presses in the middle of the slide area and releases dx pixels away, with no move events
    // between, so the distance from press to release is what decides. A negative dx goes to the
    // next slide, a positive one to the previous.
    static void swipe(AnimatedIntroScreen& s, int dx) {
        QWidget* slides = s.findChild<QWidget*>(QStringLiteral("IntroSlides"));
        ASSERT_NE(slides, nullptr);
        const QPoint from = slides->rect().center();
        QTest::mousePress(slides, Qt::LeftButton, {}, from);
        QTest::mouseRelease(slides, Qt::LeftButton, {}, from + QPoint(dx, 0));
    }

    LocaleProvider locale;
    ThemeProvider theme;
    UiPrefs uiPrefs;
    // Declared after the three objects it is built from, because members are initialised in the
    // order of their declaration.
    ui::AppContext ctx{state(), locale, theme, uiPrefs, env.services().sectors(), env.services()};
    int doneCalls = 0;
    // Starts as false, so a callback that never ran and one that ran before the flag was stored
    // both fail the check.
    bool flagWhenDone = false;
};

TEST_F(IntroTest, SkipOnTheFirstSlideStoresTheFlagAndFinishesAtOnce) {
    auto intro = makeIntro();
    QSignalSpy finished(intro.get(), &AnimatedIntroScreen::finished);
    EXPECT_EQ(intro->currentIndex(), 0);
    ASSERT_TRUE(intro->isSkipVisible());
    QTest::mouseClick(button(*intro, "IntroSkip"), Qt::LeftButton);
    EXPECT_EQ(doneCalls, 1);
    EXPECT_TRUE(flagWhenDone);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_TRUE(env.prefs().boolOr(QStringLiteral("onboarding_completed"), false));
}

TEST_F(IntroTest, NextWalksTheSlidesAndGetStartedFinishesOnce) {
    auto intro = makeIntro();
    QSignalSpy finished(intro.get(), &AnimatedIntroScreen::finished);
    // The same button serves all slides and just changes its text, so one pointer is enough for
    // the whole walk.
    QPushButton* next = button(*intro, "IntroNext");
    EXPECT_EQ(intro->mainButtonText(), QStringLiteral("Next / आगे बढ़ें  →"));
    QTest::mouseClick(next, Qt::LeftButton);
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(intro->currentIndex(), 2);
    EXPECT_FALSE(intro->isSkipVisible());
    EXPECT_EQ(intro->mainButtonText(), QStringLiteral("Get Started / शुरू करें"));
    EXPECT_EQ(doneCalls, 0);
    // Checks that the key is absent, not merely false: walking through the slides stores nothing.
    EXPECT_FALSE(env.prefs().contains(QStringLiteral("onboarding_completed")));

    QTest::mouseClick(next, Qt::LeftButton);
    QTest::mouseClick(next, Qt::LeftButton);  // a double click finishes only once
    EXPECT_EQ(doneCalls, 1);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_TRUE(flagWhenDone);
}

// The index goes 0, 0, 1, 2, 2 over the first four swipes, stays at 2 for the short one and
// returns to 1 with the last.
TEST_F(IntroTest, SwipingMovesBetweenSlidesAndBringsSkipBack) {
    auto intro = makeIntro();
    swipe(*intro, 120);  // nothing before the first slide
    EXPECT_EQ(intro->currentIndex(), 0);
    swipe(*intro, -120);
    swipe(*intro, -120);
    swipe(*intro, -120);  // nothing after the last
    EXPECT_EQ(intro->currentIndex(), 2);
    EXPECT_FALSE(intro->isSkipVisible());
    swipe(*intro, 20);  // too short to count
    EXPECT_EQ(intro->currentIndex(), 2);
    swipe(*intro, 120);
    EXPECT_EQ(intro->currentIndex(), 1);
    EXPECT_TRUE(intro->isSkipVisible());
    EXPECT_EQ(doneCalls, 0);

    // The current dot grows to 28 pixels, the others stay at 8.
    EXPECT_TRUE(QTest::qWaitFor([&] { return intro->dotWidths().value(1) == 28; }));
    const QList<qreal> dots = intro->dotWidths();
    ASSERT_EQ(dots.size(), 3);
    EXPECT_DOUBLE_EQ(dots[0], 8);
    EXPECT_DOUBLE_EQ(dots[1], 28);
    EXPECT_DOUBLE_EQ(dots[2], 8);
}

}  // namespace
}  // namespace tijorix::testing

namespace tijorix::testing {
namespace {

// Records the regions the screen itself repaints.
class PaintRecorder : public QObject {
public:
    QRegion painted;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
        // False passes the event on, so the screen still paints itself as usual.
        return false;
    }
};

// Moving to another slide repaints the whole background (its accent wash
// changes), not only the patch "Skip" leaves behind on the last slide.
TEST_F(IntroTest, LastSlideRepaintsTheWholeBackgroundWhereSkipWas) {
    auto intro = makeIntro();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(intro.get()));
    QPushButton* next = button(*intro, "IntroNext");
    QTest::mouseClick(next, Qt::LeftButton);
    // Lets the paints of the first slide change finish before the recorder is attached; otherwise
    // they could count towards the second.
    QApplication::processEvents();
    PaintRecorder recorder;
    intro->installEventFilter(&recorder);
    QTest::mouseClick(next, Qt::LeftButton);
    ASSERT_FALSE(intro->isSkipVisible());
    // Nothing of the screen's rectangle may remain once the painted regions are taken away; a
    // repaint of the Skip patch alone leaves a remainder.
    const auto wholeRepainted = [&] { return QRegion(intro->rect()).subtracted(recorder.painted).isEmpty(); };
    EXPECT_TRUE(QTest::qWaitFor(wholeRepainted, 1000)) << "only part of the background was repainted";
    intro->removeEventFilter(&recorder);
}

}  // namespace
}  // namespace tijorix::testing
