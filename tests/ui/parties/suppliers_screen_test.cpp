/*
 * Drives the suppliers screen with its add and payment dialogs, and checks both what the widgets
 * show and what ends up in the books. The tests fill the books through state(), mostly open the
 * screen at a chosen width (1280 gives the table, 420 the cards), then act by clicks or direct
 * calls. Lookups go by supplier id through the model the screen currently shows, so they work for
 * either layout. Changes to the books reach the widgets by way of the event loop, so events must
 * be processed between a change and a check of the screen. The last test runs the dialogs without
 * a screen, against a database made to refuse writes.
 */
#include "parties/suppliers_screen.h"

#include "components/clamped_label.h"
#include "components/empty_state.h"
#include "components/feature_app_bar.h"
#include "components/search_filter_model.h"
#include "components/section_card.h"
#include "components/stat_tile.h"
#include "components/auto_fit_text.h"
#include "parties/supplier_add_dialog.h"
#include "parties/supplier_delegate.h"
#include "parties/supplier_payment_dialog.h"
#include "parties/suppliers_model.h"
#include "platform/platform.h"
#include "screen_test.h"
#include "support/fakes.h"
#include "support/raw_sql.h"

#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

namespace tijorix::ui::testing {
namespace {

using Action = SupplierDelegate::Action;
using M = SuppliersModel;

// Common ground for the tests: a business to hold suppliers, a recorder in place of the real link
// launcher, and helpers that find rows, buttons and dialogs on whichever layout is showing.
class SuppliersScreenTest : public ScreenTest {
protected:
    // Member initialisers run before this body, so urls already exists here although it is
    // declared further down. The launcher is replaced before a test builds its screen, and
    // ensureBusiness() comes before supplier(), which needs a business id.
    SuppliersScreenTest() {
        Platform::setUrlLauncher(urls);
        ensureBusiness();
    }

    // Saves a supplier straight into the books, without the dialog. The id is derived from the
    // name, "Agarwal Traders" giving "supp_agarwaltraders", so two names that differ only in case
    // or spaces would share one id. The returned copy keeps the opening balance; read later
    // balances with balanceOf().
    Supplier supplier(const QString& name, double balance, const std::optional<QString>& phone = std::nullopt,
                      const std::optional<QString>& gstin = std::nullopt) {
        Supplier s;
        s.id = QStringLiteral("supp_") + name.toLower().remove(QLatin1Char(' '));
        s.businessId = state().businessId();
        s.name = name;
        s.phone = phone;
        s.gstin = gstin;
        s.balance = balance;
        state().saveSupplier(s);
        return s;
    }
    // Replaces any earlier screen, so pointers to the widgets of the previous one must not be used
    // after a second call. To change only the width, call show() on the existing screen instead.
    SuppliersScreen& open(int width) {
        screen = std::make_unique<SuppliersScreen>(ctx);
        show(*screen, width, 800);
        return *screen;
    }
    // Finds the open dialog of type T among the screen's descendants, or null if none is visible.
    // Events run first so that a dialog opened by a click has appeared. Closed dialogs that still
    // exist are skipped by the visibility check, and with several visible the last one found wins.
    template <typename T>
    T* dialog() {
        QApplication::processEvents();
        T* found = nullptr;
        for (T* d : screen->findChildren<T*>())
            if (d->isVisible()) found = d;
        return found;
    }
    // Row of the supplier in the shown model, or -1 if it is not listed. Pending events run first,
    // so cell(), tableTexts() and actionRect(), which all come through here, read the model after
    // recent changes to the books.
    int row(const QString& id) {
        QApplication::processEvents();
        const auto* shown = screen->shownModel();
        for (int r = 0; r < shown->rowCount(); ++r)
            if (shown->index(r, 0).data(M::IdRole).toString() == id) return r;
        return -1;
    }
    QVariant cell(const QString& id, int column, int role = Qt::DisplayRole) {
        return screen->shownModel()->index(row(id), column).data(role);
    }
    QStringList tableTexts(const QString& id) {
        QStringList out;
        for (int c : {M::NumberColumn, M::NameColumn, M::PhoneColumn, M::GstinColumn, M::BalanceColumn,
                      M::StatusColumn})
            out << cell(id, c).toString();
        return out;
    }
    // Asks the delegate in use where it places the button, so tests hold no coordinates of their
    // own. The result is in viewport coordinates, as visualRect() is; an empty rectangle means
    // that the row does not offer the action.
    QRect actionRect(const QString& id, Action a) {
        const bool table = screen->showsTable();
        // The two views are different classes, so one branch is cast to give the conditional a
        // common type.
        QAbstractItemView* view = table ? static_cast<QAbstractItemView*>(screen->tableView()) : screen->cardView();
        // The table has a column of its own for actions, while a card is a single item in column
        // 0.
        const QModelIndex index = screen->shownModel()->index(row(id), table ? int(M::ActionsColumn) : 0);
        auto* delegate = table ? screen->tableDelegate() : screen->cardDelegate();
        return delegate->actionRect(index, view->visualRect(index), a);
    }
    // The buttons are drawn by a delegate and are not widgets, so the click goes to the view's
    // viewport at the middle of the rectangle. A failed ASSERT leaves only this helper and the
    // calling test runs on, which is why callers check for the result themselves.
    void clickAction(const QString& id, Action a) {
        const QRect r = actionRect(id, a);
        ASSERT_FALSE(r.isEmpty());
        QWidget* viewport = screen->showsTable() ? screen->tableView()->viewport() : screen->cardView()->viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, r.center());
        QApplication::processEvents();
    }
    QStringList shownNames() {
        QStringList out;
        for (const Supplier& s : screen->shownSuppliers()) out << s.name;
        return out;
    }
    double balanceOf(const QString& id) { return supplierBalance(id); }

