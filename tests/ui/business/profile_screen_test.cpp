/*
 * Exercises the profile screen against a real temporary database and app state, with sharing, URL
 * opening and biometrics replaced by fakes. A test usually opens a shop, shows the screen,
 * triggers an action and then checks three places: the screen's own texts, the stored data and
 * what the fakes recorded. Dialogs open as children of the screen and are fetched with dialog().
 * The yes/no questions for restore and delete go through replaceable callbacks, so a test can
 * answer them without a message box. Export and PIN saving finish later, and the tests wait for
 * them.
 */
#include "business/profile_screen.h"

#include "app/app_context.h"
#include "platform/platform.h"
#include "business/edit_business_dialog.h"
#include "business/backup_export.h"
#include "auth/set_pin_dialog.h"
#include "legal/legal_service.h"
#include "auth/password_credential.h"
#include "sectors/sector_service.h"
#include "auth/security_service.h"
#include "settings/locale_provider.h"
#include "settings/theme_provider.h"
#include "settings/ui_prefs.h"
#include "support/app_state_env.h"
#include "support/fakes.h"
#include "theme/app_theme.h"
#include "ui_test_util.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace tijorix::testing {
namespace {

using ui::ProfileScreen;

// The providers precede ctx, which is initialised from them, and the screen comes last so that it
// is destroyed first.
class ProfileScreenTest : public AppStateTest {
protected:
    // The member initialisers have run by now, so share and urls exist when they are handed to
    // Platform. The fixture keeps its own pointers to them, to read the recorded calls and to
    // script a failing launcher.
    ProfileScreenTest() {
        credential::setIterations(1000);
        Platform::setShare(share);
        Platform::setUrlLauncher(urls);
        Platform::setBiometrics(std::make_shared<FakeBiometricAuthenticator>());
    }

    // No state code is given here; the tests expect 27, which is also how this GSTIN begins.
    Business openShop(BusinessSector sector = BusinessSector::retail) {
        AppState::BusinessDetails d;
        d.name = QStringLiteral("Sharma Kirana");
        d.phone = QStringLiteral("9876543210");
        d.gstin = QStringLiteral("27ABCDE1234F1Z5");
        d.upiId = QStringLiteral("sharma@okaxis");
        d.sector = sector;
        return state().ensureBusiness(d);
    }
    ProfileScreen& show(int width = 1280, int height = 720) {
        screen = std::make_unique<ProfileScreen>(ctx);
        ui::testing::showAt(*screen, width, height);
        return *screen;
    }
    // Handles pending events first, so that a dialog just asked for can appear, then searches the
    // screen's children by type. Returns null when there is none, which callers assert on. A
    // closed dialog that is not yet deleted would be found too.
    template <typename T>
    T* dialog() {
        QApplication::processEvents();
        return screen->findChild<T*>();
    }

    std::shared_ptr<RecordingShareService> share = std::make_shared<RecordingShareService>();
    std::shared_ptr<RecordingUrlLauncher> urls = std::make_shared<RecordingUrlLauncher>();
    LocaleProvider locale;
    ThemeProvider theme;
    UiPrefs uiPrefs;
    ui::AppContext ctx{state(), locale, theme, uiPrefs, env.services().sectors(), env.services()};
    std::unique_ptr<ProfileScreen> screen;
};

// The screen is shown before a shop exists, so the fallback name is seen first and the later
// header proves that the screen updates itself.
TEST_F(ProfileScreenTest, HeaderShowsTheShopOrMeriDukaan) {
    show();
    EXPECT_EQ(screen->businessNameText(), QStringLiteral("Meri Dukaan"));
    EXPECT_TRUE(screen->headerLines().isEmpty());

    openShop();  // the screen follows the state's notification
    EXPECT_EQ(screen->businessNameText(), QStringLiteral("Sharma Kirana"));
    EXPECT_EQ(screen->headerLines(), (QStringList{QStringLiteral("📞 9876543210"), QStringLiteral("GSTIN: 27ABCDE1234F1Z5"),
                                                  QStringLiteral("State: 27 — Maharashtra"),
                                                  QStringLiteral("UPI ID: sharma@okaxis")}));
    ASSERT_EQ(screen->languageChips().size(), 10);
    EXPECT_TRUE(screen->languageChips().at(1)->isChecked());  // Hindi until changed
    // The chip acts on the fixture's own LocaleProvider, so the new language can be read there.
    screen->languageChips().at(4)->click();
    EXPECT_EQ(locale.languageCode(), QStringLiteral("ta"));
}

// Two saves from one dialog: the first is refused for its address, the second goes through. The
// id, the owner and the sector are not what the user edited and must come out unchanged.
TEST_F(ProfileScreenTest, EditingRefusesBadInputAndKeepsIdOwnerAndSector) {
    const Business before = openShop(BusinessSector::pharmacy);
    show();
    screen->editProfile();
    auto* dlg = dialog<ui::EditBusinessDialog>();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->nameEdit()->text(), before.name);
    EXPECT_EQ(dlg->upiEdit()->text(), QStringLiteral("sharma@okaxis"));
    EXPECT_TRUE(dlg->addressEdit()->text().isEmpty());

