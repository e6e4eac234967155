/*
 * Exercises the customer ledger screen with its add and payment dialogs, from an empty shop to
 * failed writes. Customers are saved through the application state, the screen is shown wide as a
 * table or narrow as cards, and its rows are read through the model it currently shows. Row
 * buttons are painted by a delegate, so the helpers work out where one is drawn and click that
 * spot. Results are then checked in three places: the state, the row texts, and the links handed
 * to a recording launcher. A shop has to be opened before customers are made, as they carry its
 * id.
 */
#include "parties/customers_screen.h"

#include "app/app_context.h"
#include "components/clamped_label.h"
#include "components/empty_state.h"
#include "components/feature_app_bar.h"
#include "components/section_card.h"
#include "components/stat_tile.h"
#include "components/status_pill.h"
#include "platform/platform.h"
#include "parties/customer_add_dialog.h"
#include "parties/customer_delegate.h"
#include "parties/customers_model.h"
#include "components/search_filter_model.h"
#include "parties/customer_payment_dialog.h"
#include "sectors/sector_service.h"
#include "parties/whatsapp_service.h"
#include "settings/locale_provider.h"
#include "settings/theme_provider.h"
#include "settings/ui_prefs.h"
#include "support/app_state_env.h"
#include "support/fakes.h"
#include "theme/app_theme.h"
#include "ui_test_util.h"

#include <QDir>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include "support/raw_sql.h"
#include <QLineEdit>
#include <QListView>
#include <QTableView>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace tijorix::testing {
namespace {

using ui::CustomerAddDialog;
using ui::CustomerPaymentDialog;
using ui::CustomersScreen;
using Action = ui::CustomerDelegate::Action;
using M = ui::CustomersModel;

class CustomersScreenTest : public AppStateTest {
protected:
    CustomersScreenTest() { Platform::setUrlLauncher(urls); }

