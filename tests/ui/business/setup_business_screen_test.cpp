/*
 * Tests the form that creates the shop's business after sign-in. The fixture signs out first and
 * shows an empty form; each test then fills fields, presses the button and compares the database,
 * the app state, the error text and the finished signal. A good submit stores the business, ends
 * the signed-out state and emits finished once. A refused or failed one stores nothing, explains
 * itself and leaves the form ready for another try.
 */
#include "business/setup_business_screen.h"

#include "app/app_context.h"
#include "billing/state_picker.h"
#include "sectors/sector_service.h"
#include "settings/locale_provider.h"
#include "settings/theme_provider.h"
#include "settings/ui_prefs.h"
#include "support/app_state_env.h"
#include "ui_test_util.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace tijorix::testing {
namespace {

using ui::SetupBusinessScreen;

// ctx is initialised from the providers declared above it. The screen is made in the constructor
// body, when ctx is ready, and as the last member it is destroyed first.
class SetupBusinessScreenTest : public AppStateTest {
protected:
    SetupBusinessScreenTest() {
        state().signOut();  // signed in later, with no business yet
        screen = std::make_unique<SetupBusinessScreen>(ctx);
        ui::testing::showAt(*screen, 420, 860);
    }
    // Replaces the old content, so an empty text simply leaves the field empty. The loop over
    // refused inputs relies on that to remove the previous case's value.
    void type(QLineEdit* edit, const QString& text) {
        edit->clear();
        edit->insert(text);  // as pasted: no length limit on the field itself
    }
    // Entries are looked up by their stored sector name, not by position or label. An unknown name
    // gives index -1, which leaves the box with no selection.
    void chooseSector(BusinessSector s) {
        screen->sectorBox()->setCurrentIndex(screen->sectorBox()->findData(sectorName(s)));
    }
    // An empty code takes the choice back.
    void chooseState(const QString& code) { static_cast<ui::StatePicker*>(screen->stateBox())->setCode(code); }
    void press() { QTest::mouseClick(screen->submitButton(), Qt::LeftButton); }
    std::optional<Business> stored() { return env.db().getBusiness(); }

    LocaleProvider locale;
    ThemeProvider theme;
    UiPrefs uiPrefs;
    ui::AppContext ctx{state(), locale, theme, uiPrefs, env.services().sectors(), env.services()};
    std::unique_ptr<SetupBusinessScreen> screen;
};

TEST_F(SetupBusinessScreenTest, StartsOnRetailWithNoStateAssumed) {
    EXPECT_EQ(screen->sectorBox()->currentData().toString(), QStringLiteral("retail"));
    EXPECT_EQ(screen->sectorBox()->count(), 5);
    EXPECT_TRUE(screen->sectorBox()->currentText().contains(QStringLiteral("🛒")));
    EXPECT_EQ(static_cast<ui::StatePicker*>(screen->stateBox())->code(), QString());
    EXPECT_EQ(screen->submitButton()->text(), QStringLiteral("Shuru karein (Get Started)"));
}

// Each case spoils one field and keeps the required others valid, so the message can be traced to
// that field. The same form is used throughout, which also shows that a refusal leaves it usable.
TEST_F(SetupBusinessScreenTest, RefusedInputSavesNothingAndSaysWhy) {
    struct Case {
        const char* what;
        QString name, gstin, phone, state;
        QString messagePart;
    };
    const QString huge(10000, QLatin1Char('x'));
    const Case cases[] = {
        {"spaces only", QStringLiteral("   "), {}, {}, QStringLiteral("27"), QStringLiteral("naam")},
        {"10,000-char name", huge, {}, {}, QStringLiteral("27"), QStringLiteral("100")},
        {"10,000-char GSTIN", QStringLiteral("Shop"), huge, {}, QStringLiteral("27"), QStringLiteral("GSTIN")},
        {"10,000-char phone", QStringLiteral("Shop"), {}, huge, QStringLiteral("27"), QStringLiteral("Phone")},
        {"no state", QStringLiteral("Shop"), {}, {}, {}, QStringLiteral("rajya")},
    };
    QSignalSpy finished(screen.get(), &SetupBusinessScreen::finished);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        type(screen->nameEdit(), c.name);
        type(screen->gstinEdit(), c.gstin);
        type(screen->phoneEdit(), c.phone);
        chooseState(c.state);
        press();
        EXPECT_TRUE(screen->errorText().contains(c.messagePart, Qt::CaseInsensitive)) << screen->errorText().toStdString();
        EXPECT_FALSE(stored().has_value());
        EXPECT_FALSE(state().business().has_value());
        EXPECT_TRUE(screen->submitButton()->isEnabled());
    }
    EXPECT_EQ(finished.count(), 0);
}