    dlg->nameEdit()->setText(QStringLiteral("शर्मा मेडिकल 💊"));
    // The name above is valid and the address is far too long. A save that wrote field by field
    // would already have stored the new name.
    dlg->addressEdit()->setText(QString(10000, QLatin1Char('a')));
    QTest::mouseClick(dlg->saveButton(), Qt::LeftButton);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_FALSE(dlg->errorText().isEmpty());
    EXPECT_EQ(env.db().getBusiness()->name, before.name);  // nothing half-saved

    // The dialog is still open and keeps the name typed before the refusal, so just the address
    // and the GSTIN are changed here. The spaces around the address are trimmed on saving.
    dlg->addressEdit()->setText(QStringLiteral(" MG Road, Pune "));
    dlg->gstinEdit()->setText(QString());  // no GSTIN: the state stays the chosen one
    QTest::mouseClick(dlg->saveButton(), Qt::LeftButton);
    QApplication::processEvents();
    // Read from the database rather than from the screen, to see what was really stored.
    const auto after = env.db().getBusiness();
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(after->id, before.id);
    EXPECT_EQ(after->ownerId, before.ownerId);
    EXPECT_EQ(after->sector, BusinessSector::pharmacy);
    EXPECT_EQ(after->name, QStringLiteral("शर्मा मेडिकल 💊"));
    EXPECT_EQ(after->address, QStringLiteral("MG Road, Pune"));
    EXPECT_FALSE(after->gstin.has_value());
    // The code was 27 before the GSTIN was emptied, and removing the GSTIN must not take it away.
    EXPECT_EQ(after->stateCode, QStringLiteral("27"));
    EXPECT_EQ(screen->businessNameText(), QStringLiteral("शर्मा मेडिकल 💊"));
}

// The shop's place and food licence (for catalogues): a bad PIN is refused,
// good values are stored, and saving the profile again keeps them.
TEST_F(ProfileScreenTest, CityPinAndFssaiAreCheckedStoredAndKept) {
    openShop();
    show();
    screen->editProfile();
    auto* dlg = dialog<ui::EditBusinessDialog>();
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->cityEdit()->text().isEmpty());
    dlg->cityEdit()->setText(QStringLiteral(" Nashik "));
    // Five digits, one short of the six in 422001 below.
    dlg->pinCodeEdit()->setText(QStringLiteral("42200"));
    dlg->fssaiEdit()->setText(QStringLiteral("11521999000123"));
    QTest::mouseClick(dlg->saveButton(), Qt::LeftButton);
    EXPECT_TRUE(dlg->errorText().contains(QStringLiteral("PIN")));
    // The city was fine, but one bad field holds back the whole save.
    EXPECT_FALSE(env.db().getBusiness()->city.has_value());

    dlg->pinCodeEdit()->setText(QStringLiteral("422001"));
    QTest::mouseClick(dlg->saveButton(), Qt::LeftButton);
    QApplication::processEvents();
    Business saved = *env.db().getBusiness();
    EXPECT_EQ(saved.city, QStringLiteral("Nashik"));
    EXPECT_EQ(saved.pinCode, QStringLiteral("422001"));
    EXPECT_EQ(saved.fssaiNo, QStringLiteral("11521999000123"));

    // Another edit of only the name leaves them as they are.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->findChild<ui::EditBusinessDialog*>() == nullptr; }));
    screen->editProfile();
    // The wait above makes sure the first dialog is gone; otherwise the search by type could
    // return the old one with its old texts.
    auto* again = dialog<ui::EditBusinessDialog>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->pinCodeEdit()->text(), QStringLiteral("422001"));
    again->nameEdit()->setText(QStringLiteral("Sharma Kirana & Sons"));
    QTest::mouseClick(again->saveButton(), Qt::LeftButton);
    QApplication::processEvents();
    // saved is a copy, so it has to be fetched again after the second save.
    saved = *env.db().getBusiness();
    EXPECT_EQ(saved.name, QStringLiteral("Sharma Kirana & Sons"));
    EXPECT_EQ(saved.city, QStringLiteral("Nashik"));
    EXPECT_EQ(saved.fssaiNo, QStringLiteral("11521999000123"));
}

