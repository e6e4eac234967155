/*
 * Works the items screen as a shopkeeper would, adding, editing, stepping, filtering and deleting
 * items, and compares what is shown with the app state and at times with the database. The window
 * width picks the layout: 1280 gives the table and 420 the cards, and the helpers find the right
 * view, column and delegate for either. Buttons inside rows are painted by delegates, so a click
 * is aimed at a rectangle the delegate reports. Failed writes are provoked with SQL triggers
 * placed in the database file. Changes reach the view through events, so tests wait or process
 * events before they look.
 */
#include "inventory/items_screen.h"

#include "components/clamped_label.h"
#include "components/empty_state.h"
#include "components/feature_app_bar.h"
#include "components/search_filter_model.h"
#include "components/section_card.h"
#include "components/stat_tile.h"
#include "inventory/item_delegate.h"
#include "inventory/item_delete_dialog.h"
#include "inventory/item_sheet.h"
#include "inventory/items_model.h"
#include "screen_test.h"
#include "support/raw_sql.h"

#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

namespace tijorix::testing {
namespace {

using ui::ItemDeleteDialog;
using ui::ItemSheet;
using ui::ItemsScreen;
using Action = ui::ItemDelegate::Action;
using M = ui::ItemsModel;

class ItemsScreenTest : public ui::testing::ScreenTest {
protected:
    ItemsScreenTest() { ensureBusiness(); }
    // The screen goes while the inherited ctx and state are still there.
    ~ItemsScreenTest() override { screen.reset(); }

    // Saves the item at once and returns the copy that was saved. That copy does not follow later
    // changes, so tests read current values through held().
    Item item(const QString& name, double stock, double threshold = 0, double rate = 10,
              const std::optional<QString>& hsn = std::nullopt) {
        Item i;
        i.id = QStringLiteral("item_") + QString::number(++made);
        i.businessId = state().businessId();
        i.name = name;
        i.stock = stock;
        i.reorderThreshold = threshold;
        i.rate = rate;
        // Half the selling rate, so cost and selling figures differ: a rate of 40 gives 20, and
        // 12.5 gives 6.25.
        i.purchaseRate = rate / 2;
        i.hsn = hsn;
        state().saveItem(i);
        return i;
    }
    ItemsScreen& open(int width) {
        screen = std::make_unique<ItemsScreen>(ctx);
        show(*screen, width, 800);
        return *screen;
    }
    // Looks the item up afresh in the state. An unknown id marks the test failed and yields a
    // default Item, so the test runs on instead of stopping here.
    Item held(const QString& id) {
        for (const Item& i : state().items())
            if (i.id == id) return i;
        ADD_FAILURE() << "no item " << id.toStdString();
        return {};
    }
    // Pending events run first so that the model has caught up with recent saves. The row is a
    // position in the filtered list, and -1 means the item is not shown.
    int row(const QString& id) {
        QApplication::processEvents();
        for (int r = 0; r < screen->shownModel()->rowCount(); ++r)
            if (screen->shownModel()->index(r, 0).data(M::IdRole).toString() == id) return r;
        return -1;
    }
    QRect actionRect(const QString& id, Action a) {
        const bool table = screen->showsTable();
        QAbstractItemView* view = table ? static_cast<QAbstractItemView*>(screen->tableView()) : screen->cardView();
        // Cards hold every action in column 0. In the table Edit sits in the actions column, and
        // any other action is looked up in the stock column.
        const int column = !table ? 0 : a == Action::Edit ? int(M::ActionsColumn) : int(M::StockColumn);
        const QModelIndex index = screen->shownModel()->index(row(id), column);
        auto* delegate = table ? screen->tableDelegate() : screen->cardDelegate();
        // visualRect() is in viewport coordinates, and the result is used as such by
        // clickAction(). An empty rectangle means the action is not offered for this item.
        return delegate->actionRect(index, view->visualRect(index), a);
    }
    // Returns void because the ASSERT macros need it. A failed ASSERT leaves this helper but not
    // the calling test.
    void clickAction(const QString& id, Action a) {
        const QRect r = actionRect(id, a);
        ASSERT_FALSE(r.isEmpty());
        // The click goes to the viewport and not to the view, to match the coordinates of the
        // rectangle.
        QWidget* viewport = screen->showsTable() ? screen->tableView()->viewport() : screen->cardView()->viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, r.center());
        QApplication::processEvents();
    }
    // Returns the visible dialog of the given type below the screen, or null. The visibility check
    // matters because a closed dialog may still be a child of the screen when the next one opens.
    template <typename T>
    T* openDialog() {
        QApplication::processEvents();
        T* found = nullptr;
        for (T* d : screen->findChildren<T*>())
            if (d->isVisible()) found = d;
        return found;
    }
    QStringList shownNames() {
        QStringList out;
        for (const Item& i : screen->shownItems()) out << i.name;
        return out;
    }
    // Leaves out the last column, the actions, which holds buttons and no text to compare. Seven
    // texts come back, in column order.
    QStringList cells(const QString& id) {
        QStringList out;
        for (int c = 0; c < M::ColumnCount - 1; ++c) out << screen->shownModel()->index(row(id), c).data().toString();
        return out;
    }
    // insert() runs the result through the field's validator, if it has one, so input is treated
    // much as if it were typed.
    static void type(QLineEdit* field, const QString& text) {
        field->clear();
        field->insert(text);
    }