    std::shared_ptr<tijorix::testing::RecordingUrlLauncher> urls =
        std::make_shared<tijorix::testing::RecordingUrlLauncher>();
    // Declared last, so it is destroyed before urls and before the members of the base fixture
    // that it was built on.
    std::unique_ptr<SuppliersScreen> screen;
};

// Follows one supplier from the empty screen through refused input to the stored record, then
// tries the other ways to open the dialog.
TEST_F(SuppliersScreenTest, AddASupplierThroughTheDialog) {
    open(1280);
    EXPECT_EQ(screen->appBar()->title(), QStringLiteral("Suppliers & Vendors"));
    EXPECT_TRUE(screen->titleAddButton()->isVisible());
    ASSERT_TRUE(screen->emptyState()->isVisible());
    EXPECT_EQ(screen->emptyState()->title(), QStringLiteral("Koi Supplier add nahi hai"));
    EXPECT_EQ(screen->emptyState()->message(),
              QStringLiteral("Wholesale vendor ya supplier ka hisab rakhne ke liye add karein"));
    auto* emptyAdd = qobject_cast<QPushButton*>(screen->emptyState()->button());
    ASSERT_TRUE(emptyAdd);
    EXPECT_EQ(emptyAdd->text(), QStringLiteral("Add Supplier / Vendor"));

    click(emptyAdd);
    // A QPointer turns null if the dialog is deleted on closing, so the later check "d &&
    // d->isVisible()" holds for a dialog that is hidden and for one that is gone.
    QPointer<SupplierAddDialog> d = dialog<SupplierAddDialog>();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Add Supplier / Vendor"));
    EXPECT_EQ(d->saveButton()->text(), QStringLiteral("Save"));

    // No name: nothing happens and the dialog stays, without a message.
    d->nameEdit()->setText(QStringLiteral("   "));
    click(d->saveButton());
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->errorText(), QString());

    // A balance that is not a number is asked again; one no shop can mean is
    // refused by the books; what was typed stays for correcting.
    const QString name = QStringLiteral("Agarwal \"Bhai\", Traders अग्रवाल 🚚");
    // The blanks around the name must be gone when it is stored. The quotes, comma, Hindi letters
    // and emoji must come through unchanged.
    d->nameEdit()->setText(QStringLiteral("  ") + name + QStringLiteral(" "));
    // The first two are not usable numbers: one has letters O for zeros, the other is beyond the
    // largest double, about 1.8e308. The third is 999,999,999,999, above the limit of
    // 1,000,000,000 that its message names, and the last has three decimals where paise allow two.
    const struct {
        const char* balance;
        QString message;
    } refused[] = {
        {"25OO", SupplierAddDialog::badBalanceMessage()},
        {"1e400", SupplierAddDialog::badBalanceMessage()},
        {"9,99,99,99,99,999", QStringLiteral("₹1,00,00,00,000")},
        {"10.555", QStringLiteral("paise")},
    };
    for (const auto& r : refused) {
        d->balanceEdit()->setText(QString::fromUtf8(r.balance));
        click(d->saveButton());
        EXPECT_TRUE(d->isVisible()) << r.balance;
        EXPECT_TRUE(d->errorText().contains(r.message)) << r.balance << ": " << d->errorText().toStdString();
        EXPECT_EQ(d->balanceEdit()->text(), QString::fromUtf8(r.balance));
    }
    EXPECT_TRUE(state().suppliers().isEmpty());