// The state during the export is checked right after the click, before control returns to the
// event loop. That is why the busy checks and the second tap come before the wait.
TEST_F(ProfileScreenTest, ExportWritesTheFullBackupAndSharesTheFile) {
    openShop();
    addCustomer(QStringLiteral("रमेश"), 150);
    state().addManual(EntryType::sale, QStringLiteral("Chai"), {}, 40);
    show();
    auto* row = screen->findChild<QAbstractButton*>(QStringLiteral("exportBackup"));
    row->click();
    // Written on a worker thread: the row rests with its spinner turning.
    EXPECT_TRUE(screen->isExporting());
    EXPECT_FALSE(row->isEnabled());
    EXPECT_TRUE(screen->findChild<QWidget*>(QStringLiteral("exportSpinner"))->isVisible());
    row->click();  // a second tap while it runs starts nothing
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->isExporting(); }, 10000));
    EXPECT_TRUE(row->isEnabled());
    EXPECT_FALSE(screen->findChild<QWidget*>(QStringLiteral("exportSpinner"))->isVisible());
    // One share with one file, although the row was clicked twice.
    ASSERT_EQ(share->files.size(), 1);
    ASSERT_EQ(share->files.first().size(), 1);
    const QString path = share->files.first().first();
    EXPECT_TRUE(path.startsWith(env.dir()));
    EXPECT_TRUE(share->texts.contains(QStringLiteral("Tijorix Full Business Backup (Sharma Kirana)")));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString json = QString::fromUtf8(f.readAll());
    // The Hindi name must survive the trip through the file as UTF-8 text.
    EXPECT_TRUE(json.contains(QStringLiteral("रमेश")));
    EXPECT_TRUE(json.contains(QStringLiteral("\"description\": \"Chai\"")));
    EXPECT_FALSE(screen->noticeIsError());
}

// The backup holds one customer and a sale of 40. Another customer and a sale of 60 follow, so
// before restoring there are 2 customers and sales of 100; a true restore brings back 1 and 40,
// whereas a merge would leave the larger numbers.
TEST_F(ProfileScreenTest, RestoreFromBackupReplacesTheShopOnlyAfterAskingAndKeepsACopy) {
    openShop();
    addCustomer(QStringLiteral("Ravi"), 150);
    state().addManual(EntryType::sale, QStringLiteral("Chai"), {}, 40);
    const auto backup = BackupExport::writeTo(env.db(), state().business(), env.clock().now(),
                                              QDir(env.dir()).filePath(QStringLiteral("backups")));
    ASSERT_TRUE(backup.ok) << backup.error.toStdString();
    addCustomer(QStringLiteral("Naya Grahak"), 0);  // after the backup
    state().addManual(EntryType::sale, QStringLiteral("Doodh"), {}, 60);
    show();
    QString picked = backup.filePath;
    // Captures picked by reference, so assigning a new path later changes what the picker returns
    // without installing it again.
    screen->setBackupPicker([&] { return picked; });

    // Declined: nothing changes.
    int asked = 0;
    // The question is answered through a callback and not by a return value, so answer has to be
    // called with the decision.
    screen->setRestoreConfirmation([&](std::function<void(bool)> answer) {
        ++asked;
        answer(false);
    });
    screen->findChild<QAbstractButton*>(QStringLiteral("restoreBackup"))->click();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(state().customers().size(), 2);

    // Replaces the refusing callback; from here on the restore goes ahead.
    screen->setRestoreConfirmation([&](std::function<void(bool)> answer) { answer(true); });
    screen->restoreBackup();
    ASSERT_EQ(state().customers().size(), 1);
    EXPECT_EQ(state().customers().first().name, QStringLiteral("Ravi"));
    EXPECT_DOUBLE_EQ(state().stats()->totalSales, 40);
    EXPECT_FALSE(screen->noticeIsError());
    const QString notice = screen->noticeText();
    // The notice ends with the path of the copy made before the restore. The path is cut out from
    // the first slash onwards, so the wording before it must not contain one.
    const QString kept = notice.mid(notice.indexOf(QLatin1Char('/')));
    EXPECT_TRUE(kept.contains(QStringLiteral(".before-restore-"))) << notice.toStdString();
    EXPECT_TRUE(QFile::exists(kept)) << kept.toStdString();

    // A file that is not a backup: said so, nothing asked, nothing changed.
    picked = QDir(env.dir()).filePath(QStringLiteral("notes.json"));
    QFile bad(picked);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // Valid JSON, but business is a number and not an object, so parsing alone does not reveal
    // that it is no backup.
    bad.write("{\"business\": 5}");
    // Closing writes the buffered bytes out, so that the restore reads the full content.
    bad.close();
    asked = 0;
    // This one would say yes. Unchanged data therefore shows that the file was rejected before the
    // question, not that the user declined.
    screen->setRestoreConfirmation([&](std::function<void(bool)> answer) {
        ++asked;
        answer(true);
    });
    screen->restoreBackup();
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(screen->noticeIsError());
    EXPECT_TRUE(screen->noticeText().contains(QStringLiteral("backup file sahi nahi hai"))) << screen->noticeText().toStdString();
    EXPECT_EQ(state().customers().size(), 1);
}