    // Without a UPI id the reminder has to word its payment line differently, which one test
    // checks.
    void openShop(bool withUpi = true) {
        AppState::BusinessDetails d;
        d.name = QStringLiteral("Sharma Kirana");
        d.phone = QStringLiteral("9876500000");
        if (withUpi) d.upiId = QStringLiteral("sharma@okaxis");
        state().ensureBusiness(d);
    }
    // The id is built from the name, so "Asha Traders" becomes "cust_ashatraders" and a second
    // call with the same name reuses the same id. The returned copy does not follow later changes;
    // use balanceOf for the present balance.
    Customer customer(const QString& name, double balance, const std::optional<QString>& phone = std::nullopt,
                      const std::optional<QString>& gstin = std::nullopt) {
        Customer c;
        c.id = QStringLiteral("cust_") + name.toLower().remove(QLatin1Char(' '));
        c.businessId = state().businessId();
        c.name = name;
        c.phone = phone;
        c.gstin = gstin;
        c.balance = balance;
        state().saveCustomer(c);
        return c;
    }
    // Call this after the customers a test wants at the start. The width decides between table and
    // cards, and a second call replaces the screen with a new one.
    CustomersScreen& show(int width, bool embedded = false) {
        screen = std::make_unique<CustomersScreen>(ctx, embedded);
        ui::testing::showAt(*screen, width, 800);
        return *screen;
    }
    template <typename T>
    T* dialog() {
        // Pending events run first so that a dialog just opened or closed is in its final state.
        // Closed dialogs may still be children of the screen, so only visible ones count, and the
        // result is null when there is none.
        QApplication::processEvents();
        T* found = nullptr;
        for (T* d : screen->findChildren<T*>())
            if (d->isVisible()) found = d;
        return found;
    }
    // The live widget of that name (rebuilt ones linger hidden until deleted).
    QWidget* current(const QString& name) {
        QApplication::processEvents();
        QWidget* found = nullptr;
        for (QWidget* w : screen->findChildren<QWidget*>(name))
            if (w->isVisible()) found = w;
        return found;
    }
    // The shown row of a customer (as the open view draws it), or -1.
    int row(const QString& id) {
        // The row is a position in the model on show, after search and sorting, so it can change
        // with each edit and should be looked up again. A customer hidden by the search also gives
        // -1.
        QApplication::processEvents();
        const auto* shown = screen->shownModel();
        for (int r = 0; r < shown->rowCount(); ++r)
            if (shown->index(r, 0).data(M::IdRole).toString() == id) return r;
        return -1;
    }
    QVariant cell(const QString& id, int column, int role = Qt::DisplayRole) {
        // For a customer that is not shown the row is -1, which makes an invalid index and an
        // empty value, so a comparison fails instead of reading another row.
        return screen->shownModel()->index(row(id), column).data(role);
    }
    // What a table row shows as text: number, name, phone, GSTIN, balance.
    QStringList tableTexts(const QString& id) {
        QStringList out;
        // The status column is left out, as the tests read it separately. The balance is therefore
        // at position 4 of the result.
        for (int c : {M::NumberColumn, M::NameColumn, M::PhoneColumn, M::GstinColumn, M::BalanceColumn})
            out << cell(id, c).toString();
        return out;
    }
    // What a card shows as text: name, phone when there is one, balance, words.
    QStringList cardTexts(const QString& id) {
        QStringList out{cell(id, 0, M::NameRole).toString()};
        if (const QString phone = cell(id, 0, M::PhoneRole).toString(); !phone.isEmpty()) out << phone;
        out << cell(id, 0, M::BalanceTextRole).toString() << cell(id, 0, M::WordsRole).toString();
        return out;
    }
    // Where a row's button is drawn in the open view; empty when the row has none.
    QRect actionRect(const QString& id, Action a) {
        // The table has a column of its own for the buttons, while a card is a single cell in
        // column 0. The delegate has to match the view, because it works out the button from that
        // view's cell rectangle.
        const bool table = screen->showsTable();
        QAbstractItemView* view = table ? static_cast<QAbstractItemView*>(screen->tableView()) : screen->cardView();
        const QModelIndex index = screen->shownModel()->index(row(id), table ? int(M::ActionsColumn) : 0);
        auto* delegate = table ? screen->tableDelegate() : screen->cardDelegate();
        return delegate->actionRect(index, view->visualRect(index), a);
    }
    // The rectangle is in viewport coordinates, so the click goes to the viewport and not to the
    // view. An assertion in a helper leaves only the helper: the test goes on and must check for
    // itself that something opened.
    void clickAction(const QString& id, Action a) {
        const QRect r = actionRect(id, a);
        ASSERT_FALSE(r.isEmpty());
        QWidget* viewport = screen->showsTable() ? screen->tableView()->viewport() : screen->cardView()->viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, r.center());
        QApplication::processEvents();
    }
    QStringList shownNames() {
        QStringList out;
        for (const Customer& c : screen->shownCustomers()) out << c.name;
        return out;
    }
    QMenu* menuFor(const QString& id) {
        // An open menu would take the click meant for the row, and would also be returned as the
        // active popup, so it is closed first.
        if (QWidget* open = QApplication::activePopupWidget()) open->close();
        QApplication::processEvents();
        clickAction(id, Action::Menu);
        // Null when no popup opened or when the popup is not a menu.
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }
    // Matches the full text and gives null when the menu has no such entry, which callers use
    // directly, so a renamed entry ends the test abruptly.
    static QAction* action(QMenu* menu, const QString& text) {
        for (QAction* a : menu->actions())
            if (a->text() == text) return a;
        return nullptr;
    }
    template <typename T>
    static QStringList texts(QWidget* in) {
        QStringList out;
        for (T* w : in->findChildren<T*>())
            if (w->isVisibleTo(in)) out << w->text();
        return out;
    }
    double balanceOf(const QString& id) {
        for (const Customer& c : state().customers())
            if (c.id == id) return c.balance;
        // NAN equals no number, so a customer that is missing fails every balance check, including
        // one for 0.
        return NAN;
    }

    std::shared_ptr<RecordingUrlLauncher> urls = std::make_shared<RecordingUrlLauncher>();
    LocaleProvider locale;
    ThemeProvider theme;
    UiPrefs uiPrefs;
    // Built from the three providers above, so they have to be declared before it. The screen is
    // declared last and is therefore destroyed first, while the context it was given still exists.
    ui::AppContext ctx{state(), locale, theme, uiPrefs, env.services().sectors(), env.services()};
    std::unique_ptr<CustomersScreen> screen;
};