    d->phoneEdit()->setText(QStringLiteral(" 98765 43210 "));
    // Typed key by key, since setText() skips the validator and the textEdited signal of a line
    // edit. The small letters are expected back in capitals.
    QTest::keyClicks(d->gstinEdit(), QStringLiteral("27abcde1234f1z5"));
    // The grouping comma is accepted, and 2500 is stored.
    d->balanceEdit()->setText(QStringLiteral("2,500"));
    click(d->saveButton());
    QApplication::processEvents();
    EXPECT_FALSE(d && d->isVisible());

    ASSERT_EQ(state().suppliers().size(), 1);
    const Supplier s = state().suppliers().at(0);
    EXPECT_TRUE(s.id.startsWith(QStringLiteral("supp_")));
    EXPECT_EQ(s.businessId, state().business()->id);
    EXPECT_EQ(s.name, name);
    EXPECT_EQ(s.phone, QStringLiteral("98765 43210"));
    EXPECT_EQ(s.gstin, QStringLiteral("27ABCDE1234F1Z5"));
    EXPECT_EQ(s.address, std::nullopt);
    EXPECT_DOUBLE_EQ(s.balance, 2500);
    EXPECT_TRUE(state().recentEntries().isEmpty()) << "no ledger entry for an opening balance";
    // The name as stored in the file, read back whole.
    EXPECT_EQ(env.db().getSuppliers(s.businessId).at(0).name, name);

    EXPECT_FALSE(screen->emptyState()->isVisible());
    ASSERT_TRUE(screen->showsTable());
    EXPECT_EQ(cell(s.id, M::NameColumn).toString(), name);
    EXPECT_EQ(cell(s.id, 0, M::InitialRole).toString(), QStringLiteral("A"));

    // The other ways in open the same dialog; a blank balance is nothing due.
    for (QPushButton* b : {screen->titleAddButton(), screen->addVendorButton()}) {
        click(b);
        d = dialog<SupplierAddDialog>();
        ASSERT_TRUE(d) << b->text().toStdString();
        // Closed before the next round, or dialog() could find this one again and hide a button
        // that opens nothing.
        d->reject();
        QApplication::processEvents();
    }
    screen->openAddDialog();
    d = dialog<SupplierAddDialog>();
    d->nameEdit()->setText(QStringLiteral("Bharat Oil"));
    ASSERT_TRUE(d->save());
    EXPECT_DOUBLE_EQ(state().suppliers().at(1).balance, 0);
}

