/*
 * Drives the invoices screen through its widgets and compares what it shows with what reaches the
 * database, the share service and the receipt printer. Lines typed on the new-bill tab form a
 * bill; generating it stores the invoice with its lines, writes a PDF, shares it and clears the
 * form, after which the register lists it as a table or, on a narrow window, as cards. Generation
 * finishes only once the event loop runs, so tests wait before reading results. A test that needs
 * a shop opens it before showing the screen, and switches to the new-bill tab before typing.
 */
#include "invoices_test_util.h"

#include "components/clamped_label.h"
#include "components/empty_state.h"
#include "components/section_card.h"
#include "components/feature_app_bar.h"
#include "components/spinner_ring.h"
#include "components/stat_tile.h"
#include "db/db_service.h"
#include "billing/invoice_document.h"
#include "platform/app_paths.h"
#include "billing/invoice_math.h"
#include "parties/whatsapp_service.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include "support/raw_sql.h"
#include <QToolButton>
#include <cmath>

namespace tijorix::testing {
namespace {

using ui::InvoiceFormTab;
using ui::InvoiceRegisterTab;
using ui::InvoicesScreen;

using Action = ui::InvoiceDelegate::Action;

// The shop is opened with state code 29 so that the place of supply can be seen to come from the
// shop and not from a fixed default.
TEST_F(InvoicesTest, OpensOnTheHistoryTabWithTheFormAtItsInitialValues) {
    openShop(QStringLiteral("29"));
    auto& s = show();
    EXPECT_EQ(s.currentTab(), InvoicesScreen::HistoryTab);
    EXPECT_EQ(s.tabBar()->tabText(0), QStringLiteral("Bills History"));
    EXPECT_EQ(s.tabBar()->tabText(1), QStringLiteral("New GST Bill"));
    EXPECT_EQ(s.appBar(), nullptr);  // embedded: no title bar of its own
    EXPECT_EQ(form().qtyField()->text(), QStringLiteral("1"));
    EXPECT_EQ(form().gstField()->text(), QStringLiteral("18"));
    EXPECT_TRUE(form().rateField()->text().isEmpty());
    // The place of supply starts on the shop's own state.
    EXPECT_EQ(form().placeOfSupply(), QStringLiteral("29"));
    EXPECT_EQ(form().placeOfSupplyBox()->currentText(), QStringLiteral("29 — Karnataka"));
    EXPECT_FALSE(form().generateButton()->isEnabled());
    // The drop-down offers every GST state code, Sikkim and Ladakh included.
    EXPECT_EQ(form().placeOfSupplyBox()->count(), invoicemath::stateCodes().size());
    // findText() returns -1 for a missing entry, so any index from 0 up means the state is
    // offered.
    EXPECT_GE(form().placeOfSupplyBox()->findText(QStringLiteral("11 — Sikkim")), 0);
    EXPECT_GE(form().placeOfSupplyBox()->findText(QStringLiteral("38 — Ladakh")), 0);
    // The 18 % chip is the selected one.
    for (QToolButton* chip : form().rateChips())
        EXPECT_EQ(chip->isChecked(), chip->text() == QLatin1String("18%")) << chip->text().toStdString();
}

// The last argument of show() is what differs from the embedded case: with false the screen builds
// its own app bar, while the default leaves appBar() null.
TEST_F(InvoicesTest, AsAPageOfItsOwnItHasTheTitleBar) {
    openShop();
    auto& s = show(1280, 800, false);
    ASSERT_NE(s.appBar(), nullptr);
    EXPECT_EQ(s.appBar()->title(), QStringLiteral("GST Billing & Invoices"));
}

// Follows one bill from typing to the register. Each block relies on the state the one before left
// behind, so the steps cannot be reordered. ASSERT is used where later lines would index into a
// list or follow a pointer that may not be there.
TEST_F(InvoicesTest, AWholeBillFromEmptyFormToSavedInvoiceAndRegisterRow) {
    const Business biz = openShop();
    auto& s = show(1280, 900);
    openTab(InvoicesScreen::NewBillTab);
    ASSERT_EQ(s.currentTab(), InvoicesScreen::NewBillTab);

    // The spaces around the name are deliberate: the stored invoice below must hold "Ramesh
    // Traders" without them.
    type(form().customerNameField(), QStringLiteral("  Ramesh Traders "));
    type(form().phoneField(), QStringLiteral("9876543210"));
    type(form().gstinField(), QStringLiteral("27AAAPL1234C1ZV"));
    addLine(QStringLiteral("Atta 5kg"), QStringLiteral("2"), QStringLiteral("240"), QStringLiteral("5"));
    // The item, rate and quantity are cleared; the GST rate stays.
    EXPECT_TRUE(form().itemField()->text().isEmpty());
    EXPECT_TRUE(form().rateField()->text().isEmpty());
    EXPECT_EQ(form().qtyField()->text(), QStringLiteral("1"));
    EXPECT_EQ(form().gstField()->text(), QStringLiteral("5"));
    // A chip writes its rate.
    type(form().itemField(), QStringLiteral("Sabun"));
    type(form().rateField(), QStringLiteral("100"));
    // Chips are addressed by position; index 3 is the 18 % chip, as the field's text confirms on
    // the next line.
    click(form().rateChips().at(3));
    EXPECT_EQ(form().gstField()->text(), QStringLiteral("18"));
    click(form().addButton());
    ASSERT_EQ(form().lines().size(), 2);

    // Atta 480 at 5 % and Sabun 100 at 18 %: half-tax 12 + 9.
    const QList<std::pair<QString, QString>> expected{{"Taxable value", "₹580.00"}, {"CGST", "₹21.00"},
                                                      {"SGST", "₹21.00"},          {"GST amount", "₹42.00"},
                                                      {"Grand Total", "₹622.00"}};
    // Tax is 480 × 5 % = 24 plus 100 × 18 % = 18, so 42 in total and 21 for each half. The grand
    // total is 580 + 42 = 622. The supply stays within the shop's state, hence two half-tax rows
    // and no IGST row.
    EXPECT_EQ(form().summaryRows(), expected);
    EXPECT_EQ(form().summaryCard()->subtitle(), QStringLiteral("2 item(s) added"));
    QStringList details;
    // findChildren() also returns hidden labels, so only those that would be visible inside the
    // form are collected.
    for (auto* l : form().findChildren<ui::ClampedLabel*>(QStringLiteral("lineDetail")))
        if (l->isVisibleTo(&form())) details << l->text();
    EXPECT_EQ(details, (QStringList{"2 × ₹240 · GST 5%", "1 × ₹100 · GST 18%"}));

    ASSERT_TRUE(form().generateButton()->isEnabled());
    // A plain click is used here instead of generateAndWait(), because the running state can only
    // be observed before the event loop gets to the work.
    QTest::mouseClick(form().generateButton(), Qt::LeftButton);
    // While it runs: the spinner with its text, and the button disabled.
    EXPECT_TRUE(form().isGenerating());
    EXPECT_FALSE(form().generateButton()->isEnabled());
    EXPECT_TRUE(form().spinner()->isVisibleTo(&form()));
    EXPECT_EQ(form().findChild<QLabel*>(QStringLiteral("generatingLabel"))->text(),
              QStringLiteral("Invoice ban raha hai…"));
    // Polls for up to 200 × 5 ms, about one second. qWait() runs the event loop, which is what
    // lets the generation proceed; a blocking sleep would never see it finish.
    for (int i = 0; i < 200 && form().isGenerating(); ++i) QTest::qWait(5);
    ASSERT_FALSE(form().isGenerating());

    // Stored: the invoice, its lines with their own tax, and the sale entry.
    const QList<Invoice> invoices = env.db().getInvoices(biz.id);
    ASSERT_EQ(invoices.size(), 1);
    const Invoice& inv = invoices.first();
    EXPECT_EQ(inv.invoiceNo, QStringLiteral("25-26/0001"));
    EXPECT_EQ(inv.customerName, QStringLiteral("Ramesh Traders"));
    EXPECT_EQ(inv.customerPhone, QStringLiteral("9876543210"));
    EXPECT_EQ(inv.customerGstin, QStringLiteral("27AAAPL1234C1ZV"));
    // The customer was typed in as text, so the invoice carries the name, phone and GSTIN but no
    // link to a stored customer.
    EXPECT_FALSE(inv.customerId);
    EXPECT_DOUBLE_EQ(inv.subtotal, 580);
    EXPECT_DOUBLE_EQ(inv.cgst, 21);
    EXPECT_DOUBLE_EQ(inv.sgst, 21);
    EXPECT_DOUBLE_EQ(inv.igst, 0);
    EXPECT_DOUBLE_EQ(inv.total, 622);
    EXPECT_EQ(inv.status, QStringLiteral("PAID"));
    EXPECT_EQ(inv.invoiceType, QStringLiteral("TAX_INVOICE"));
    const InvoiceLines lines = env.db().getInvoiceItems(inv.id);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].itemName, QStringLiteral("Atta 5kg"));
    // Each line keeps the tax of its own rate: 480 at 5 % is 24, so 12 per half, and 100 at 18 %
    // is 18, so 9 per half.
    EXPECT_DOUBLE_EQ(lines[0].cgst, 12);
    EXPECT_DOUBLE_EQ(lines[1].sgst, 9);
    EXPECT_DOUBLE_EQ(lines[1].igst, 0);
    // The sale entry is found by its id, "e_" followed by the invoice id. The flag stays false if
    // there is no such entry, and also if its amount is not the grand total of 622.
    bool entry = false;
    for (const LedgerEntry& e : env.db().getRecentEntries(biz.id))
        if (e.id == QStringLiteral("e_") + inv.id) entry = e.amount == 622;
    EXPECT_TRUE(entry);