TEST_F(ProfileScreenTest, HelplineOpensWhatsAppWithTheShopName) {
    openShop();
    show();
    screen->openHelpline();
    ASSERT_EQ(urls->opened.size(), 1);
    const QUrl url = urls->opened.first();
    EXPECT_EQ(url.host(), QStringLiteral("wa.me"));
    // The message is percent-encoded inside the link, so it is decoded fully before comparing,
    // line break included.
    EXPECT_EQ(QUrlQuery(url).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded),
              QStringLiteral("Namaste Tijorix Support Team! Mujhe app me help chahiye.\nBusiness: Sharma Kirana"));

    urls->result = false;  // nothing opens it: the message is handed over instead
    screen->openHelpline();
    // A count of one also shows that the first, successful opening shared nothing.
    EXPECT_EQ(share->texts.size(), 1);
    EXPECT_FALSE(screen->noticeText().isEmpty());
}

// The switch follows the stored PIN, not the click: it turns on after a PIN has been saved and
// stays off if the dialog is cancelled.
TEST_F(ProfileScreenTest, LockSwitchAsksForAPinAndSwitchingOffForgetsIt) {
    show();
    EXPECT_EQ(screen->lockSubtitle(), QStringLiteral("App open hone par PIN verify karein"));
    EXPECT_FALSE(screen->biometricRow()->isVisibleTo(screen.get()));

    screen->lockSwitch()->click();  // no PIN yet: the dialog, switch still off
    auto* pin = dialog<ui::SetPinDialog>();
    ASSERT_NE(pin, nullptr);
    EXPECT_FALSE(screen->lockSwitch()->isChecked());
    // The letter is dropped, which leaves 123; adding 4 further down makes the four digits that
    // can be saved.
    QTest::keyClicks(pin->pinEdit(), QStringLiteral("12a3"));
    EXPECT_EQ(pin->pin(), QStringLiteral("123"));
    pin->saveButton()->click();  // three digits: nothing happens
    EXPECT_TRUE(pin->isVisible());
    EXPECT_FALSE(env.services().security().hasPin());
    QTest::keyClicks(pin->pinEdit(), QStringLiteral("4"));
    pin->saveButton()->click();
    // The switch turns on once the PIN has been saved, which may be after the click returns, hence
    // the wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->lockSwitch()->isChecked(); }, 10000));
    EXPECT_TRUE(screen->lockSwitch()->isEnabled());
    EXPECT_TRUE(env.services().security().verifyPin(QStringLiteral("1234")));
    EXPECT_EQ(screen->lockSubtitle(), QStringLiteral("PIN enabled (Tap Change to update)"));
    EXPECT_EQ(screen->noticeText(), ProfileScreen::pinSavedNotice());
    EXPECT_TRUE(screen->biometricRow()->isVisibleTo(screen.get()));

    screen->lockSwitch()->click();  // off: PIN and biometrics go
    EXPECT_FALSE(env.services().security().hasPin());
    EXPECT_FALSE(screen->lockSwitch()->isChecked());
    screen->lockSwitch()->click();  // on again: a new PIN is needed
    auto* again = dialog<ui::SetPinDialog>();
    ASSERT_NE(again, nullptr);
    // Cancelling must leave both the switch and the stored setting off, as the old PIN is already
    // gone.
    again->cancelButton()->click();
    QApplication::processEvents();
    EXPECT_FALSE(screen->lockSwitch()->isChecked());
    EXPECT_FALSE(env.prefs().boolOr(QStringLiteral("app_lock_enabled"), false));
}