// The three suppliers cover a balance above, below and at zero, each shown first in the table and
// then as cards on the same screen.
TEST_F(SuppliersScreenTest, TilesTableAndCards) {
    const Supplier agarwal = supplier(QStringLiteral("Agarwal"), 1500.4, QStringLiteral("98765 43210"),
                                      QStringLiteral("27ABCDE1234F1Z5"));
    const Supplier bharat = supplier(QStringLiteral("Bharat"), -200);
    const Supplier chawla = supplier(QStringLiteral("Chawla"), 0, QStringLiteral("9123456789"));
    open(1280);

    const auto tiles = screen->tiles();
    ASSERT_EQ(tiles.size(), 3);
    // Only money owed counts as payable: 1500.4 shows as ₹1,500, and Bharat's -200 is not set off
    // against it, which would give ₹1,300. Settled means zero or less, so Bharat and Chawla make
    // 2.
    const struct {
        const char *label, *value, *caption;
    } tileCases[] = {
        {"Total Payables (Dena Hai)", "₹1,500", "Supplier dues"},
        {"Active Vendors", "3", "Supplier Directory"},
        {"Settled Accounts", "2", "Zero balance"},
    };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tiles.at(i)->label(), QString::fromUtf8(tileCases[i].label));
        EXPECT_EQ(tiles.at(i)->value(), QString::fromUtf8(tileCases[i].value));
        EXPECT_EQ(screen->tileCaptions().at(i)->text(), QString::fromUtf8(tileCases[i].caption));
    }
    const ThemeColors& c = AppTheme::colors(screen.get());
    EXPECT_EQ(tiles.at(0)->valueText()->effectiveColor(), c.danger);

    ASSERT_TRUE(screen->showsTable());
    EXPECT_TRUE(screen->tableCard()->isVisible());
    EXPECT_FALSE(screen->cardView()->isVisible());
    EXPECT_EQ(screen->tableCard()->title(), QStringLiteral("SUPPLIER LEDGER (3)"));
    EXPECT_EQ(screen->outstandingLabel()->text(), QStringLiteral("Outstanding: ₹1,500"));
    QStringList header;
    for (int col = 0; col < M::ColumnCount; ++col)
        header << screen->shownModel()->headerData(col, Qt::Horizontal).toString();
    EXPECT_EQ(header, (QStringList{"#", "VENDOR / SUPPLIER", "PHONE", "GSTIN", "OUTSTANDING BALANCE", "STATUS",
                                   "ACTIONS"}));
    // A missing phone or GSTIN shows as a dash, and without a phone there is no Call button. Pay
    // is offered on every row, settled ones included.
    const struct {
        Supplier s;
        QStringList cells;
        PillTone tone;
        bool call;
    } rows[] = {
        {agarwal, {"1", "Agarwal", "98765 43210", "27ABCDE1234F1Z5", "₹1,500", "Dena Hai"}, PillTone::Danger, true},
        {bharat, {"2", "Bharat", "—", "—", "₹-200", "Settled"}, PillTone::Success, false},
        {chawla, {"3", "Chawla", "9123456789", "—", "₹0", "Settled"}, PillTone::Success, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.s.name.toStdString());
        EXPECT_EQ(tableTexts(r.s.id), r.cells);
        EXPECT_EQ(cell(r.s.id, M::BalanceColumn, M::ToneRole).value<PillTone>(), r.tone);
        EXPECT_EQ(!actionRect(r.s.id, Action::Call).isEmpty(), r.call);
        EXPECT_FALSE(actionRect(r.s.id, Action::Pay).isEmpty());
    }
    EXPECT_EQ(screen->tableDelegate()->actionText(Action::Call), QStringLiteral("Call Supplier"));
    EXPECT_EQ(screen->tableDelegate()->actionText(Action::Pay), QStringLiteral("Pay"));

    // Narrow: cards, with the words under the balance.
    show(*screen, 420, 860);
    EXPECT_FALSE(screen->showsTable());
    EXPECT_TRUE(screen->cardView()->isVisible());
    EXPECT_FALSE(screen->tableCard()->isVisible());
    EXPECT_EQ(cell(agarwal.id, 0, M::WordsRole).toString(), QStringLiteral("Baki Dena"));
    EXPECT_EQ(cell(bharat.id, 0, M::WordsRole).toString(), QStringLiteral("Hisab Clear"));
    EXPECT_TRUE(actionRect(bharat.id, Action::Call).isEmpty());
    EXPECT_FALSE(actionRect(bharat.id, Action::Pay).isEmpty());
    EXPECT_EQ(screen->cardDelegate()->actionText(Action::Pay), QStringLiteral("Record Payment"));
    clickAction(chawla.id, Action::Call);
    ASSERT_EQ(urls->opened.size(), 1);
    EXPECT_EQ(urls->opened.at(0).toString(), QStringLiteral("tel:9123456789"));

    // All settled: nothing payable, in green.
    state().recordSupplierPayment(state().suppliers().at(0), 1500.4);
    // The tiles are read directly below, not through a helper that runs events, so the refresh has
    // to be let through here.
    QApplication::processEvents();
    EXPECT_EQ(tiles.at(0)->value(), QStringLiteral("₹0"));
    EXPECT_EQ(tiles.at(0)->valueText()->effectiveColor(), c.success);
    EXPECT_EQ(tiles.at(2)->value(), QStringLiteral("3"));
}