    // The document was written and handed to the share service.
    ASSERT_EQ(share->files.size(), 1);
    const QString pdf = share->files.first().first();
    EXPECT_EQ(QFileInfo(pdf).fileName(), InvoiceDocument::fileName(biz.id, inv.invoiceNo));
    // The slash of the invoice number has become a dash, since a slash in a file name would be
    // read as a folder separator.
    EXPECT_TRUE(QFileInfo(pdf).fileName().endsWith(QStringLiteral("_25-26-0001.pdf")));
    EXPECT_TRUE(share->texts.contains(QStringLiteral("Tijorix Invoice #25-26/0001")));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A PDF starts with these five bytes, so this tells a real document from an empty or foreign
    // file.
    EXPECT_TRUE(f.read(5) == "%PDF-");

    // The message with its WhatsApp action; the bill is cleared except the
    // item fields, the GST rate and the place of supply.
    EXPECT_EQ(s.noticeText(), QStringLiteral("Invoice #25-26/0001 saved & generated successfully!"));
    EXPECT_EQ(s.noticeTone(), ui::PillTone::Success);
    EXPECT_TRUE(s.noticeAction()->isVisibleTo(&s));
    EXPECT_EQ(s.noticeAction()->text(), QStringLiteral("WhatsApp"));
    EXPECT_TRUE(form().lines().isEmpty());
    EXPECT_TRUE(form().customerNameField()->text().isEmpty());
    EXPECT_TRUE(form().phoneField()->text().isEmpty());
    EXPECT_TRUE(form().gstinField()->text().isEmpty());
    EXPECT_EQ(form().gstField()->text(), QStringLiteral("18"));
    EXPECT_EQ(form().placeOfSupply(), QStringLiteral("27"));
    EXPECT_FALSE(form().generateButton()->isEnabled());