TEST_F(ProfileScreenTest, DeleteAsksFirstThenWipesEverything) {
    openShop();
    // The PIN and the legal acceptance are stored first, so that their absence at the end means
    // they were wiped.
    env.services().security().savePin(QStringLiteral("1234"));
    env.services().legal().acceptCurrent();
    show();
    QSignalSpy deleted(screen.get(), &ProfileScreen::accountDeleted);

    screen->deleteAccount();  // the real dialog; Cancel changes nothing
    auto* box = dialog<QMessageBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), ProfileScreen::deleteTitle());
    EXPECT_TRUE(box->informativeText().contains(QStringLiteral("• App lock PIN aur legal acceptance record")));
    // The button is found by its label, so a changed label would leave the box open and nothing
    // cancelled.
    for (QAbstractButton* b : box->buttons())
        if (b->text() == QStringLiteral("Cancel")) b->click();
    QApplication::processEvents();
    EXPECT_EQ(deleted.count(), 0);
    EXPECT_TRUE(QFile::exists(env.dbPath()));

    // Takes the place of the message box and agrees at once.
    screen->setDeleteConfirmation([](std::function<void(bool)> answer) { answer(true); });
    screen->deleteAccount();
    ASSERT_EQ(deleted.count(), 1);
    // The signal's argument tells whether the whole deletion succeeded; the failing case below
    // expects false.
    EXPECT_TRUE(deleted.first().first().toBool());
    EXPECT_EQ(screen->noticeText(), QStringLiteral("Account aur saara local data delete ho gaya. Backend copy 30 din mein hat jayegi."));
    // The database file itself must be gone, not just its rows.
    EXPECT_FALSE(QFile::exists(env.dbPath()));
    EXPECT_FALSE(env.prefs().contains(QStringLiteral("app_security_pin")));
    EXPECT_FALSE(env.prefs().contains(QStringLiteral("app_lock_enabled")));
    EXPECT_FALSE(env.services().legal().hasAcceptedCurrent());
    EXPECT_TRUE(state().loggedOut());
    EXPECT_FALSE(screen->lockSwitch()->isChecked());
}

// A step that fails must not stop the sign-out, and the signal, the notice and its error flag must
// agree that the deletion is incomplete.
TEST_F(ProfileScreenTest, AFailedDeletionStepIsReportedNotCalledDone) {
    openShop();
    cloud->signedIn = true;  // a cloud account this client cannot delete
    show();
    QSignalSpy deleted(screen.get(), &ProfileScreen::accountDeleted);
    screen->setDeleteConfirmation([](std::function<void(bool)> answer) { answer(true); });
    screen->deleteAccount();
    ASSERT_EQ(deleted.count(), 1);
    EXPECT_FALSE(deleted.first().first().toBool());
    EXPECT_TRUE(screen->noticeIsError());
    EXPECT_TRUE(screen->noticeText().contains(QStringLiteral("cloud account")));
    EXPECT_FALSE(screen->noticeText().contains(QStringLiteral("saara local data delete ho gaya")));
    EXPECT_TRUE(state().loggedOut());  // the local session still ends
}

TEST_F(ProfileScreenTest, LogoutSignsOut) {
    openShop();
    show();
    QSignalSpy out(screen.get(), &ProfileScreen::signedOut);
    screen->findChild<QPushButton*>(QStringLiteral("logout"))->click();
    EXPECT_EQ(out.count(), 1);
    EXPECT_TRUE(state().loggedOut());
    // Signing out leaves the screen without a business, so the header falls back to its default
    // name.
    EXPECT_EQ(screen->businessNameText(), QStringLiteral("Meri Dukaan"));
}

}  // namespace
}  // namespace tijorix::testing