TEST_F(CustomersScreenTest, AddACustomerThroughTheDialog) {
    openShop();
    show(1280);
    EXPECT_EQ(screen->appBar()->title(), QStringLiteral("Customer & Udhaar Khata"));
    EXPECT_EQ(screen->appBar()->subtitle(), QStringLiteral("Parties, balance aur reminders"));
    // With no customers the empty state offers the add button, and the one in the title stays
    // hidden until the first party is saved.
    EXPECT_FALSE(screen->titleAddButton()->isVisible());
    auto* empty = screen->findChild<ui::EmptyState*>();
    ASSERT_TRUE(empty && empty->isVisible());
    EXPECT_EQ(empty->title(), QStringLiteral("Koi customer add nahi hai"));
    EXPECT_EQ(empty->message(), QStringLiteral("Pehla party add karein — udhaar khata tab shuru hota hai."));

    QTest::mouseClick(qobject_cast<QPushButton*>(empty->button()), Qt::LeftButton);
    // A guarded pointer, because the dialog may be deleted once it closes; the check after the
    // last save allows for both a deleted and a hidden dialog.
    QPointer<CustomerAddDialog> d = dialog<CustomerAddDialog>();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Add Customer / Party"));
    EXPECT_TRUE(d->nameEdit()->hasFocus());

    // No name: nothing happens and the dialog stays.
    d->nameEdit()->setText(QStringLiteral("   "));
    QTest::mouseClick(d->saveButton(), Qt::LeftButton);
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(state().customers().isEmpty());

    // A balance that is not a number is asked again, not taken as 0.
    QTest::keyClicks(d->nameEdit(), QStringLiteral(" Ramesh Bhai "));
    // The last two characters are capital letters O, not zeros, so the text is no number although
    // it looks like one.
    d->balanceEdit()->setText(QStringLiteral("15OO"));
    QTest::mouseClick(d->saveButton(), Qt::LeftButton);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->errorText(), CustomerAddDialog::badBalanceMessage());
    EXPECT_TRUE(state().customers().isEmpty());

    // A balance no shop can mean is refused by the books with their message;
    // what was typed stays for correcting.
    d->balanceEdit()->setText(QStringLiteral("9,99,99,99,99,999"));
    QTest::mouseClick(d->saveButton(), Qt::LeftButton);
    EXPECT_TRUE(d->isVisible());
    // The typed figure is 999,999,999,999 without its grouping, about a thousand times the
    // 1,000,000,000 named in the message.
    EXPECT_TRUE(d->errorText().contains(QStringLiteral("₹1,00,00,00,000"))) << d->errorText().toStdString();
    EXPECT_EQ(d->nameEdit()->text(), QStringLiteral("    Ramesh Bhai "));  // after the blank name tried above
    EXPECT_EQ(d->balanceEdit()->text(), QStringLiteral("9,99,99,99,99,999"));
    EXPECT_TRUE(state().customers().isEmpty());

    // The spaces at both ends go when saving, the one in the middle stays, as the stored phone
    // below shows.
    d->phoneEdit()->setText(QStringLiteral(" 98765 43210 "));
    // Typed key by key in small letters; the field turns them into capitals itself, before
    // anything is saved.
    QTest::keyClicks(d->gstinEdit(), QStringLiteral("27abcde1234f1z5"));
    EXPECT_EQ(d->gstinEdit()->text(), QStringLiteral("27ABCDE1234F1Z5"));
    d->balanceEdit()->setText(QStringLiteral("1,500"));
    QTest::mouseClick(d->saveButton(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(d && d->isVisible());

    // One customer after four clicks on save: the three refused attempts left nothing behind.
    ASSERT_EQ(state().customers().size(), 1);
    const Customer c = state().customers().at(0);
    EXPECT_TRUE(c.id.startsWith(QStringLiteral("cust_")));
    EXPECT_EQ(c.businessId, state().business()->id);
    EXPECT_EQ(c.name, QStringLiteral("Ramesh Bhai"));
    EXPECT_EQ(c.phone, QStringLiteral("98765 43210"));
    EXPECT_EQ(c.gstin, QStringLiteral("27ABCDE1234F1Z5"));
    EXPECT_EQ(c.creditLimit, 0);
    EXPECT_DOUBLE_EQ(c.balance, 1500);
    EXPECT_TRUE(state().recentEntries().isEmpty()) << "no ledger entry for an opening balance";

    // The screen follows: tiles, title and the ledger table.
    EXPECT_EQ(screen->appBar()->subtitle(), QStringLiteral("1 parties ka udhaar baki"));
    // The button missing at the start is there now, on the same screen object, so the screen
    // follows the state without being opened again.
    EXPECT_TRUE(screen->titleAddButton()->isVisible());
    EXPECT_TRUE(screen->showsTable());
    EXPECT_EQ(row(c.id), 0);

    // An advance, and a blank balance that counts as nothing due.
    screen->openAddDialog();
    // The helper returns a visible dialog, so the one closed before is not picked up again.
    d = dialog<CustomerAddDialog>();
    ASSERT_TRUE(d);
    d->nameEdit()->setText(QStringLiteral("Advance Wale"));
    d->balanceEdit()->setText(QStringLiteral("-200"));
    ASSERT_TRUE(d->save());
    screen->openAddDialog();
    d = dialog<CustomerAddDialog>();
    d->nameEdit()->setText(QStringLiteral("Naya"));
    ASSERT_TRUE(d->save());
    ASSERT_EQ(state().customers().size(), 3);
    // The positions fit an order by name and not by time of adding: Advance Wale, Naya, then
    // Ramesh Bhai, who was added first.
    EXPECT_DOUBLE_EQ(state().customers().at(0).balance, -200);
    EXPECT_EQ(state().customers().at(1).phone, std::nullopt);
    // A balance left blank is stored as 0, unlike the unreadable one above, which is refused.
    EXPECT_DOUBLE_EQ(state().customers().at(1).balance, 0);
}

TEST_F(CustomersScreenTest, TilesAndTheWideLedgerTable) {
    openShop();
    // The four customers cover the cases the rows depend on: owing with a phone, paid in advance,
    // settled, and owing without a phone.
    const Customer ramesh = customer(QStringLiteral("Ramesh"), 1250.4, QStringLiteral("+91 98765-43210"));
    const Customer asha = customer(QStringLiteral("Asha"), -500, std::nullopt, QStringLiteral("27ABCDE1234F1Z5"));
    const Customer bala = customer(QStringLiteral("Bala"), 0, QStringLiteral("9123456789"));
    const Customer noPhone = customer(QStringLiteral("Zed"), 300);
    show(1280);

    const auto tiles = screen->tiles();
    ASSERT_EQ(tiles.size(), 3);
    EXPECT_EQ(tiles.at(0)->label(), QStringLiteral("Total Udhaar (Dena Baki)"));
    // Only positive balances count: 1250.4 + 300 = 1550.4, shown in whole rupees. Asha's -500 is
    // not set off against it but appears in the next tile as 500.
    EXPECT_EQ(tiles.at(0)->value(), QStringLiteral("₹1,550"));
    EXPECT_EQ(tiles.at(1)->label(), QStringLiteral("Advance Mila Hua"));
    EXPECT_EQ(tiles.at(1)->value(), QStringLiteral("₹500"));
    EXPECT_EQ(tiles.at(2)->label(), QStringLiteral("Total Khata Parties"));
    EXPECT_EQ(tiles.at(2)->value(), QStringLiteral("4"));
    QStringList captions;
    // The pattern picks the caption out of a tile's labels. It minds letter case, so the heading
    // "Total Udhaar (Dena Baki)" is not taken for a caption with "baki".
    for (auto* t : tiles) captions << texts<ui::ClampedLabel>(t).filter(QRegularExpression(QStringLiteral("baki|clear|credit|Directory")));
    EXPECT_EQ(captions, (QStringList{"2 parties baki", "In advance credit", "Active Directory"}));

    ASSERT_TRUE(screen->showsTable());
    ui::SectionCard* section = screen->tableCard();
    ASSERT_TRUE(section->isVisible());
    EXPECT_FALSE(screen->cardsCard()->isVisible());
    EXPECT_EQ(section->title(), QStringLiteral("Customer Ledger (4 parties)"));
    QStringList header;
    // The header is read in column order, so moving a column fails here as well as adding one.
    for (int c = 0; c < M::ColumnCount; ++c)
        header << screen->shownModel()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(header, (QStringList{"#", "PARTY NAME", "PHONE NUMBER", "GSTIN", "STATUS", "BALANCE", "ACTIONS"}));

    // Listed in the order shown, by name, as the number in the first cell depends on it. A
    // reminder needs both a debt and a phone: Ramesh has both, Bala owes nothing and Zed has no
    // phone.
    const struct {
        Customer c;
        QStringList cells;
        const char* status;
        ui::PillTone tone;
        bool remind;
    } rows[] = {
        {asha, {"1", "Asha", "—", "27ABCDE1234F1Z5", "₹500"}, "Advance", ui::PillTone::Info, false},
        {bala, {"2", "Bala", "9123456789", "—", "₹0"}, "Nill Clear", ui::PillTone::Success, false},
        {ramesh, {"3", "Ramesh", "+91 98765-43210", "—", "₹1,250"}, "Udhaar Baki", ui::PillTone::Danger, true},
        {noPhone, {"4", "Zed", "—", "—", "₹300"}, "Udhaar Baki", ui::PillTone::Danger, false},
    };
    for (const auto& r : rows) {
        ASSERT_GE(row(r.c.id), 0) << r.c.name.toStdString();
        EXPECT_EQ(tableTexts(r.c.id), r.cells) << r.c.name.toStdString();
        EXPECT_EQ(cell(r.c.id, M::StatusColumn, M::StatusRole).toString(), QString::fromUtf8(r.status));
        EXPECT_EQ(cell(r.c.id, M::StatusColumn, M::StatusToneRole).value<ui::PillTone>(), r.tone);
        // An empty rectangle means the delegate draws no such button, so a row without a reminder
        // offers nothing to click.
        EXPECT_EQ(!actionRect(r.c.id, Action::Remind).isEmpty(), r.remind) << r.c.name.toStdString();
        EXPECT_FALSE(actionRect(r.c.id, Action::Payment).isEmpty());
    }
    EXPECT_EQ(ui::CustomerDelegate::actionText(Action::Payment), QStringLiteral("Add Udhaar / Payment"));
    // Balances are red when owed, green when paid in advance.
    EXPECT_EQ(cell(ramesh.id, M::BalanceColumn, M::ToneRole).value<ui::PillTone>(), ui::PillTone::Danger);
    EXPECT_EQ(cell(asha.id, M::BalanceColumn, M::ToneRole).value<ui::PillTone>(), ui::PillTone::Success);

    // Narrow: the same customers as cards.
    ui::testing::showAt(*screen, 420, 800);
    // The same screen has changed its view with its width. From here the row helpers read the card
    // list, because they ask for the shown model at each call.
    EXPECT_FALSE(screen->showsTable());
    ui::SectionCard* cards = screen->cardsCard();
    ASSERT_TRUE(cards->isVisible());
    EXPECT_FALSE(screen->tableCard()->isVisible());
    EXPECT_EQ(cards->title(), QStringLiteral("Udhaar Khata"));
    EXPECT_EQ(cards->subtitle(), QStringLiteral("Balance, reminder aur settlement — sab ek jagah"));
    // Cards use their own words for the same states, such as "Chukta" where the table says "Nill
    // Clear", so they are read through a separate role. A customer without a phone has one text
    // fewer.
    const struct {
        Customer c;
        QStringList shown;
        const char* status;
    } cardRows[] = {
        {asha, {"Asha", "₹500", "Jama hai"}, "Advance"},
        {bala, {"Bala", "9123456789", "₹0", "Nil"}, "Chukta"},
        {ramesh, {"Ramesh", "+91 98765-43210", "₹1,250", "Lena hai"}, "Baki"},
    };
    for (const auto& r : cardRows) {
        ASSERT_GE(row(r.c.id), 0);
        EXPECT_EQ(cardTexts(r.c.id), r.shown) << r.c.name.toStdString();
        EXPECT_EQ(cell(r.c.id, 0, M::CardStatusRole).toString(), QString::fromUtf8(r.status));
    }
    // Bala has a phone and gets all three entries, the reminder among them although he owes
    // nothing; a later test checks that it is disabled for a settled customer.
    EXPECT_EQ(menuFor(bala.id)->actions().size(), 3);
    EXPECT_EQ(menuFor(asha.id)->actions().at(0)->text(), QStringLiteral("WhatsApp reminder")) << "no phone, no call";
}

TEST_F(CustomersScreenTest, SettlementChips) {
    // A fixed amount is offered only below the balance: 1,000 is missing at 1000, where "Full"
    // covers it, and present at 1000.5. Small balances such as 90 and 100 get "Full" alone. Chip
    // texts are in whole rupees, so 1000.5 reads 1,001, while the field keeps the exact 1000.50.
    // With nothing due there are no chips and the field is empty.
    const struct {
        double balance;
        QStringList chips;
        const char* field;
    } cases[] = {
        {800, {"Full ₹800", "₹500", "Half ₹400"}, "800"},
        {1000, {"Full ₹1,000", "₹500", "Half ₹500"}, "1000"},
        {1000.5, {"Full ₹1,001", "₹500", "₹1,000", "Half ₹500"}, "1000.50"},
        {90, {"Full ₹90"}, "90"},
        {100, {"Full ₹100"}, "100"},
        {0, {}, ""},
        {-50, {}, ""},
    };
    openShop();
    for (const auto& t : cases) {
        // The name is the same each time, so each round saves the same customer with a new
        // balance.
        const Customer c = customer(QStringLiteral("C"), t.balance);
        CustomerPaymentDialog d(state(), c);
        // The rupee sign tells the chips from the dialog's other buttons.
        EXPECT_EQ(texts<QPushButton>(&d).filter(QRegularExpression(QStringLiteral("₹"))), t.chips) << t.balance;
        EXPECT_EQ(d.amountEdit()->text(), QString::fromUtf8(t.field)) << t.balance;
        EXPECT_EQ(d.dueLabelText(), t.balance > 0 ? QStringLiteral("Lena baki (Due)") : QStringLiteral("Current balance"));
    }
    EXPECT_EQ(CustomerPaymentDialog(state(), customer(QStringLiteral("C"), -50)).dueAmountText(), QStringLiteral("-₹50"));
}

TEST_F(CustomersScreenTest, RecordAPaymentWithAChip) {
    openShop();
    const Customer c = customer(QStringLiteral("Ramesh"), 800, QStringLiteral("9876543210"));
    show(1280);
    // Goes through the button painted in the row, so the delegate's geometry is tested along with
    // the dialog.
    clickAction(c.id, Action::Payment);
    auto* d = dialog<CustomerPaymentDialog>();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Udhaar settlement — Ramesh"));
    EXPECT_EQ(d->dueAmountText(), QStringLiteral("₹800"));

    // Nothing happens for an amount that is not above zero.
    for (const char* bad : {"0", "-10", "abc", ""}) {
        // The cases are zero, a negative amount, text that is no number, and an empty field. Each
        // one leaves the dialog open.
        d->amountEdit()->setText(QString::fromLatin1(bad));
        QTest::mouseClick(d->recordButton(), Qt::LeftButton);
        EXPECT_TRUE(d->isVisible()) << bad;
    }
    EXPECT_DOUBLE_EQ(balanceOf(c.id), 800);

    QPushButton* chip500 = nullptr;
    for (QPushButton* b : d->chipButtons())
        if (b->text() == QStringLiteral("₹500")) chip500 = b;
    // Asserted because the click below needs the button; the search leaves null if the chip's text
    // has changed.
    ASSERT_TRUE(chip500);
    QTest::mouseClick(chip500, Qt::LeftButton);
    // A chip only fills in the amount. Nothing is recorded until the record button is pressed.
    EXPECT_EQ(d->amountEdit()->text(), QStringLiteral("500"));
    // The row follows in place: no reset, no new view.
    QSignalSpy resets(screen->shownModel(), &QAbstractItemModel::modelReset);
    // Both spies start just before recording, so they count only what the payment causes. A reset
    // would lose the view's selection and scroll position.
    QSignalSpy changes(screen->shownModel(), &QAbstractItemModel::dataChanged);
    QTableView* view = screen->tableView();
    QTest::mouseClick(d->recordButton(), Qt::LeftButton);
    QApplication::processEvents();
    // 800 - 500 = 300, which the table has to show as well.
    EXPECT_DOUBLE_EQ(balanceOf(c.id), 300);
    EXPECT_EQ(resets.count(), 0);
    EXPECT_GE(changes.count(), 1);
    // The same view object is still in use, so the change came through the model and not through a
    // rebuilt table.
    EXPECT_EQ(screen->tableView(), view);
    EXPECT_EQ(tableTexts(c.id).at(4), QStringLiteral("₹300"));
    EXPECT_EQ(screen->noticeText(), QStringLiteral("✓ ₹500 jama ho gaya — balance update hua"));
    ASSERT_FALSE(state().recentEntries().isEmpty());
    EXPECT_EQ(state().recentEntries().at(0).description, QStringLiteral("Customer Payment Received"));

    // More than is due leaves an advance.
    screen->openPaymentDialog(state().customers().at(0));
    d = dialog<CustomerPaymentDialog>();
    // The comma is accepted in the amount: 300 - 1,500 gives -1,200.
    d->amountEdit()->setText(QStringLiteral("1,500"));
    ASSERT_TRUE(d->record());
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(balanceOf(c.id), -1200);
    // The table shows an advance without its minus sign; the status next to it tells which way the
    // money is owed.
    EXPECT_EQ(tableTexts(c.id).at(4), QStringLiteral("₹1,200"));
    EXPECT_EQ(cell(c.id, M::StatusColumn).toString(), QStringLiteral("Advance"));
    EXPECT_TRUE(actionRect(c.id, Action::Remind).isEmpty());
}

TEST_F(CustomersScreenTest, SearchByNamePhoneAndGstinSurvivesRebuilds) {
    openShop();
    customer(QStringLiteral("Asha Traders"), 100, QStringLiteral("98765 43210"), QStringLiteral("27ABCDE1234F1Z5"));
    customer(QStringLiteral("Bala"), 0, QStringLiteral("9123456789"));
    show(420);
    EXPECT_FALSE(screen->clearButton()->isVisible());
    EXPECT_EQ(screen->searchBox()->placeholderText(), QStringLiteral("Search customer by name, phone number, or GSTIN..."));

    const struct {
        const char* query;
        QStringList names;
    } cases[] = {
        {"abcde", {"Asha Traders"}},    // GSTIN in capitals, typed in lower case
        {"765 43", {"Asha Traders"}},   // the stored phone holds these characters in a row
        {"  BALA ", {"Bala"}},
        {"91234", {"Bala"}},
        {"a", {"Asha Traders", "Bala"}},
    };
    for (const auto& t : cases) {
        // keyClicks adds to the text already there, so each query starts from an empty field.
        screen->searchBox()->clear();
        QTest::keyClicks(screen->searchBox(), QString::fromLatin1(t.query));
        // The list is compared straight after typing, so the filter has to work without a delay.
        EXPECT_EQ(shownNames(), t.names) << t.query;
    }
    // The last query, "a", is still in the field, so the new letters follow it and match nobody.
    QTest::keyClicks(screen->searchBox(), QStringLiteral("bala"));  // "abala"
    EXPECT_TRUE(shownNames().isEmpty());
    // Looked up through the helper because a hidden, older widget of the same name may still
    // exist.
    auto* none = qobject_cast<ui::EmptyState*>(current(QStringLiteral("noMatch")));
    ASSERT_TRUE(none && none->isVisible());
    EXPECT_EQ(none->title(), QStringLiteral("Koi match nahi mila"));
    EXPECT_EQ(none->message(), QStringLiteral("\"abala\" se koi party nahi mili. Spelling badal kar dekhein."));

    screen->setQuery(QStringLiteral("asha"));
    ui::SectionCard* cards = screen->cardsCard();
    EXPECT_TRUE(cards->isVisible());
    EXPECT_EQ(cards->title(), QStringLiteral("Search results (1)"));
    EXPECT_TRUE(cards->subtitle().isEmpty());

    // A change of the books rebuilds the list; the search stays.
    screen->searchBox()->setFocus();
    // "Ashok" does not contain "asha", so the new customer is saved but stays out of the list
    // below.
    customer(QStringLiteral("Ashok"), 50);
    EXPECT_EQ(screen->searchBox()->text(), QStringLiteral("asha"));
    EXPECT_EQ(shownNames(), QStringList{"Asha Traders"});

    ASSERT_TRUE(screen->clearButton()->isVisible());
    EXPECT_EQ(screen->clearButton()->toolTip(), QStringLiteral("Clear"));
    QTest::mouseClick(screen->clearButton(), Qt::LeftButton);
    EXPECT_TRUE(screen->query().isEmpty());
    EXPECT_TRUE(screen->searchBox()->text().isEmpty());
    // All three are back, Ashok included, which shows that he was hidden by the search and not
    // missing.
    EXPECT_EQ(shownNames().size(), 3);
}

TEST_F(CustomersScreenTest, RemindersAndCallsFromTheCardMenu) {
    openShop();
    const Customer owes = customer(QStringLiteral("Ramesh"), 1250.4, QStringLiteral("+91 98765-43210"));
    const Customer settled = customer(QStringLiteral("Bala"), 0, QStringLiteral("9123456789"));
    // Five digits are stored as a phone here without complaint, so the number has to be checked
    // when a reminder is sent.
    const Customer badPhone = customer(QStringLiteral("Chintu"), 200, QStringLiteral("12345"));
    show(420, true);

    QMenu* menu = menuFor(owes.id);
    ASSERT_TRUE(menu);
    QStringList labels;
    for (QAction* a : menu->actions()) labels << a->text();
    EXPECT_EQ(labels, (QStringList{"Call customer", "WhatsApp reminder", "Record payment / Udhaar"}));

    // Triggered from code, which does not close the popup, so the same menu is used again for the
    // call below.
    action(menu, QStringLiteral("WhatsApp reminder"))->trigger();
    ASSERT_EQ(urls->opened.size(), 1);
    const QUrl link = urls->opened.at(0);
    EXPECT_EQ(link.host(), QStringLiteral("wa.me"));
    // The plus sign, the space and the dash are removed, since the link takes the country code and
    // number as digits only.
    EXPECT_EQ(link.path(), QStringLiteral("/919876543210"));
    // Fully decoded, so that the message can be compared as the customer would read it, with the
    // payment link inside it still in its own encoding.
    const QString text = QUrlQuery(link).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded);
    // 1250.4 is asked for as 1250, in whole rupees and without grouping, and the payment link
    // below names the same amount.
    EXPECT_TRUE(text.contains(QStringLiteral("₹1250*")));
    EXPECT_TRUE(text.contains(QStringLiteral("upi://pay?pa=sharma@okaxis&pn=Sharma%20Kirana&am=1250&cu=INR")));

    action(menu, QStringLiteral("Call customer"))->trigger();
    ASSERT_EQ(urls->opened.size(), 2);
    // The call uses the ten digits without the country code, unlike the chat link above.
    EXPECT_EQ(urls->opened.at(1).toString(), QStringLiteral("tel:9876543210"));

    // Nothing owed: no reminder to send.
    EXPECT_FALSE(action(menuFor(settled.id), QStringLiteral("WhatsApp reminder"))->isEnabled());

    // A number that is no mobile number gets a message, not a chat with a stranger.
    action(menuFor(badPhone.id), QStringLiteral("WhatsApp reminder"))->trigger();
    // Still the two links from before: the bad number opened nothing, and the notice below is
    // marked as an error.
    EXPECT_EQ(urls->opened.size(), 2);
    EXPECT_EQ(screen->noticeText(), WhatsAppService::badPhoneMessage());
    EXPECT_TRUE(screen->noticeIsError());

    // Embedded: no title bar, and the add button under the list.
    EXPECT_EQ(screen->appBar(), nullptr);
    auto* add = screen->findChild<QPushButton*>(QStringLiteral("embeddedAddParty"));
    ASSERT_TRUE(add && add->isVisible());
    EXPECT_EQ(add->accessibleName(), QStringLiteral("Add Party / नया ग्राहक"));
    // The button that belongs to the cards must be absent, or the embedded screen would offer two
    // ways to add a party.
    EXPECT_EQ(screen->findChild<QPushButton*>(QStringLiteral("cardsAddParty")), nullptr);
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_TRUE(dialog<CustomerAddDialog>());
}