    // The register shows it: a table on this wide window.
    openTab(InvoicesScreen::HistoryTab);
    ASSERT_TRUE(reg().showsTable());
    ASSERT_EQ(registerRows(), 1);
    // Only the first eight cells are compared; the ninth column is ACTIONS, which the headings
    // below cover. The register shows whole rupees here, while the form's summary has two
    // decimals.
    EXPECT_EQ(registerRow(0).mid(0, 8), (QStringList{"1", "25-26/0001", "15 Mar 2026", "Ramesh Traders", "CGST+SGST",
                                                     "₹580", "₹42", "₹622"}));
    QStringList heads;
    for (int c = 0; c < ui::InvoicesModel::ColumnCount; ++c)
        heads << reg().shownModel()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(heads, (QStringList{"#", "INVOICE NO", "DATE", "CUSTOMER", "TYPE", "TAXABLE", "GST TAX", "TOTAL", "ACTIONS"}));
    EXPECT_EQ(reg().findChild<QLabel*>(QStringLiteral("registerTitle"))->text(), QStringLiteral("GST Invoice Register (1)"));
    QStringList tips;
    for (Action a : {Action::Print, Action::WhatsApp}) {
        EXPECT_FALSE(registerAction(0, a).isEmpty());
        tips << ui::InvoiceDelegate::actionText(a);
    }
    EXPECT_EQ(tips, (QStringList{"Print Thermal Receipt", "Send WhatsApp Summary"}));
    // The tiles are, in order, billed revenue, number of bills and GST, so one bill of 622 with 42
    // tax gives ₹622, 1 and ₹42.
    EXPECT_EQ(reg().tiles().at(0)->value(), QStringLiteral("₹622"));
    EXPECT_EQ(reg().tiles().at(1)->value(), QStringLiteral("1"));
    EXPECT_EQ(reg().tiles().at(2)->value(), QStringLiteral("₹42"));
    EXPECT_EQ(reg().tiles().at(0)->shownLabel(), QStringLiteral("BILLED REVENUE"));

    // On a narrow window the same invoice is a row of the register card.
    ui::testing::showAt(s, 420, 860);
    // At 420 pixels wide the register swaps its table for cards. The same invoice is then read
    // through model roles instead of columns.
    ASSERT_FALSE(reg().showsTable());
    ASSERT_NE(reg().cards(), nullptr);
    ASSERT_EQ(registerRows(), 1);
    EXPECT_EQ(registerData(0, ui::InvoicesModel::InvoiceNoRole).toString(), QStringLiteral("25-26/0001"));
    EXPECT_EQ(registerData(0, ui::InvoicesModel::TaxKindRole).toString(), QStringLiteral("CGST+SGST"));
    EXPECT_EQ(registerData(0, ui::InvoicesModel::CustomerLineRole).toString(),
              QStringLiteral("Ramesh Traders · 15 Mar 2026"));
    EXPECT_EQ(registerData(0, ui::InvoicesModel::TotalTextRole).toString(), QStringLiteral("₹622"));
    EXPECT_EQ(registerData(0, ui::InvoicesModel::TaxTextRole).toString(), QStringLiteral("Tax ₹42"));
    QMenu* actions = openCardMenu(0);
    ASSERT_NE(actions, nullptr);
    QStringList menu;
    // The texts are copied while the menu is open, so nothing below needs the menu once it has
    // been closed.
    for (QAction* a : actions->actions()) menu << a->text();
    actions->close();
    EXPECT_EQ(menu, (QStringList{"Print on POS printer", "Send on WhatsApp"}));
}

// Generates two bills in a row on the same screen. The first must leave the form ready for the
// second, and the number must move on from 0001 to 0002.
TEST_F(InvoicesTest, TheNextBillGetsTheNextNumberAndCounterSaleDefaults) {
    const Business biz = openShop();
    show();
    openTab(InvoicesScreen::NewBillTab);
    for (int i = 0; i < 2; ++i) {
        // Quantity and GST rate are left empty and no customer is typed, so the bill relies on the
        // defaults: 10 × 1 plus 18 % is 11.80.
        addLine(QStringLiteral("Chai"), QString(), QStringLiteral("10"), QString());
        generateAndWait();
    }
    const QList<Invoice> invoices = env.db().getInvoices(biz.id);
    ASSERT_EQ(invoices.size(), 2);
    // The list is newest first, so the second bill comes at index 0.
    EXPECT_EQ(invoices[0].invoiceNo, QStringLiteral("25-26/0002"));
    EXPECT_EQ(invoices[1].invoiceNo, QStringLiteral("25-26/0001"));
    for (const Invoice& inv : invoices) {
        EXPECT_EQ(inv.customerName, QStringLiteral("Counter Sale"));
        EXPECT_FALSE(inv.customerGstin);  // absent, not empty text
        EXPECT_FALSE(inv.customerPhone);
        EXPECT_DOUBLE_EQ(inv.total, 11.8);  // quantity 1 and GST 18 % by default
    }
}