    int made = 0;
    std::unique_ptr<ItemsScreen> screen;
};

TEST_F(ItemsScreenTest, AShopWithoutItemsInvitesTheFirst) {
    open(1280);
    EXPECT_EQ(screen->appBar()->title(), QStringLiteral("Items & Stock"));
    EXPECT_EQ(screen->titleAddButton()->toolTip(), QStringLiteral("Add New Item"));
    ASSERT_TRUE(screen->emptyHolder()->isVisible());
    auto* empty = screen->emptyHolder()->findChild<ui::EmptyState*>();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->title(), QStringLiteral("Koi Item Add Nahi Hai"));
    EXPECT_EQ(empty->message(),
              QStringLiteral("Dukaan ke sabhi products aur items ka stock track karne ke liye add karein."));
    EXPECT_FALSE(screen->tableCard()->isVisible());
    auto* add = button(screen->emptyHolder(), QStringLiteral("Naya Item Add Karein"));
    click(add);
    // Looked up after the click, since the button only asks for the sheet and hands nothing back.
    ItemSheet* sheet = openDialog<ItemSheet>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->titleText(), QStringLiteral("Naya Item Add Karein"));
    EXPECT_EQ(sheet->saveButton()->text(), QStringLiteral("Save Item"));
    // A new item's defaults.
    EXPECT_EQ(sheet->stockEdit()->text(), QStringLiteral("0"));
    EXPECT_EQ(sheet->unitEdit()->text(), QStringLiteral("pc"));
    EXPECT_EQ(sheet->gstEdit()->text(), QStringLiteral("18"));
    EXPECT_EQ(sheet->alertEdit()->text(), QStringLiteral("5"));
    // A blank name is ignored and the sheet stays.
    click(sheet->saveButton());
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(state().items().isEmpty());

    // The outer spaces are deliberate: the stored name must come back trimmed, while the space
    // inside it stays.
    type(sheet->nameEdit(), QStringLiteral("  Tata Namak 1kg "));
    type(sheet->rateEdit(), QStringLiteral("28"));
    type(sheet->stockEdit(), QStringLiteral("12.5"));
    type(sheet->hsnEdit(), QStringLiteral("2501"));
    type(sheet->barcodeEdit(), QStringLiteral("8904043901015"));
    click(sheet->saveButton());
    // The sheet may close after the click has returned, so its disappearance is awaited before the
    // state is read.
    EXPECT_TRUE(waitFor([&] { return openDialog<ItemSheet>() == nullptr; }));
    ASSERT_EQ(state().items().size(), 1);
    const Item saved = state().items().first();
    EXPECT_EQ(saved.name, QStringLiteral("Tata Namak 1kg"));
    EXPECT_EQ(saved.stock, 12.5);
    EXPECT_EQ(saved.hsn, QStringLiteral("2501"));
    EXPECT_EQ(saved.barcode, QStringLiteral("8904043901015"));
    // The alert field was not touched, so its default of 5 is what gets saved.
    EXPECT_EQ(saved.reorderThreshold, 5);
    EXPECT_FALSE(screen->emptyHolder()->isVisible());
    EXPECT_TRUE(screen->tableCard()->isVisible());
}

