/*
 * Checks that the screen table, the navigation, the command palette and the dashboard agree on
 * screen names, and that opening a screen puts it in the right place. The first test reads the
 * catalogs alone; the others drive a live shell through navigateTo, a command or a button click,
 * then look at its detail or its page stack. Width decides which of the two is used: at 1280 a
 * screen opens as the detail, at 420 it is pushed as a page.
 */
#include "commands/command_catalog.h"
#include "commands/command_ids.h"
#include "dashboard/dashboard_screen.h"
#include "billing/invoices_screen.h"
#include "billing/smart_hsn_screen.h"
#include "parties/customers_screen.h"
#include "payments/dynamic_upi_qr_dialog.h"
#include "screen_test.h"
#include "shell/app_shell.h"
#include "shell/nav_catalog.h"
#include "shell/screen_ids.h"
#include "shell/screen_table.h"
#include "shell/shell_commands.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

namespace tijorix::testing {
namespace {

using ui::AppShell;
using ui::ScreenTable;

class ShellScreensTest : public ui::testing::ScreenTest {
protected:
    ShellScreensTest() {
        // The QR test expects this shop name and UPI id back in its payload, so change them
        // together.
        ensureBusiness(QStringLiteral("Sharma Kirana"), QStringLiteral("sharma@okaxis"));
        shell = std::make_unique<AppShell>(ctx);
        ui::shellcommands::install(*shell);
    }
    // Belongs to the derived fixture, so it is destroyed before the base part that supplies ctx.
    std::unique_ptr<AppShell> shell;
};

// Every way of opening a screen names one the table has: a misspelt name
// would leave its entry disabled or its command doing nothing, silently.
TEST(ScreenTable, EveryScreenNamedAnywhereIsARow) {
    const ScreenTable& table = ScreenTable::standard();
    QStringList named;
    // The sectors are listed by hand: a new one is covered only once it is added here.
    for (BusinessSector sector : {BusinessSector::retail, BusinessSector::restaurant, BusinessSector::hospital,
                                  BusinessSector::pharmacy, BusinessSector::services}) {
        named << ui::NavCatalog::sectorScreen(sector);
        for (const ui::NavSection& s : ui::NavCatalog::sectionsFor(sector, nullptr))
            for (const ui::NavItem& item : s.items) {
                // Entries that select a tab are left out; only those opening a screen by name are
                // collected.
                if (item.selectsTab()) continue;
                named << item.screen;
            }
    }
    // The callback is empty because the commands are only listed here, not run.
    for (const AppCommand& c : CommandCatalog::paletteCommands([](const QString&) {}))
        if (c.id.startsWith(QLatin1String("open."))) {
            const QString screen = ui::shellcommands::screenFor(c.id);
            // EXPECT rather than ASSERT lets the loop go on, so one run reports every unmapped
            // command by its id.
            EXPECT_FALSE(screen.isEmpty()) << c.id.toStdString();
            named << screen;
        }
    for (const QString& id : named) EXPECT_NE(table.find(id), nullptr) << id.toStdString();

    QStringList ids;
    for (const ui::ScreenRow& r : table.rows()) {
        // ids holds the rows seen so far, so a repeated id is reported at its second row.
        EXPECT_FALSE(ids.contains(r.id)) << "twice: " << r.id.toStdString();
        ids << r.id;
        EXPECT_NE(r.places, ui::ScreenPlaces()) << r.id.toStdString();
        // The rule runs one way: a row with makeTab must be allowed as a tab, but a row allowed as
        // a tab may lack makeTab.
        if (r.makeTab) {
            EXPECT_TRUE(r.canBeTab()) << r.id.toStdString();
        }
    }
}

TEST_F(ShellScreensTest, CountersAreTabsAndScreensOpenBesideThem) {
    show(*shell, 1280, 760);
    ASSERT_TRUE(shell->isTabAvailable(1));
    ASSERT_TRUE(shell->isTabAvailable(3));
    EXPECT_NE(qobject_cast<ui::InvoicesScreen*>(shell->tabPage(1)), nullptr);
    EXPECT_NE(qobject_cast<ui::CustomersScreen*>(shell->tabPage(3)), nullptr);
    for (const char* kind : {ScreenIds::kInvoices, ScreenIds::kCustomers, ScreenIds::kSmartHsn,
                             ScreenIds::kSoundboxPrinter, ScreenIds::kProfile, ScreenIds::kLegal})
        EXPECT_TRUE(shell->isScreenAvailable(QString::fromLatin1(kind))) << kind;
    // A screen that is only ever a main tab does not open beside one.
    EXPECT_FALSE(shell->isScreenAvailable(QString::fromLatin1(ScreenIds::kDashboard)));
    // Asking for a tab-only screen must leave neither a detail nor a pushed page behind.
    shell->navigateTo(QString::fromLatin1(ScreenIds::kDashboard));
    EXPECT_EQ(shell->detail(), nullptr);
    EXPECT_EQ(shell->pageDepth(), 0);

    // The finder closes itself after adding an item; the shop hears of it.
    QList<AppAlert> alerts;
    QObject::connect(&state(), &AppState::alertRaised, [&](const AppAlert& a) { alerts << a; });
    shell->navigateTo(QString::fromLatin1(ScreenIds::kSmartHsn));
    auto* hsn = qobject_cast<ui::SmartHsnScreen*>(shell->detail());
    ASSERT_NE(hsn, nullptr);
    // The signals are emitted by hand, so no item is really added; only the reaction to them is
    // tested. closeRequested comes last because hsn must not be used once the detail is closed.
    Q_EMIT hsn->itemAdded(QStringLiteral("Item added with HSN+GST"));
    Q_EMIT hsn->closeRequested();
    EXPECT_EQ(shell->detail(), nullptr);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first().message, QStringLiteral("Item added with HSN+GST"));
}

// A screen added to the table is reachable from the navigation, the palette
// and the dashboard at once.
TEST_F(ShellScreensTest, AMakerInTheTableOpensTheScreenEverywhere) {
    show(*shell, 1280, 760);
    const QString items = QString::fromLatin1(ScreenIds::kItems);
    const QString command = QString::fromLatin1(CommandIds::kOpenItems);
    // Walks the sections afresh on each call, since setScreenMaker changes the answer. The first
    // entry naming the screen decides; false means disabled or not listed.
    auto entryEnabled = [&] {
        for (const ui::NavSectionView& s : shell->navSections())
            for (const ui::NavEntryView& e : s.entries)
                if (e.item.screen == items) return e.available;
        return false;
    };
    // Without a maker the entry is listed but disabled, and its command does nothing.
    shell->setScreenMaker(items, {});
    EXPECT_FALSE(entryEnabled());
    EXPECT_FALSE(ui::shellcommands::canRun(*shell, command));

    // The label's object name is the mark by which the detail is later recognised as this maker's
    // widget.
    shell->setScreenMaker(items, [] {
        auto* l = new QLabel(QStringLiteral("items"));
        l->setObjectName(QStringLiteral("items"));
        return l;
    });
    // The same shell is asked again without being rebuilt, so a new maker must take effect at
    // once.
    EXPECT_TRUE(entryEnabled());
    ASSERT_TRUE(ui::shellcommands::canRun(*shell, command));
    ui::shellcommands::run(*shell, command);
    ASSERT_NE(shell->detail(), nullptr);
    EXPECT_EQ(shell->detail()->objectName(), QStringLiteral("items"));
    EXPECT_EQ(shell->detailKind(), items);
}

TEST_F(ShellScreensTest, DashboardShortcutsOpenPagesAndTheQr) {
    show(*shell, 420, 860);
    auto* dashboard = qobject_cast<ui::DashboardScreen*>(shell->tabPage(0));
    ASSERT_NE(dashboard, nullptr);
    QPushButton* invoice = nullptr;
    QPushButton* qr = nullptr;
    // The first invoice button is kept, while a later QR button would replace an earlier one.
    for (auto* b : dashboard->compact()->findChildren<QPushButton*>()) {
        if (b->property("targetScreen").toString() == QLatin1String(ScreenIds::kInvoices) && !invoice) invoice = b;
        if (b->property("targetScreen").toString() == QLatin1String(ScreenIds::kUpiQrDialog)) qr = b;
    }
    ASSERT_NE(invoice, nullptr);
    ASSERT_NE(qr, nullptr);
    ASSERT_TRUE(invoice->isEnabled());
    invoice->click();
    ASSERT_EQ(shell->pageDepth(), 1);
    EXPECT_NE(qobject_cast<ui::InvoicesScreen*>(shell->topPage()), nullptr);
    shell->popPage();

    // The QR dialog carries the shop's own UPI id and closes on cancel.
    QString payload;
    // The click on the QR button returns only after the modal dialog closes, so the code that
    // reads and dismisses the dialog must be queued beforehand; the zero timer fires inside the
    // dialog's event loop. A failed ASSERT leaves just this lambda, and payload then stays empty.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<ui::DynamicUpiQrDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        payload = dialog->payload();
        dialog->reject();
    });
    ASSERT_TRUE(qr->isEnabled());
    qr->click();
    // Only the start is compared, so whatever follows the amount may vary. The space in the shop
    // name must arrive as %20.
    EXPECT_TRUE(payload.startsWith(QStringLiteral("upi://pay?pa=sharma@okaxis&pn=Sharma%20Kirana&am=500.00")))
        << payload.toStdString();
}

}  // namespace
}  // namespace tijorix::testing