TEST_F(SetupBusinessScreenTest, AValidGstinDecidesTheState) {
    // Lower case and outer spaces are accepted: the state is taken from the leading 29 while
    // typing, and the stored value below is trimmed and in capitals.
    type(screen->gstinEdit(), QStringLiteral(" 29abcde1234f1z5 "));
    EXPECT_EQ(static_cast<ui::StatePicker*>(screen->stateBox())->code(), QStringLiteral("29"));
    EXPECT_FALSE(screen->stateBox()->isEnabled());
    EXPECT_TRUE(screen->stateHint().contains(QStringLiteral("29 — Karnataka")));

    QSignalSpy finished(screen.get(), &SetupBusinessScreen::finished);
    type(screen->nameEdit(), QStringLiteral("  Sharma Kirana "));
    chooseSector(BusinessSector::restaurant);
    press();
    ASSERT_EQ(finished.count(), 1);
    const auto b = stored();
    ASSERT_TRUE(b.has_value());
    EXPECT_EQ(b->name, QStringLiteral("Sharma Kirana"));
    EXPECT_EQ(b->gstin, QStringLiteral("29ABCDE1234F1Z5"));
    EXPECT_EQ(b->stateCode, QStringLiteral("29"));
    EXPECT_EQ(b->sector, BusinessSector::restaurant);
    EXPECT_FALSE(b->phone.has_value());
    // The app state must hold the same business as the database, field for field.
    EXPECT_EQ(state().business(), b);
    EXPECT_FALSE(state().loggedOut());

    // It still begins with 29, but an incomplete GSTIN must not keep the state locked.
    type(screen->gstinEdit(), QStringLiteral("29ABC"));  // no longer valid: the owner may choose again
    EXPECT_TRUE(screen->stateBox()->isEnabled());
}

// A phone number of spaces counts as not given, and so does the untouched GSTIN: both are stored
// as no value, not as empty text. The state is then the chosen one, 33.
TEST_F(SetupBusinessScreenTest, WithoutGstinTheChosenStateIsStoredAndEmptyFieldsAreNone) {
    type(screen->nameEdit(), QStringLiteral("शर्मा मेडिकल 💊"));
    type(screen->phoneEdit(), QStringLiteral("  "));
    chooseSector(BusinessSector::pharmacy);
    chooseState(QStringLiteral("33"));
    press();
    const auto b = stored();
    ASSERT_TRUE(b.has_value());
    EXPECT_EQ(b->name, QStringLiteral("शर्मा मेडिकल 💊"));
    EXPECT_EQ(b->stateCode, QStringLiteral("33"));
    EXPECT_FALSE(b->gstin.has_value());
    EXPECT_FALSE(b->phone.has_value());
    EXPECT_EQ(b->sector, BusinessSector::pharmacy);
    EXPECT_TRUE(screen->errorText().isEmpty());
}

TEST_F(SetupBusinessScreenTest, AFailedSaveIsShownAndTheFormStaysUsable) {
    // A directory where the database file should be: the database cannot open.
    env.db().close();
    // The database is closed first, since an open connection could keep the file in use or go on
    // working after its removal.
    QFile::remove(env.dbPath());
    ASSERT_TRUE(QDir().mkpath(env.dbPath()));
    QSignalSpy finished(screen.get(), &SetupBusinessScreen::finished);
    type(screen->nameEdit(), QStringLiteral("Sharma Kirana"));
    chooseState(QStringLiteral("27"));
    press();
    EXPECT_EQ(finished.count(), 0);
    EXPECT_TRUE(screen->errorText().contains(QStringLiteral("save nahi ho paya")));
    EXPECT_FALSE(screen->errorText().contains(env.dbPath())) << "no file path before the owner";
    EXPECT_FALSE(screen->isBusy());
    EXPECT_TRUE(screen->submitButton()->isEnabled());
    // The typed name stays, so the owner can press the button again without filling in the form
    // anew.
    EXPECT_EQ(screen->nameEdit()->text(), QStringLiteral("Sharma Kirana"));
    EXPECT_FALSE(state().business().has_value());
}

}  // namespace
}  // namespace tijorix::testing