TEST_F(ItemsScreenTest, TilesTableAndCardsShowTheItems) {
    const Item low = item(QStringLiteral("Atta"), 5, 5, 40, QStringLiteral("1101"));
    // The rate is chosen so that six pieces are worth 123450.7, a total with a fraction that needs
    // both rounding and lakh grouping.
    const Item fine = item(QStringLiteral("Basmati"), 6, 5, 123450.7 / 6);
    const Item off = item(QStringLiteral("Chai"), 0, 0, 0);
    open(1280);
    ASSERT_TRUE(screen->showsTable());
    const QList<ui::StatTile*> tiles = screen->tiles();
    ASSERT_EQ(tiles.size(), 3);
    EXPECT_EQ(tiles[0]->label(), QStringLiteral("Total Active SKUs"));
    EXPECT_EQ(tiles[0]->value(), QStringLiteral("3"));
    EXPECT_EQ(tiles[1]->label(), QStringLiteral("Low Stock Alerts"));
    // Atta alone is low: 5 against a level of 5. Basmati is one above its level, and Chai's level
    // of 0 switches the alert off.
    EXPECT_EQ(tiles[1]->value(), QStringLiteral("1"));
    EXPECT_EQ(screen->lowCaption(), QStringLiteral("Reorder needed"));
    EXPECT_EQ(tiles[2]->label(), QStringLiteral("Stock Value"));
    // Stock is valued at the selling rate: 5 × 40 = 200, where the purchase rate would give 100.
    // The sum, 123650.7, is rounded to 123651.
    EXPECT_EQ(tiles[2]->value(), QStringLiteral("₹1,23,651"));  // 200 + 123450.7
    EXPECT_EQ(screen->lowChip()->text(), QStringLiteral("Low Stock (1)"));
    EXPECT_EQ(screen->searchBox()->placeholderText(), QStringLiteral("Search items by name, barcode, or HSN..."));
    EXPECT_EQ(screen->tableCard()->titleLabel()->text(), QStringLiteral("Inventory Products Master (3 SKUs)"));
    EXPECT_EQ(screen->tableAddButton()->text(), QStringLiteral("New Product (F2)"));
    QStringList heads;
    for (int c = 0; c < M::ColumnCount; ++c) heads << screen->shownModel()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(heads, (QStringList{"#", "ITEM NAME", "HSN / CODE", "SELLING RATE", "PURCHASE RATE", "STOCK LEVEL",
                                  "STATUS"} << QStringLiteral("ACTIONS")));
    EXPECT_EQ(cells(low.id), (QStringList{"1", "Atta", "1101", "₹40", "₹20", "5 pc", "Low Stock"}));
    // An item without stock still reads "In Stock" when its reorder level is 0, and a missing HSN
    // shows as a dash.
    EXPECT_EQ(cells(off.id), (QStringList{"3", "Chai", "—", "₹0", "₹0", "0 pc", "In Stock"}));
    // The table's minus is off at 0; the table has no delete.
    EXPECT_TRUE(actionRect(off.id, Action::Minus).isEmpty());
    EXPECT_FALSE(actionRect(fine.id, Action::Minus).isEmpty());
    EXPECT_TRUE(actionRect(fine.id, Action::Delete).isEmpty());

    // Resizes the open screen instead of opening a new one, so the switch from table to cards is
    // tested on live data.
    screen->resize(420, 800);
    EXPECT_TRUE(waitFor([&] { return !screen->showsTable() && screen->cardView()->isVisible(); }));
    const QModelIndex card = screen->shownModel()->index(row(low.id), 0);
    // item() sets no GST rate, so this is the default of a new Item, shown with one decimal.
    EXPECT_EQ(card.data(M::GstTextRole).toString(), QStringLiteral("GST: 18.0%"));
    EXPECT_EQ(card.data(M::HsnRole).toString(), QStringLiteral("1101"));
    EXPECT_TRUE(card.data(M::LowRole).toBool());
    // Unlike the table, a card offers all five actions, Minus included, even for an item at 0.
    for (Action a : {Action::Minus, Action::Plus, Action::PlusTen, Action::Edit, Action::Delete})
        EXPECT_FALSE(actionRect(off.id, a).isEmpty()) << int(a);
}