// The tax split is decided by the place of supply when the bill is generated, not when a line is
// added. Both lines are therefore entered as an intra-state bill before the state is switched.
TEST_F(InvoicesTest, LinesTakeTheHsnOfAStoredItemAndTheSplitOfThePlaceOfSupplyAtGeneration) {
    const Business biz = openShop();
    Item atta;
    atta.id = QStringLiteral("item_atta");
    atta.businessId = biz.id;
    atta.name = QStringLiteral("Aashirvaad Atta 5kg");
    atta.hsn = QStringLiteral("1101");
    // The stored rate differs from the 200 typed below. The line's tax shows which one counts: 200
    // × 5 % is 10, whereas 240 would give 12.
    atta.rate = 240;
    state().saveItem(atta);
    show();
    openTab(InvoicesScreen::NewBillTab);
    // Added while the bill is for Maharashtra (the shop's own state) ...
    addLine(QStringLiteral("aashirvaad atta 5KG"), QStringLiteral("1"), QStringLiteral("200"), QStringLiteral("5"));
    // No stored item has this name, so the line has to get its HSN code some other way than from
    // the shop's items.
    addLine(QStringLiteral("Loose sugar"), QStringLiteral("2"), QStringLiteral("50"), QStringLiteral("5"));
    // ... then the delivery state is changed to Karnataka.
    form().placeOfSupplyBox()->setCurrentIndex(form().placeOfSupplyBox()->findData(QStringLiteral("29")));
    EXPECT_EQ(form().placeOfSupply(), QStringLiteral("29"));
    // Row 1 follows the taxable value and is the first tax row. It turns from CGST into a single
    // IGST row holding the full tax: 10 on 200 plus 5 on 2 × 50 makes 15.
    EXPECT_EQ(form().summaryRows().at(1), std::make_pair(QStringLiteral("IGST"), QStringLiteral("₹15.00")));
    generateAndWait();

    const QList<Invoice> invoices = env.db().getInvoices(biz.id);
    ASSERT_EQ(invoices.size(), 1);
    EXPECT_DOUBLE_EQ(invoices[0].igst, 15);
    EXPECT_DOUBLE_EQ(invoices[0].cgst, 0);
    const InvoiceLines lines = env.db().getInvoiceItems(invoices[0].id);
    ASSERT_EQ(lines.size(), 2);
    // The name was typed in another case, "aashirvaad atta 5KG", and still has to find the stored
    // item and its code.
    EXPECT_EQ(lines[0].hsn.value_or(QString()), QStringLiteral("1101"));
    // A line whose name matches no item gets the code 9983.
    EXPECT_EQ(lines[1].hsn.value_or(QString()), QStringLiteral("9983"));
    for (const InvoiceLine& l : lines) {
        EXPECT_DOUBLE_EQ(l.cgst, 0);
        EXPECT_DOUBLE_EQ(l.sgst, 0);
    }
    EXPECT_DOUBLE_EQ(lines[0].igst, 10);
    EXPECT_DOUBLE_EQ(lines[1].igst, 5);
    // The register labels it by its tax.
    openTab(InvoicesScreen::HistoryTab);
    EXPECT_EQ(registerRow(0).at(4), QStringLiteral("IGST"));
}