TEST_F(SuppliersScreenTest, SearchByNamePhoneAndGstin) {
    supplier(QStringLiteral("Agarwal Traders"), 100, QStringLiteral("98765 43210"), QStringLiteral("27ABCDE1234F1Z5"));
    supplier(QStringLiteral("Bharat Oil"), 0, QStringLiteral("9123456789"));
    supplier(QStringLiteral("घी भंडार"), 0);
    open(420);
    EXPECT_EQ(screen->searchBox()->placeholderText(), QStringLiteral("Search by vendor name, phone, GSTIN..."));
    // Blanks around the query and the case of letters do not matter, and a match may lie anywhere
    // in the field. "65 43" is found in "98765 43210" with its space. The case without a match
    // stays last, because the checks after the loop expect its query still in place.
    const struct {
        const char* query;
        QStringList shown;
    } cases[] = {
        {"", {"Agarwal Traders", "Bharat Oil", "घी भंडार"}},
        {"  bharat ", {"Bharat Oil"}},
        {"abcde", {"Agarwal Traders"}},      // GSTIN in capitals
        {"65 43", {"Agarwal Traders"}},      // the phone as stored
        {"भंडार", {"घी भंडार"}},
        {"zzz", {}},
    };
    for (const auto& t : cases) {
        screen->setQuery(QString::fromUtf8(t.query));
        EXPECT_EQ(shownNames(), t.shown) << t.query;
        EXPECT_EQ(screen->noMatchLabel()->isVisible(), t.shown.isEmpty()) << t.query;
        EXPECT_EQ(screen->cardView()->isVisible(), !t.shown.isEmpty()) << t.query;
    }
    EXPECT_EQ(screen->query(), QStringLiteral("zzz"));
    EXPECT_EQ(screen->noMatchLabel()->text(), QStringLiteral("Koi vendor match nahi hua"));
    // The search stays while the books change.
    screen->setQuery(QStringLiteral("oil"));
    // Saved while "oil" is the query, so the new supplier must join the list without the search
    // being typed again.
    supplier(QStringLiteral("Chawla Oil Mills"), 50);
    QApplication::processEvents();
    EXPECT_EQ(shownNames(), (QStringList{"Bharat Oil", "Chawla Oil Mills"}));
}

TEST_F(SuppliersScreenTest, PayASupplierFromTheTable) {
    const Supplier s = supplier(QStringLiteral("Agarwal"), 1000, QStringLiteral("9876543210"));
    // A purchase on credit adds to what is due: 1000 opening plus 1000 makes the 2,000 shown in
    // the dialog. It is also the single ledger entry counted after the refusals, and the source of
    // the loss checked at the end.
    state().addManual(EntryType::purchase, QStringLiteral("Atta"), std::nullopt, 1000, std::nullopt, s.id);
    open(1280);
    clickAction(s.id, Action::Pay);
    QPointer<SupplierPaymentDialog> d = dialog<SupplierPaymentDialog>();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Pay to Agarwal"));
    EXPECT_EQ(d->balanceText(), QStringLiteral("Current Balance: ₹2,000"));
    EXPECT_EQ(d->confirmButton()->text(), QStringLiteral("Confirm Payment"));
    EXPECT_TRUE(d->amountEdit()->text().isEmpty());

    // Amounts that are no payment are ignored without a word; amounts the
    // books refuse are told in red, the text kept for correcting.
    const struct {
        const char* typed;
        const char* message;  // null: ignored silently
    } refusals[] = {
        {"", nullptr},
        {"0", nullptr},
        {"-10", nullptr},
        {"abc", nullptr},
        {"1e400", nullptr},
        {"12.345", "paise"},
        {"2,00,00,00,000", "₹1,00,00,00,000"},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.typed);
        d->amountEdit()->setText(QString::fromUtf8(r.typed));
        click(d->confirmButton());
        ASSERT_TRUE(d && d->isVisible());
        if (r.message) {
            EXPECT_TRUE(d->errorText().contains(QString::fromUtf8(r.message))) << d->errorText().toStdString();
            EXPECT_EQ(d->amountEdit()->text(), QString::fromUtf8(r.typed));
        }
    }
    // None of the refused amounts left a trace: the balance is still 2000 and the purchase is the
    // only entry.
    EXPECT_DOUBLE_EQ(balanceOf(s.id), 2000);
    EXPECT_EQ(state().recentEntries().size(), 1);

    // More than is due is accepted and leaves the supplier paid in advance.
    d->amountEdit()->setText(QStringLiteral("2,500"));
    click(d->confirmButton());
    QApplication::processEvents();
    EXPECT_FALSE(d && d->isVisible());
    EXPECT_DOUBLE_EQ(balanceOf(s.id), -500);
    // The newest entry comes first, so this is the payment and not the earlier purchase.
    const LedgerEntry e = state().recentEntries().at(0);
    EXPECT_EQ(e.type, EntryType::expense);
    EXPECT_EQ(e.description, QStringLiteral("Vendor Payment: Agarwal"));
    EXPECT_EQ(e.category, QStringLiteral("supplier_payment"));
    EXPECT_EQ(e.supplierId, s.id);
    EXPECT_DOUBLE_EQ(e.amount, 2500);
    EXPECT_EQ(tableTexts(s.id).at(4), QStringLiteral("₹-500"));
    EXPECT_EQ(tableTexts(s.id).at(5), QStringLiteral("Settled"));
    // Settling a payable is no cost of the shop: only the purchase is.
    EXPECT_DOUBLE_EQ(state().stats()->totalExpenses, 0);
    EXPECT_DOUBLE_EQ(state().stats()->profit, -1000);
}