// The low-stock rule as tiles and statuses show it, and the filters.
TEST_F(ItemsScreenTest, LowStockRuleSearchAndChip) {
    // An item is low when its level is above 0 and its stock is at or below that level. The three
    // cases stand on the limit, just above it, and at zero with alerts off.
    struct Case {
        const char* name;
        double stock, threshold;
        bool low;
    } cases[] = {{"Five at five", 5, 5, true}, {"Six at five", 6, 5, false}, {"Off at zero", 0, 0, false}};
    for (const Case& c : cases) item(QString::fromUtf8(c.name), c.stock, c.threshold);
    item(QStringLiteral("Paracetamol 500"), 1, 0, 10, QStringLiteral("3004"));
    open(1280);
    EXPECT_EQ(screen->tiles()[1]->value(), QStringLiteral("1"));
    for (const Item& i : state().items()) {
        // Paracetamol is not among the cases, so it keeps this default: one piece left with a
        // level of 0 is not low.
        bool expected = false;
        for (const Case& c : cases)
            if (i.name == QString::fromUtf8(c.name)) expected = c.low;
        EXPECT_EQ(screen->shownModel()->index(row(i.id), 0).data(M::LowRole).toBool(), expected)
            << i.name.toStdString();
    }

    screen->setQuery(QStringLiteral("  30 "));  // the HSN matches, the name does not
    EXPECT_EQ(screen->query(), QStringLiteral("30"));
    EXPECT_EQ(shownNames(), QStringList{QStringLiteral("Paracetamol 500")});
    // Upper case finds the mixed-case names, and both are listed while the low-stock chip is still
    // off.
    screen->setQuery(QStringLiteral("FIVE"));
    EXPECT_EQ(shownNames(), (QStringList{QStringLiteral("Five at five"), QStringLiteral("Six at five")}));
    // The chip narrows the search result and does not replace it: of the two names matching
    // "FIVE", one is low.
    click(screen->lowChip());
    EXPECT_TRUE(screen->lowOnly());
    EXPECT_EQ(shownNames(), QStringList{QStringLiteral("Five at five")});
    screen->setQuery(QStringLiteral("para"));
    // The search would find Paracetamol by name, but the chip is still on and that item is not
    // low.
    EXPECT_TRUE(shownNames().isEmpty());
    ASSERT_NE(screen->noMatch(), nullptr);
    EXPECT_TRUE(screen->noMatch()->isVisible());
    EXPECT_EQ(screen->noMatch()->title(), QStringLiteral("Koi item match nahi hua"));
    EXPECT_EQ(screen->noMatch()->message(), QStringLiteral("Doosra naam, barcode ya HSN try kariye."));
    EXPECT_FALSE(screen->tableCard()->isVisible());

    // Stepping the low item up takes it off the low-only list and the caption turns.
    screen->setQuery(QString());
    // Clearing the text leaves the chip on, so the first shown item is the low one.
    const Item five = screen->shownItems().first();
    screen->step(five, 1);
    // 5 + 1 = 6 is above the level of 5, so the list empties once the view has caught up.
    EXPECT_TRUE(waitFor([&] { return screen->shownItems().isEmpty(); }));
    EXPECT_EQ(screen->lowCaption(), QStringLiteral("Optimal level"));
    EXPECT_EQ(screen->lowChip()->text(), QStringLiteral("Low Stock (0)"));
}

