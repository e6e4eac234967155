/*
 * Saves shop items through the app state, then turns them into bill lines either by picking a name
 * from the completer or by typing a barcode and Enter as a scanner would. The bill is then
 * generated, and the item's stock is read back from the database to see what the sale took off it.
 * The shop must be open before an item is saved.
 */
#include "invoices_test_util.h"

#include <QAbstractItemView>
#include <QCompleter>

namespace tijorix::testing {
namespace {

using ui::InvoicesScreen;

class InvoiceItemLookupTest : public InvoicesTest {
protected:
    // The item takes its businessId from the state, so openShop() has to run first. The counter
    // gives item_1, item_2 and so on, which keeps ids distinct within one test.
    Item stock(const QString& name, double rate, double gst, const QString& hsn, const QString& unit,
               const std::optional<QString>& barcode, double onHand = 10) {
        Item i;
        i.id = QStringLiteral("item_") + QString::number(++made);
        i.businessId = state().businessId();
        i.name = name;
        i.rate = rate;
        i.gstRate = gst;
        i.hsn = hsn;
        i.unit = unit;
        i.barcode = barcode;
        i.stock = onHand;
        state().saveItem(i);
        return i;
    }
    // Dereferences the result of getItem() unchecked, so the id must belong to a saved item.
    double stockOf(const QString& id) { return env.db().getItem(id)->stock; }
    int made = 0;
};

// Picking a shop item fills its rate and GST rate; its HSN code and unit go on
// the line; the fields stay editable.
TEST_F(InvoiceItemLookupTest, TheItemNameCompletesFromTheShopsItems) {
    openShop();
    const Item tel = stock(QStringLiteral("Fortune Tel 1L"), 150, 5, QStringLiteral("1507"), QStringLiteral("ltr"),
                           std::nullopt);
    // A second item, so that a completion count of 1 shows the list was really filtered.
    stock(QStringLiteral("Tata Namak"), 28, 0, QStringLiteral("2501"), QStringLiteral("pkt"), std::nullopt);
    show();
    openTab(InvoicesScreen::NewBillTab);
    QCompleter* completer = form().itemCompleter();
    form().itemField()->setFocus();
    // Lower-case "tel" has to find "Fortune Tel 1L", so matching ignores case and also looks
    // inside the name.
    QTest::keyClicks(form().itemField(), QStringLiteral("tel"));
    EXPECT_EQ(completer->completionPrefix(), QStringLiteral("tel"));
    EXPECT_EQ(completer->completionCount(), 1);
    EXPECT_EQ(completer->currentCompletion(), QStringLiteral("Fortune Tel 1L"));
    // An open popup takes keyboard and mouse input, so it is closed before the form is used
    // further.
    completer->popup()->hide();

    ASSERT_TRUE(form().pickItem(QStringLiteral("Fortune Tel 1L")));
    EXPECT_EQ(form().itemField()->text(), QStringLiteral("Fortune Tel 1L"));
    EXPECT_EQ(form().rateField()->text(), QStringLiteral("150"));
    EXPECT_EQ(form().gstField()->text(), QStringLiteral("5"));
    type(form().rateField(), QStringLiteral("140"));  // still editable
    type(form().qtyField(), QStringLiteral("2"));
    click(form().addButton());
    ASSERT_EQ(form().lines().size(), 1);
    const InvoiceLine line = form().lines().first();
    EXPECT_EQ(line.rate, 140);
    EXPECT_EQ(line.hsn, QStringLiteral("1507"));
    EXPECT_EQ(line.unit, QStringLiteral("ltr"));
    EXPECT_FALSE(form().pickItem(QStringLiteral("No such item")));

    generateAndWait();
    // Opening stock 10 minus the 2 sold gives 8.
    EXPECT_EQ(stockOf(tel.id), 8);
}

// A keyboard-wedge scanner types the code and Enter into the item field:
// that item's line is added at once. Other text with Enter is a typed line.
TEST_F(InvoiceItemLookupTest, AScannedBarcodeAddsThatItemsLine) {
    openShop();
    const Item maggi = stock(QStringLiteral("Maggi 70g"), 14, 18, QStringLiteral("1902"), QStringLiteral("pkt"),
                             QStringLiteral("8901058851298"));
    // A rate of 0 is what counts as having no price further down.
    const Item loose = stock(QStringLiteral("Loose Sugar"), 0, 5, QStringLiteral("1701"), QStringLiteral("kg"),
                             QStringLiteral("2000001"));
    show();
    openTab(InvoicesScreen::NewBillTab);
    form().itemField()->setFocus();
    QTest::keyClicks(form().itemField(), QStringLiteral("8901058851298"));
    QTest::keyClick(form().itemField(), Qt::Key_Return);
    ASSERT_EQ(form().lines().size(), 1);
    EXPECT_EQ(form().lines()[0].itemName, QStringLiteral("Maggi 70g"));
    EXPECT_EQ(form().lines()[0].rate, 14);
    EXPECT_EQ(form().lines()[0].gstRate, 18);
    EXPECT_EQ(form().lines()[0].unit, QStringLiteral("pkt"));
    // The field must be empty, or the next scan would be appended to the old text.
    EXPECT_TRUE(form().itemField()->text().isEmpty());
    // Scanned twice: two lines, both lowering the stock.
    QTest::keyClicks(form().itemField(), QStringLiteral("8901058851298"));
    QTest::keyClick(form().itemField(), Qt::Key_Return);
    ASSERT_EQ(form().lines().size(), 2);

    // An item without a price asks for the rate; nothing is added.
    QTest::keyClicks(form().itemField(), QStringLiteral("2000001"));
    QTest::keyClick(form().itemField(), Qt::Key_Return);
    EXPECT_EQ(form().lines().size(), 2);
    EXPECT_EQ(form().itemField()->text(), QStringLiteral("Loose Sugar"));

    generateAndWait();
    // 10 less one for each of the two scanned lines is 8; the sugar never became a line and keeps
    // its 10.
    EXPECT_EQ(stockOf(maggi.id), 8);
    EXPECT_EQ(stockOf(loose.id), 10);
}

}  // namespace
}  // namespace tijorix::testing