// A dialog left open while another payment is recorded pays on top of it:
// it never puts back the balance it was opened with.
TEST_F(SuppliersScreenTest, APaymentNeverUndoesOneRecordedWhileItsDialogWasOpen) {
    const Supplier s = supplier(QStringLiteral("Agarwal"), 1000);
    open(420);
    clickAction(s.id, Action::Pay);
    QPointer<SupplierPaymentDialog> d = dialog<SupplierPaymentDialog>();
    ASSERT_TRUE(d);
    // Recorded past the open dialog, which was opened at 1000. The 200 paid next must come off 700
    // and give 500; working from the old balance would give 800.
    state().recordSupplierPayment(state().suppliers().at(0), 300);
    ASSERT_DOUBLE_EQ(balanceOf(s.id), 700);
    d->amountEdit()->setText(QStringLiteral("200"));
    ASSERT_TRUE(d->confirm());
    EXPECT_DOUBLE_EQ(balanceOf(s.id), 500);
}

// A failed write keeps the dialog open with a short message for the owner:
// what failed, never the database's own text or the file's path.
TEST_F(SuppliersScreenTest, FailedWritesAreToldToTheOwnerWithoutDetails) {
    const Supplier s = supplier(QStringLiteral("Agarwal"), 800);
    // The supplier had to be saved before this, because from here on each insert or update in the
    // two tables is aborted. That makes four triggers, with %1 the table and %2 the operation,
    // which also keeps their names distinct.
    for (const char* table : {"suppliers", "entries"})
        for (const char* when : {"INSERT", "UPDATE"})
            ASSERT_NO_THROW(tijorix::testing::execSql(
                env.dbPath(), QStringLiteral("CREATE TRIGGER refuse_%1_%2 BEFORE %2 ON %1 "
                                             "BEGIN SELECT RAISE(ABORT, 'disk is full (test)'); END")
                                  .arg(QString::fromLatin1(table), QString::fromLatin1(when))));
    // The dialogs are never shown here; save() and confirm() are called directly and report the
    // failure by returning false.
    SupplierAddDialog add(state());
    add.nameEdit()->setText(QStringLiteral("Naya"));
    EXPECT_FALSE(add.save());
    SupplierPaymentDialog pay(state(), s);
    pay.amountEdit()->setText(QStringLiteral("100"));
    EXPECT_FALSE(pay.confirm());
    const struct {
        QString shown;
        const char* prefix;
    } cases[] = {{add.errorText(), "Supplier save nahi ho paya"}, {pay.errorText(), "Payment save nahi ho paya"}};
    for (const auto& t : cases) {
        EXPECT_TRUE(t.shown.startsWith(QString::fromUtf8(t.prefix))) << t.shown.toStdString();
        // The trigger's own text ends in "(test)", so finding that in the message would mean the
        // database error had been passed on.
        EXPECT_FALSE(t.shown.contains(QStringLiteral(".db"))) << t.shown.toStdString();
        EXPECT_FALSE(t.shown.contains(QStringLiteral("(test)"))) << t.shown.toStdString();
    }
    EXPECT_EQ(add.nameEdit()->text(), QStringLiteral("Naya"));
    EXPECT_EQ(pay.amountEdit()->text(), QStringLiteral("100"));
    // The failed payment must not have changed the balance, nor the failed save have left "Naya"
    // in the list.
    EXPECT_DOUBLE_EQ(balanceOf(s.id), 800);
    EXPECT_EQ(state().suppliers().size(), 1);
}

}  // namespace
}  // namespace tijorix::ui::testing