TEST_F(ItemsScreenTest, StepsFromTheTableAndTheCards) {
    const Item top = item(QStringLiteral("Top"), 999995);
    const Item none = item(QStringLiteral("None"), 0);
    open(420);
    ASSERT_FALSE(screen->showsTable());
    clickAction(top.id, Action::PlusTen);
    // 999995 + 10 would be 1000005, and the step stops at the ceiling of 999999 instead.
    EXPECT_EQ(held(top.id).stock, 999999);
    clickAction(none.id, Action::Minus);  // a card's -1 at 0 leaves 0
    EXPECT_EQ(held(none.id).stock, 0);
    // Quick taps before anything repaints: each counts.
    for (int k = 0; k < 3; ++k) clickAction(none.id, Action::Plus);
    // Taps that all started from the same old stock would end at 1. Reaching 3 means each one
    // built on the result of the last.
    EXPECT_EQ(held(none.id).stock, 3);
    // Read from the database as well, so a change held in memory alone would not pass.
    EXPECT_EQ(env.db().getItem(none.id)->stock, 3);

    screen->resize(1280, 800);
    ASSERT_TRUE(waitFor([&] { return screen->showsTable(); }));
    clickAction(none.id, Action::Minus);
    clickAction(none.id, Action::Plus);
    clickAction(none.id, Action::Plus);
    // Carries on from the 3 reached on the cards: 3 - 1 + 1 + 1 = 4.
    EXPECT_EQ(held(none.id).stock, 4);
    EXPECT_EQ(cells(none.id).at(M::StockColumn), QStringLiteral("4 pc"));

    // A step the file refuses is shown in red; the stock stays.
    execSql(env.dbPath(), QStringLiteral("CREATE TRIGGER no_steps BEFORE UPDATE ON items BEGIN "
                                         "SELECT RAISE(ABORT, 'disk I/O error'); END"));
    // The trigger now aborts every update of the items table, so this step reaches the file and
    // fails there.
    clickAction(none.id, Action::Plus);
    EXPECT_FALSE(screen->noticeText().isEmpty());
    // The notice must put the failure in its own words and not pass on the database's message.
    EXPECT_FALSE(screen->noticeText().contains(QStringLiteral("disk I/O")));
    EXPECT_EQ(held(none.id).stock, 4);
}

TEST_F(ItemsScreenTest, EditShowsTheStoredNumbersAndSavesThemUnchanged) {
    Item tel = item(QStringLiteral("Tel"), 12.5, 2.5, 12.5, QStringLiteral("1507"));
    open(1280);
    clickAction(tel.id, Action::Edit);
    ItemSheet* sheet = openDialog<ItemSheet>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->titleText(), QStringLiteral("Edit Item"));
    EXPECT_EQ(sheet->saveButton()->text(), QStringLiteral("Update Item"));
    // The fields hold the exact stored numbers. A rounded rate, such as 13 for 12.5, would be
    // written back by a save that changed nothing.
    EXPECT_EQ(sheet->rateEdit()->text(), QStringLiteral("12.5"));
    EXPECT_EQ(sheet->purchaseEdit()->text(), QStringLiteral("6.25"));
    EXPECT_EQ(sheet->stockEdit()->text(), QStringLiteral("12.5"));
    EXPECT_EQ(sheet->alertEdit()->text(), QStringLiteral("2.5"));
    EXPECT_EQ(sheet->hsnEdit()->text(), QStringLiteral("1507"));
    click(sheet->saveButton());
    EXPECT_TRUE(waitFor([&] { return openDialog<ItemSheet>() == nullptr; }));
    // Compares the item with the copy saved at the start, so a field altered in the round trip
    // through the sheet shows up here.
    EXPECT_EQ(held(tel.id), tel);

    clickAction(tel.id, Action::Edit);
    sheet = openDialog<ItemSheet>();
    ASSERT_NE(sheet, nullptr);
    // Quotes, a comma, Devanagari and an emoji must survive both the sheet and the database.
    type(sheet->nameEdit(), QStringLiteral("Tel \"Fortune\", 1L — तेल 🛢"));
    type(sheet->rateEdit(), QStringLiteral("150"));
    click(sheet->saveButton());
    EXPECT_TRUE(waitFor([&] { return openDialog<ItemSheet>() == nullptr; }));
    EXPECT_EQ(held(tel.id).name, QStringLiteral("Tel \"Fortune\", 1L — तेल 🛢"));
    EXPECT_EQ(held(tel.id).rate, 150);
    EXPECT_EQ(env.db().getItem(tel.id)->name, QStringLiteral("Tel \"Fortune\", 1L — तेल 🛢"));
}