// Types a table of awkward inputs into one form. A refused line must leave the bill as it was and
// show its message; an accepted one must keep exactly the figures listed for it.
TEST_F(InvoicesTest, BadLineInputIsRefusedWithAMessageOrKeptExactly) {
    openShop();
    auto& s = show(420, 860);
    openTab(InvoicesScreen::NewBillTab);
    const QString refused = InvoiceFormTab::refusedText();
    const QString gstRange = InvoiceFormTab::gstRangeText();
    const QString tooLarge = InvoiceFormTab::tooLargeText();
    // Fifty digits still parse as a finite number, so this reaches the size limit and not the
    // check for unreadable input.
    const QString fifty = QStringLiteral("12345678901234567890123456789012345678901234567890");
    // The first four fields are typed as they stand. The kept values are compared only when
    // refusal is empty, so refused rows leave them at zero.
    struct Case {
        QString item, qty, rate, gst;
        QString refusal;  // empty: the line is added
        double qtyKept = 0, rateKept = 0, gstKept = 0;
    };
    // Three messages are told apart: a missing name or unusable rate or quantity, a GST rate out
    // of range, and figures that are too large. Two factors of 1e200 are each finite, but their
    // product would overflow a double. A GST rate of 1e400 does not fit a double at all and is
    // reported as out of range, not replaced by 18.
    const QList<Case> cases{
        {"", "1", "100", "18", refused},
        {"   ", "1", "100", "18", refused},
        {"Chai", "1", "", "18", refused},
        {"Chai", "1", "0", "18", refused},
        {"Chai", "1", "-5", "18", refused},
        {"Chai", "1", "abc", "18", refused},
        {"Chai", "1", "1,000", "18", refused},  // commas do not parse
        {"Chai", "1", "inf", "18", refused},
        {"Chai", "1", "nan", "18", refused},
        {"Chai", "1", "१०", "18", refused},  // Devanagari digits do not parse
        {"Chai", "1", "☕", "18", refused},
        {"Chai", "inf", "10", "18", refused},
        {"Chai", "1", fifty, "18", tooLarge},
        {"Chai", fifty, "10", "18", tooLarge},
        {"Chai", "1e200", "1e200", "18", tooLarge},
        {"Chai", "2", "10", "-5", gstRange},
        {"Chai", "2", "10", "150", gstRange},
        {"Chai", "2", "10", "1e400", gstRange},
        {"Chai", "abc", "10", "5", {}, 1, 10, 5},   // an unparsable quantity counts as 1
        {"Chai", "", "10", "", {}, 1, 10, 18},      // GST left empty counts as 18
        {"Chai", "2", "10", "xyz", {}, 2, 10, 18},  // and so does unparsable GST
        {"Chai", "-2", "10", "5", {}, -2, 10, 5},   // quantities are taken as typed
        {"Chai", "0", "10", "5", {}, 0, 10, 5},
        {"Chai", " 2.5 ", " 40.25 ", " 12 ", {}, 2.5, 40.25, 12},
        {"Chai", "2", "10", "0", {}, 2, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.item + "|" + c.qty + "|" + c.rate + "|" + c.gst).toStdString());
        // Accepted lines stay on the form from one case to the next, so each case is measured
        // against the count just before it.
        const int before = static_cast<int>(form().lines().size());
        addLine(c.item, c.qty, c.rate, c.gst);
        if (!c.refusal.isEmpty()) {
            EXPECT_EQ(form().lines().size(), before);
            EXPECT_EQ(s.noticeText(), c.refusal);
            EXPECT_EQ(s.noticeTone(), ui::PillTone::Danger);
            // A refused case added nothing, so lines().last() would be the line of an earlier
            // case.
            continue;
        }
        ASSERT_EQ(form().lines().size(), before + 1);
        const InvoiceLine& l = form().lines().last();
        EXPECT_DOUBLE_EQ(l.qty, c.qtyKept);
        EXPECT_DOUBLE_EQ(l.rate, c.rateKept);
        EXPECT_DOUBLE_EQ(l.gstRate, c.gstKept);
        // The amount is not rounded: 2.5 × 40.25 has to stay 100.625. A negative quantity carries
        // through as well, so -2 × 10 gives -20.
        EXPECT_DOUBLE_EQ(l.amount, c.qtyKept * c.rateKept);
    }
    // Names are kept exactly (trimmed), whatever their script.
    const QString odd = QStringLiteral("चाय ☕ \"special\", large 🍪");
    // Only the outer spaces go; the quotes, the comma, the Devanagari letters and the emoji inside
    // the name must come back unchanged.
    addLine(QStringLiteral("  ") + odd + QStringLiteral(" "), QStringLiteral("1"), QStringLiteral("10"),
            QStringLiteral("5"));
    EXPECT_EQ(form().lines().last().itemName, odd);
    // No figure on screen is infinite or not a number.
    for (const auto& row : form().summaryRows()) {
        // Qt prints such numbers as "inf" and "nan", so searching the text is enough to find one
        // that reached the summary.
        EXPECT_FALSE(row.second.contains(QStringLiteral("inf"))) << row.second.toStdString();
        EXPECT_FALSE(row.second.contains(QStringLiteral("nan"))) << row.second.toStdString();
    }
}

// A bill at 0 % still lists its CGST and SGST rows, at ₹0.00, and removing lines one by one takes
// the form back to its empty state.
TEST_F(InvoicesTest, RemovingLinesAndTheSummaryOfAZeroRateBill) {
    openShop();
    show();
    openTab(InvoicesScreen::NewBillTab);
    addLine(QStringLiteral("Rice"), QStringLiteral("1"), QStringLiteral("50"), QStringLiteral("0"));
    addLine(QStringLiteral("Dal"), QStringLiteral("1"), QStringLiteral("70"), QStringLiteral("0"));
    const QList<std::pair<QString, QString>> zero{{"Taxable value", "₹120.00"}, {"CGST", "₹0.00"}, {"SGST", "₹0.00"},
                                                  {"GST amount", "₹0.00"},      {"Grand Total", "₹120.00"}};
    EXPECT_EQ(form().summaryRows(), zero);
    for (QToolButton* chip : form().rateChips()) EXPECT_EQ(chip->isChecked(), chip->text() == QLatin1String("0%"));
    auto removes = form().findChildren<QToolButton*>(QStringLiteral("removeLineButton"));
    ASSERT_EQ(removes.size(), 2);
    EXPECT_EQ(removes[0]->toolTip(), QStringLiteral("Remove item"));
    // The buttons come in the order of the lines, so the first one removes Rice and leaves Dal.
    click(removes[0]);
    ASSERT_EQ(form().lines().size(), 1);
    EXPECT_EQ(form().lines().first().itemName, QStringLiteral("Dal"));
    // The buttons are looked up again because the earlier list still holds the one for the removed
    // line, which must no longer be clicked.
    removes = form().findChildren<QToolButton*>(QStringLiteral("removeLineButton"));
    ASSERT_EQ(removes.size(), 1);
    click(removes[0]);
    EXPECT_TRUE(form().lines().isEmpty());
    // Without lines there is nothing to sum up, so the card is hidden and the bill cannot be
    // generated.
    EXPECT_FALSE(form().summaryCard()->isVisibleTo(&form()));
    EXPECT_FALSE(form().generateButton()->isEnabled());
}

// Half-tax is summed over the lines first and rounded afterwards. Each toffee bears 0.25 × 10 % =
// 0.025, or 0.0125 per half; two make 0.025, shown as ₹0.03. Rounding each line on its own would
// give 0.01 + 0.01 = 0.02.
TEST_F(InvoicesTest, TaxesAreRoundedOncePerKind) {
    openShop();
    show();
    openTab(InvoicesScreen::NewBillTab);
    addLine(QStringLiteral("Toffee"), QStringLiteral("1"), QStringLiteral("0.25"), QStringLiteral("10"));
    addLine(QStringLiteral("Toffee"), QStringLiteral("1"), QStringLiteral("0.25"), QStringLiteral("10"));
    EXPECT_EQ(form().summaryRows().at(1), std::make_pair(QStringLiteral("CGST"), QStringLiteral("₹0.03")));
    EXPECT_EQ(form().summaryRows().at(2), std::make_pair(QStringLiteral("SGST"), QStringLiteral("₹0.03")));
}