TEST_F(CustomersScreenTest, ReminderFromTheWideTable) {
    // Opened without a UPI id, so the message has no address to build a payment link from.
    openShop(false);
    const Customer owes = customer(QStringLiteral("Ramesh"), 700, QStringLiteral("09876543210"));
    show(1280);
    EXPECT_EQ(ui::CustomerDelegate::actionText(Action::Remind), QStringLiteral("Send WhatsApp Reminder"));
    clickAction(owes.id, Action::Remind);
    ASSERT_EQ(urls->opened.size(), 1);
    // The leading zero gives way to the country code: 09876543210 becomes 919876543210.
    EXPECT_EQ(urls->opened.at(0).path(), QStringLiteral("/919876543210"));
    const QString text = QUrlQuery(urls->opened.at(0)).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded);
    // Without a UPI id the text asks for payment in general words, and the next check makes sure
    // that no "@upi" address has been put in its place.
    EXPECT_TRUE(text.contains(QStringLiteral("UPI / Cash dwara payment karein.")));
    EXPECT_FALSE(text.contains(QStringLiteral("@upi")));
}

// A failed write keeps the dialog open with a short message for the owner:
// what failed, never the database's own text or the file's path.
TEST_F(CustomersScreenTest, FailedWritesAreToldToTheOwnerWithoutDetails) {
    openShop();
    // Saved before the triggers exist, because afterwards an insert or update of a customer is
    // refused.
    const Customer c = customer(QStringLiteral("Ramesh"), 800);
    for (const char* table : {"customers", "entries"}) {
        // The trigger aborts each insert with a text of its own, whose "(test)" is searched for in
        // the messages below. One arg() call fills both places marked %1.
        ASSERT_NO_THROW(execSql(env.dbPath(), QStringLiteral("CREATE TRIGGER refuse_%1_i BEFORE INSERT ON %1 "
                                                             "BEGIN SELECT RAISE(ABORT, 'disk is full (test)'); END")
                                                  .arg(QString::fromLatin1(table))));
        // Updates are refused too, so the writes fail whether the code inserts a row or changes an
        // existing one.
        ASSERT_NO_THROW(execSql(env.dbPath(), QStringLiteral("CREATE TRIGGER refuse_%1_u BEFORE UPDATE ON %1 "
                                                             "BEGIN SELECT RAISE(ABORT, 'disk is full (test)'); END")
                                                  .arg(QString::fromLatin1(table))));
    }
    // Both dialogs are built directly on the state, without a screen, and their save methods
    // report failure by returning false.
    CustomerAddDialog add(state());
    add.nameEdit()->setText(QStringLiteral("Naya"));
    EXPECT_FALSE(add.save());
    CustomerPaymentDialog pay(state(), c);
    pay.amountEdit()->setText(QStringLiteral("100"));
    EXPECT_FALSE(pay.record());
    // The two messages are taken after both attempts. Each has to start with the owner's wording
    // and hold neither the file ending nor the trigger's text.
    const struct {
        QString shown;
        const char* prefix;
    } cases[] = {{add.errorText(), "Customer save nahi ho paya"}, {pay.errorText(), "Payment save nahi ho paya"}};
    for (const auto& t : cases) {
        EXPECT_TRUE(t.shown.startsWith(QString::fromUtf8(t.prefix))) << t.shown.toStdString();
        EXPECT_FALSE(t.shown.contains(QStringLiteral(".db"))) << t.shown.toStdString();
        EXPECT_FALSE(t.shown.contains(QStringLiteral("(test)"))) << t.shown.toStdString();
    }
    // The refused payment of 100 has not lowered the balance held in the state, so the books on
    // screen still agree with what was stored.
    EXPECT_DOUBLE_EQ(balanceOf(c.id), 800);
}

}  // namespace
}  // namespace tijorix::testing