// Numbers a shop cannot mean, and a file that refuses the write: the sheet
// says why in red and keeps what was typed; nothing is stored.
TEST_F(ItemsScreenTest, RefusedAndFailedSavesKeepTheSheetAsTyped) {
    open(1280);
    struct Case {
        // A pointer to the getter, so each case can name the field it types into. It is called
        // below as (sheet->*c.field)().
        QLineEdit* (ItemSheet::*field)() const;
        const char* text;
    } cases[] = {
        {&ItemSheet::stockEdit, "-4"},
        {&ItemSheet::rateEdit, "-10"},
        {&ItemSheet::purchaseEdit, "1e400"},
        {&ItemSheet::rateEdit, "12345678901234567890123456789012345678901234567890"},
        {&ItemSheet::stockEdit, "inf"},
    };
    // The cases are refused for different reasons: a stock or rate below zero, 1e400 beyond what a
    // double can hold, and infinity. The fifty-digit rate does fit a double, so refusing it takes
    // an upper limit as well.
    for (const Case& c : cases) {
        ItemSheet* sheet = screen->openAddSheet();
        QApplication::processEvents();
        type(sheet->nameEdit(), QStringLiteral("Sugar"));
        type((sheet->*c.field)(), QString::fromUtf8(c.text));
        click(sheet->saveButton());
        EXPECT_TRUE(sheet->isVisible()) << c.text;
        EXPECT_FALSE(sheet->errorText().isEmpty()) << c.text;
        // The refused text must still be there, neither cleared nor reformatted, so the user can
        // correct it.
        EXPECT_EQ((sheet->*c.field)()->text(), QString::fromUtf8(c.text));
        EXPECT_TRUE(state().items().isEmpty()) << c.text;
        // Closes the refused sheet, so the next case starts with a new one and none of the text
        // typed here.
        sheet->reject();
    }

    // From here inserts into the items table abort. The values typed next are acceptable to the
    // sheet, so the failure comes from the write and not from the input checks.
    execSql(env.dbPath(), QStringLiteral("CREATE TRIGGER no_items BEFORE INSERT ON items BEGIN "
                                         "SELECT RAISE(ABORT, 'database or disk is full'); END"));
    ItemSheet* sheet = screen->openAddSheet();
    QApplication::processEvents();
    type(sheet->nameEdit(), QStringLiteral("Sugar"));
    type(sheet->rateEdit(), QStringLiteral("45"));
    click(sheet->saveButton());
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_FALSE(sheet->errorText().isEmpty());
    EXPECT_FALSE(sheet->errorText().contains(QStringLiteral("database or disk")));
    EXPECT_EQ(sheet->nameEdit()->text(), QStringLiteral("Sugar"));
    EXPECT_EQ(sheet->rateEdit()->text(), QStringLiteral("45"));
    // A failed insert must not leave the item in the state's list either, or the screen would show
    // something the file does not have.
    EXPECT_TRUE(state().items().isEmpty());
}

TEST_F(ItemsScreenTest, DeleteAsksFirstAndAFailureKeepsTheDialog) {
    const Item atta = item(QStringLiteral("Atta"), 3);
    const Item dal = item(QStringLiteral("Dal"), 3);
    // Opened narrow because Delete is offered on the cards and not in the table.
    open(420);
    clickAction(atta.id, Action::Delete);
    ItemDeleteDialog* dialog = openDialog<ItemDeleteDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleText(), QStringLiteral("Delete \"Atta\"?"));
    EXPECT_NE(label(dialog, QStringLiteral("Kya aap sach mein is item ko delete karna chahte hain?")), nullptr);
    click(dialog->cancelButton());
    EXPECT_TRUE(waitFor([&] { return openDialog<ItemDeleteDialog>() == nullptr; }));
    // Cancelling must leave both items in place.
    EXPECT_EQ(state().items().size(), 2);

    clickAction(atta.id, Action::Delete);
    // Looked up again because the cancelled dialog is closed and its pointer must not be used any
    // more.
    dialog = openDialog<ItemDeleteDialog>();
    ASSERT_NE(dialog, nullptr);
    click(dialog->deleteButton());
    EXPECT_TRUE(waitFor([&] { return openDialog<ItemDeleteDialog>() == nullptr; }));
    EXPECT_EQ(shownNames(), QStringList{QStringLiteral("Dal")});

    // Deletes now abort in the file, while the steps leading up to the confirmation still work as
    // before.
    execSql(env.dbPath(), QStringLiteral("CREATE TRIGGER keep_items BEFORE DELETE ON items BEGIN "
                                         "SELECT RAISE(ABORT, 'disk I/O error'); END"));
    clickAction(dal.id, Action::Delete);
    dialog = openDialog<ItemDeleteDialog>();
    ASSERT_NE(dialog, nullptr);
    click(dialog->deleteButton());
    // A dialog that closed here would suggest the item was gone. It stays open with an error, and
    // Dal remains in the list.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->errorText().isEmpty());
    EXPECT_EQ(shownNames(), QStringList{QStringLiteral("Dal")});
}

}  // namespace
}  // namespace tijorix::testing