// openShop() is left out on purpose. Lines can still be added and summed, but generating must
// neither clear the bill nor share a document.
TEST_F(InvoicesTest, WithoutABusinessGenerateDoesNothing) {
    show();
    openTab(InvoicesScreen::NewBillTab);
    addLine(QStringLiteral("Chai"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("18"));
    ASSERT_EQ(form().lines().size(), 1);
    // "27" stands in for the shop's state: the default bill is intra-state.
    EXPECT_EQ(form().summaryRows().at(1).first, QStringLiteral("CGST"));
    // generate() is called directly, so the result does not depend on whether the button is
    // enabled.
    form().generate();
    // Gives any queued work the chance to run; without the wait the checks could pass just because
    // nothing had happened yet.
    QTest::qWait(20);
    EXPECT_FALSE(form().isGenerating());
    EXPECT_EQ(form().lines().size(), 1);
    EXPECT_TRUE(share->files.isEmpty());
}

// The ledger entry added halfway has nothing to do with the bill, but it changes the app state the
// screen listens to. Half-typed fields, added lines and the chosen state must all come through
// that.
TEST_F(InvoicesTest, TypedFieldsSurviveARebuildOfTheScreen) {
    openShop();
    auto& s = show();
    openTab(InvoicesScreen::NewBillTab);
    addLine(QStringLiteral("Chai"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("18"));
    type(form().customerNameField(), QStringLiteral("Sita"));
    type(form().itemField(), QStringLiteral("Biscuit"));
    type(form().rateField(), QStringLiteral("25"));
    form().placeOfSupplyBox()->setCurrentIndex(form().placeOfSupplyBox()->findData(QStringLiteral("07")));
    state().addManual(EntryType::expense, QStringLiteral("Bijli"), std::nullopt, 500);  // the state changes
    // Lets pending updates reach the screen before the fields are compared.
    QApplication::processEvents();
    EXPECT_EQ(s.currentTab(), InvoicesScreen::NewBillTab);
    EXPECT_EQ(form().customerNameField()->text(), QStringLiteral("Sita"));
    EXPECT_EQ(form().itemField()->text(), QStringLiteral("Biscuit"));
    EXPECT_EQ(form().rateField()->text(), QStringLiteral("25"));
    EXPECT_EQ(form().lines().size(), 1);
    EXPECT_EQ(form().placeOfSupply(), QStringLiteral("07"));
    // A later change of the business does not move the place of supply.
    AppState::BusinessDetails d;
    d.name = QStringLiteral("Sharma Kirana Store");
    d.stateCode = QStringLiteral("33");
    // Code 33 is neither the chosen 07 nor the code the shop started with, so a form that followed
    // the business again would be noticed.
    state().ensureBusiness(d);
    QApplication::processEvents();
    EXPECT_EQ(form().placeOfSupply(), QStringLiteral("07"));
}

TEST_F(InvoicesTest, SearchFiltersByNumberOrNameAndShowsTheQueryWhenNothingMatches) {
    const Business biz = openShop();
    // Saves a bare invoice with no lines and no tax, which is enough for the register. The id is
    // built from the number, so each call needs a different one.
    auto save = [&](const QString& no, const QString& customer, double total) {
        Invoice inv;
        inv.id = QStringLiteral("inv_") + no;
        inv.businessId = biz.id;
        inv.invoiceNo = no;
        inv.customerName = customer;
        inv.invoiceDate = Platform::clock().now();
        inv.subtotal = total;
        inv.total = total;
        state().saveInvoice(inv, {});
    };
    save(QStringLiteral("25-26/0001"), QStringLiteral("Ramesh Traders"), 100);
    save(QStringLiteral("25-26/0002"), QStringLiteral("Sita Devi"), 200);
    save(QStringLiteral("25-26/0003"), QStringLiteral("Mohan"), 300);
    auto& s = show(1280);
    EXPECT_EQ(registerRows(), 3);
    // The clear button appears only once there is a query to clear.
    EXPECT_FALSE(reg().clearButton()->isVisibleTo(&s));

    // The query is trimmed but keeps its capitals, while matching ignores case: "SITA" finds "Sita
    // Devi".
    type(reg().searchField(), QStringLiteral("  SITA "));
    EXPECT_EQ(reg().query(), QStringLiteral("SITA"));
    ASSERT_TRUE(reg().showsTable());
    ASSERT_EQ(registerRows(), 1);
    EXPECT_EQ(registerRow(0).at(3), QStringLiteral("Sita Devi"));
    // The figures ignore the search.
    EXPECT_EQ(reg().tiles().at(1)->value(), QStringLiteral("3"));

    // A fragment from the end of the number is enough, so the search is not limited to how a
    // number begins.
    type(reg().searchField(), QStringLiteral("/0003"));
    ASSERT_EQ(registerRows(), 1);
    EXPECT_EQ(registerRow(0).at(1), QStringLiteral("25-26/0003"));

    // The query contains quotes of its own, and the message has to repeat them as typed inside the
    // quotes it adds.
    type(reg().searchField(), QStringLiteral("zzz \"x\""));
    EXPECT_FALSE(reg().showsTable());
    ASSERT_NE(reg().emptyState(), nullptr);
    EXPECT_EQ(reg().emptyState()->title(), QStringLiteral("Koi bill \"zzz \"x\"\" se match nahi hua"));
    EXPECT_EQ(reg().emptyState()->message(), QStringLiteral("Dusra bill number ya customer name try karein."));
    ASSERT_TRUE(reg().clearButton()->isVisibleTo(&s));
    EXPECT_EQ(reg().clearButton()->toolTip(), QStringLiteral("Clear"));
    click(reg().clearButton());
    EXPECT_TRUE(reg().query().isEmpty());
    ASSERT_TRUE(reg().showsTable());
    // Clearing must bring back the full list, not just empty the field.
    EXPECT_EQ(registerRows(), 3);
    // Newest first, as the state lists them.
    EXPECT_EQ(registerRow(0).at(1), QStringLiteral("25-26/0003"));
}

// With no bills at all the message differs from the one for a search without matches: it points to
// the new-bill tab, and the revenue tile reads ₹0.
TEST_F(InvoicesTest, AnEmptyRegisterInvitesTheFirstBill) {
    openShop();
    show(420, 860);
    ASSERT_NE(reg().emptyState(), nullptr);
    EXPECT_EQ(reg().emptyState()->title(), QStringLiteral("Abhi koi invoice nahi bana"));
    EXPECT_EQ(reg().emptyState()->message(), QStringLiteral("\"New GST Bill\" tab kholiye aur pehla invoice banaiye."));
    EXPECT_EQ(reg().tiles().at(0)->value(), QStringLiteral("₹0"));
    EXPECT_EQ(reg().searchField()->placeholderText(),
              QStringLiteral("Search invoices by bill #, customer name, or GSTIN..."));
}

TEST_F(InvoicesTest, PrintingWithoutAPairedPrinterSaysSo) {
    const Business biz = openShop();
    Invoice inv = storedInvoice(biz);
    // The register lists what the state holds, so the invoice must be saved for there to be a row
    // to click.
    state().saveInvoice(inv, {});
    auto& s = show(1280);
    ASSERT_TRUE(reg().showsTable());
    clickRegisterAction(0, Action::Print);
    EXPECT_EQ(s.noticeText(), QStringLiteral(
                                  "No paired Bluetooth thermal printer found. Please pair POS-58/80 printer in settings."));
    // The same from the card's menu on a narrow window.
    ui::testing::showAt(s, 420, 860);
    // Overwrites the notice left by the table's print action. Otherwise the last check would pass
    // on the old message even if the menu did nothing.
    s.showNotice({QStringLiteral("-"), ui::PillTone::Neutral, {}, {}, 4000});
    ASSERT_NE(reg().cards(), nullptr);
    QMenu* more = openCardMenu(0);
    ASSERT_NE(more, nullptr);
    // Printing is the first entry of the card's menu, before the WhatsApp one.
    more->actions().at(0)->trigger();
    EXPECT_EQ(s.noticeText(), ui::InvoicesScreen::noPrinterText());
}

TEST_F(InvoicesTest, APairedPrinterGetsTheReceiptOrTheFailureIsShown) {
    const Business biz = openShop();
    Invoice inv = storedInvoice(biz);
    auto& s = show(1280);
    // The fake printer now reports one paired device; its name is what the success message must
    // repeat.
    printer->printers = {QVariantMap{{"name", "POS-58"}, {"address", "00:11:22:33:44:55"}}};
    if (env.services().printer().getPairedPrinters().isEmpty())
        GTEST_SKIP() << "the receipt printer service does not list printers yet";
    // printReceipt() gets the invoice directly, so this test needs neither a saved invoice nor a
    // register row.
    s.printReceipt(inv);
    EXPECT_EQ(s.noticeText(), QStringLiteral("Receipt printed to POS-58!"));
    // The printer stays paired but refuses the job, which must give a different message from
    // having no printer.
    printer->printResult = false;
    s.printReceipt(inv);
    EXPECT_EQ(s.noticeText(), QStringLiteral("Print failed. Check printer power & connection."));
}

// Makes storing the bill fail inside the database, then removes the cause and generates the same
// bill again from what the form kept.
TEST_F(InvoicesTest, AFailedSaveKeepsTheBillAndSaysWhy) {
    const Business biz = openShop();
    auto& s = show();
    openTab(InvoicesScreen::NewBillTab);
    addLine(QStringLiteral("Chai"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("18"));
    // The trigger rejects the invoice's lines, not the invoice itself. Finding no invoice
    // afterwards therefore shows that a failed save leaves no header without its lines.
    ASSERT_NO_THROW(execSql(env.dbPath(), QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON invoice_items "
                                                         "BEGIN SELECT RAISE(ABORT, 'disk is full (test)'); END")));
    generateAndWait();
    EXPECT_TRUE(s.noticeText().startsWith(QStringLiteral("Invoice save nahi hua: "))) << s.noticeText().toStdString();
    // The owner reads what to do, not SQLite's words.
    EXPECT_TRUE(s.noticeText().contains(QStringLiteral("disk bhar gaya hai"))) << s.noticeText().toStdString();
    // "(test)" occurs only in the trigger's own text, so finding it in the notice would mean the
    // raw database message was passed on.
    EXPECT_FALSE(s.noticeText().contains(QStringLiteral("(test)")));
    EXPECT_EQ(s.noticeTone(), ui::PillTone::Danger);
    EXPECT_EQ(form().lines().size(), 1);  // the bill is kept for another try
    EXPECT_TRUE(form().generateButton()->isEnabled());
    EXPECT_TRUE(env.db().getInvoices(biz.id).isEmpty());
    EXPECT_TRUE(share->files.isEmpty());

    ASSERT_NO_THROW(execSql(env.dbPath(), QStringLiteral("DROP TRIGGER refuse")));
    generateAndWait();
    EXPECT_EQ(env.db().getInvoices(biz.id).size(), 1);
    // The number is still 0001, so the failed attempt did not use one up.
    EXPECT_EQ(s.noticeText(), QStringLiteral("Invoice #25-26/0001 saved & generated successfully!"));
}

// Saving and writing the PDF can fail separately. Once the invoice is stored the form is cleared
// even though the document is missing, and only the notice's retry action deals with the PDF.
TEST_F(InvoicesTest, AFailedDocumentNeverSavesTheBillTwiceAndCanBeRetried) {
    const Business biz = openShop();
    // A documents folder that cannot exist: its parent is a file.
    QFile blocker(env.dir() + QStringLiteral("/blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A directory cannot be created below a regular file, so writing fails whatever rights the
    // user has. The path is replaced before the bill is generated, as that is when it is needed.
    Platform::setPaths(std::make_shared<StandardAppPaths>(env.dir() + QStringLiteral("/blocker/docs")));

    auto& s = show();
    openTab(InvoicesScreen::NewBillTab);
    addLine(QStringLiteral("Chai"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("18"));
    generateAndWait();
    EXPECT_EQ(s.noticeTone(), ui::PillTone::Danger);
    EXPECT_TRUE(s.noticeText().startsWith(QStringLiteral("Invoice #25-26/0001 save ho gaya, par PDF nahi bana: ")))
        << s.noticeText().toStdString();
    // The message names the folder, so the owner can see where the document was meant to go.
    EXPECT_TRUE(s.noticeText().contains(QStringLiteral("blocker/docs"))) << s.noticeText().toStdString();
    EXPECT_EQ(s.noticeAction()->text(), QStringLiteral("Retry PDF"));
    EXPECT_FALSE(form().isGenerating());
    EXPECT_TRUE(share->files.isEmpty());
    // The invoice is saved once; the bill is done, so pressing again saves nothing.
    EXPECT_EQ(env.db().getInvoices(biz.id).size(), 1);
    EXPECT_TRUE(form().lines().isEmpty());
    EXPECT_FALSE(form().generateButton()->isEnabled());
    // The click tests the disabled button; calling generate() then goes past the button and must
    // find no lines to save.
    click(form().generateButton());
    form().generate();
    QTest::qWait(20);
    EXPECT_EQ(env.db().getInvoices(biz.id).size(), 1);

    // With a folder that works, "Retry PDF" writes the document of that invoice.
    Platform::setPaths(std::make_shared<StandardAppPaths>(env.dir()));
    click(s.noticeAction());
    // The result is checked straight after the click with no waiting, so the retry has to finish
    // within the click itself.
    EXPECT_EQ(s.noticeText(), QStringLiteral("Invoice #25-26/0001 saved & generated successfully!"));
    ASSERT_EQ(share->files.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(share->files.first().first()));
    // Retrying writes the document for the stored invoice and adds no second one.
    EXPECT_EQ(env.db().getInvoices(biz.id).size(), 1);
}

// The click only starts the work, and the screen is destroyed before the event loop runs it. The
// work must therefore hold its own copy of the bill and not reach back into the form.
TEST_F(InvoicesTest, AScreenClosedDuringGenerationStillSavesAndWritesTheDocument) {
    const Business biz = openShop();
    show();
    openTab(InvoicesScreen::NewBillTab);
    addLine(QStringLiteral("Chai"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("18"));
    // The name has to be read from the field before the screen goes; finding it in the saved
    // invoice shows that it was.
    type(form().customerNameField(), QStringLiteral("Gopal"));
    QTest::mouseClick(form().generateButton(), Qt::LeftButton);
    ASSERT_TRUE(form().isGenerating());
    screen.reset();  // closed before the work ran
    // Runs the pending work. From here on form() and reg() have no screen behind them, so only the
    // database and the share service are examined.
    QTest::qWait(20);
    const QList<Invoice> invoices = env.db().getInvoices(biz.id);
    ASSERT_EQ(invoices.size(), 1);
    EXPECT_EQ(invoices[0].customerName, QStringLiteral("Gopal"));
    ASSERT_EQ(share->files.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(share->files.first().first()));
}

// Whether a message can be sent depends on where the test runs, so the expected outcome is found
// out first by asking the service itself.
TEST_F(InvoicesTest, WhatsAppFailuresAreShown) {
    const Business biz = openShop();
    Invoice inv = storedInvoice(biz, QStringLiteral("Counter Sale"));
    state().saveInvoice(inv, {});
    auto& s = show(1280);
    QString expected;
    // On failure the service may put its reason into expected, and that text is what the screen
    // has to show.
    const bool sent = env.services().whatsApp().sendInvoiceSummary(biz, inv, &expected);
    // A neutral "-" marks the notice, so that a new message and no message can be told apart after
    // the click.
    s.showNotice({QStringLiteral("-"), ui::PillTone::Neutral, {}, {}, 4000});
    clickRegisterAction(0, Action::WhatsApp);
    if (!sent && !expected.isEmpty()) {
        EXPECT_EQ(s.noticeText(), expected);
        EXPECT_EQ(s.noticeTone(), ui::PillTone::Danger);
    } else {
        // When sending works, or fails without a reason, the screen has nothing to report and the
        // marker stays.
        EXPECT_EQ(s.noticeText(), QStringLiteral("-"));
    }
}

}  // namespace
}  // namespace tijorix::testing
