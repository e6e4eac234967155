/*
 * Drives the HSN lookup screen as a user would: a name is typed, the lookup runs, the match
 * appears as rows and is then saved as an item. show() has to come first, because findName() and
 * the test bodies work on the screen it creates. A lookup may still be running after the click, so
 * findName() waits for it to end before a test reads the rows. Saved items are read back from the
 * fixture's app state. The rate text is a static function and is checked without a screen.
 */
#include "billing/smart_hsn_screen.h"

#include "app/app_context.h"
#include "settings/api_config.h"
#include "sectors/sector_service.h"
#include "settings/locale_provider.h"
#include "settings/theme_provider.h"
#include "settings/ui_prefs.h"
#include "support/app_state_env.h"
#include "support/fake_http_server.h"
#include "ui_test_util.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace tijorix::testing {
namespace {

using ui::SmartHsnScreen;

// Declaration order matters: ctx is initialised from the providers above it, and the screen built
// from ctx comes last so that it is destroyed before them.
class SmartHsnScreenTest : public AppStateTest {
protected:
    ~SmartHsnScreenTest() override {
        screen.reset();
    }
    SmartHsnScreen& show() {
        screen = std::make_unique<SmartHsnScreen>(ctx);
        ui::testing::showAt(*screen, 1280, 720);
        return *screen;
    }
    // Types at the end of whatever the field already holds, so a test that searches a second time
    // clears the field first. A timeout after 10 seconds fails the test but returns from this
    // helper only; the caller's next lines still run.
    void findName(const QString& name) {
        QTest::keyClicks(screen->nameField(), name);
        QTest::mouseClick(screen->findButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return !screen->isBusy(); }, 10000));
    }

    LocaleProvider locale;
    ThemeProvider theme;
    UiPrefs uiPrefs;
    ui::AppContext ctx{state(), locale, theme, uiPrefs, env.services().sectors(), env.services()};
    std::unique_ptr<SmartHsnScreen> screen;
};

// Each half is the rate divided by two with its decimals kept: 0.25 gives 0.125 + 0.125. The last
// case carries a floating-point residue, which must not show up in the text.
TEST_F(SmartHsnScreenTest, RateLineKeepsTheDecimalsOfHalfRates) {
    const struct {
        double rate;
        const char* text;
    } cases[] = {
        {40, "40%  (CGST 20% + SGST 20%)"},
        {5, "5%  (CGST 2.5% + SGST 2.5%)"},  // a half rate is not rounded to 3
        {3, "3%  (CGST 1.5% + SGST 1.5%)"},
        {0.25, "0.25%  (CGST 0.125% + SGST 0.125%)"},
        {0, "0%  (CGST 0% + SGST 0%)"},
        {18.000000000000004, "18%  (CGST 9% + SGST 9%)"},
    };
    for (const auto& c : cases) EXPECT_EQ(SmartHsnScreen::rateText(c.rate), QString::fromUtf8(c.text)) << c.rate;
}

TEST_F(SmartHsnScreenTest, FindShowsTheRowsAndAddSavesTheItem) {
    show();
    EXPECT_EQ(screen->nameField()->placeholderText(), QStringLiteral("e.g. atta, mobile, soap, साबुन"));
    EXPECT_TRUE(screen->resultRows().isEmpty());
    EXPECT_FALSE(screen->addButton()->isVisibleTo(screen.get()));

    findName(QStringLiteral("  Cold Drink 2L "));
    EXPECT_EQ(screen->resultRows(), (QStringList{QStringLiteral("HSN Code:  2202"),
                                                 QStringLiteral("Description:  Aerated water"),
                                                 QStringLiteral("GST rate:  40%  (CGST 20% + SGST 20%)")}));
    EXPECT_TRUE(screen->addButton()->isVisibleTo(screen.get()));
    EXPECT_EQ(screen->addButton()->text(), QStringLiteral("Is rate ke saath item add karein"));

    // A spy records signals from its construction on, so both are set up before the click.
    QSignalSpy added(screen.get(), &SmartHsnScreen::itemAdded);
    QSignalSpy close(screen.get(), &SmartHsnScreen::closeRequested);
    QTest::mouseClick(screen->addButton(), Qt::LeftButton);
    ASSERT_EQ(state().items().size(), 1);
    const Item& item = state().items().first();
    EXPECT_EQ(item.name, QStringLiteral("Cold Drink 2L"));  // trimmed
    EXPECT_EQ(item.hsn, std::optional<QString>(QStringLiteral("2202")));
    EXPECT_DOUBLE_EQ(item.gstRate, 40);
    EXPECT_EQ(item.unit, QStringLiteral("pc"));
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added[0][0].toString(), QStringLiteral("Item added with HSN+GST"));
    EXPECT_EQ(close.size(), 1);
}

// With no match the row shows a dash for the code, the typed name as description and a rate of
// 18%. The dash is display text: the saved item has no HSN value at all.
TEST_F(SmartHsnScreenTest, UnknownItemGetsNoCodeAndIsSavedWithoutOne) {
    show();
    findName(QStringLiteral("Zebra Gadget"));
    EXPECT_EQ(screen->resultRows(), (QStringList{QStringLiteral("HSN Code:  —"), QStringLiteral("Description:  Zebra Gadget"),
                                                 QStringLiteral("GST rate:  18%  (CGST 9% + SGST 9%)")}));
    screen->addItem();
    ASSERT_EQ(state().items().size(), 1);
    EXPECT_FALSE(state().items().first().hsn.has_value());
    EXPECT_DOUBLE_EQ(state().items().first().gstRate, 18);
}

TEST_F(SmartHsnScreenTest, BlankNameDoesNothingAndAnEditedNameDropsTheOldMatch) {
    show();
    QTest::keyClicks(screen->nameField(), QStringLiteral("   "));
    screen->find();
    EXPECT_FALSE(screen->isBusy());
    EXPECT_FALSE(screen->match().has_value());

    // Without this the three spaces typed above would stay in front of the next name.
    screen->nameField()->clear();
    findName(QStringLiteral("atta"));
    ASSERT_TRUE(screen->match().has_value());
    // The code of "atta" must not be saved under another name.
    QTest::keyClicks(screen->nameField(), QStringLiteral(" mobile"));
    EXPECT_FALSE(screen->match().has_value());
    EXPECT_FALSE(screen->addButton()->isVisibleTo(screen.get()));
    // Called directly because the button is hidden; with no match it must save nothing.
    screen->addItem();
    EXPECT_TRUE(state().items().isEmpty());
}

}  // namespace
}  // namespace tijorix::testing
