/*
 * Renders the invoicing screen to PNG files: the register, a bill being entered, the whole form
 * and a success notice. Five bills are first computed with invoicemath and saved through the
 * state, so the register has rows to show. For each theme and size a new screen is then built and
 * taken through its steps in order: grab the register, switch to the new bill tab, fill the form,
 * show the notice. Two themes, two sizes and four grabs make 16 pictures.
 */
#include "grab_dir.h"
#include "billing/invoices_test_util.h"

#include "components/page_body.h"
#include "billing/invoice_math.h"
#include "theme/app_theme.h"
#include "foundation/ids.h"

#include <QDir>
#include <QVBoxLayout>

namespace tijorix::testing {
namespace {

// Pictures of the invoicing screen for a person to look at: the register and
// a bill being built, light and dark, at a desktop and a phone-like size.
class InvoicesGrab : public InvoicesTest {};

TEST_F(InvoicesGrab, RegisterAndFormAtTwoSizes) {
    const QString dir = grab::dir();
    const Business biz = openShop();
    // A bill in short form. Each line holds name, quantity, rate and GST percent; place is the
    // state code that gets compared with the shop's own.
    struct Bill {
        const char* customer;
        const char* place;
        QList<std::tuple<const char*, double, double, double>> lines;
    };
    const QList<Bill> bills{
        {"Ramesh Traders", "27", {{"Aashirvaad Atta 5kg", 2, 240, 5}, {"Tata Salt 1kg", 4, 28, 0}}},
        {"Counter Sale", "27", {{"Parle-G", 10, 10, 18}}},
        {"सीता देवी 🌸", "27", {{"Fortune Oil 1L", 3, 165, 5}}},
        {"Bengaluru Bazaar Pvt Ltd", "29", {{"Surf Excel 1kg", 12, 130, 18}, {"Maggi 12-pack", 6, 168, 12}}},
        {"Mohan Lal", "27", {{"Amul Butter 500g", 2, 275, 12}}},
    };
    for (int i = 0; i < bills.size(); ++i) {
        const Bill& b = bills[i];
        // Decides how GST is split: CGST and SGST within one state, IGST between states. The same
        // flag goes to every line and to the totals, so the two cannot disagree.
        const bool intra = invoicemath::isIntraState(QString::fromLatin1(b.place), biz.stateCode);
        InvoiceLines lines;
        // The names include Devanagari and an emoji, so they are read as UTF-8; fromLatin1 would
        // garble them. The state codes above are plain digits, for which Latin-1 is enough.
        for (const auto& [name, qty, rate, gst] : b.lines)
            lines << invoicemath::makeLine(QString::fromUtf8(name), qty, rate, gst, intra);
        const auto t = invoicemath::computeTotals(lines, intra);
        Invoice inv;
        inv.id = ids::micro(QStringLiteral("inv_"));
        inv.businessId = biz.id;
        // Asked for inside the loop, after the bill before it has been saved, so that the next
        // number can take the saved bills into account.
        inv.invoiceNo = state().nextInvoiceNo();
        inv.customerName = QString::fromUtf8(b.customer);
        inv.invoiceDate = Platform::clock().now();
        inv.subtotal = t.taxable;
        inv.cgst = t.cgst;
        inv.sgst = t.sgst;
        inv.igst = t.igst;
        inv.total = t.total;
        state().saveInvoice(inv, lines);
    }

    const QSize sizes[] = {{1280, 720}, {420, 860}};
    for (bool dark : {false, true}) {
        for (const QSize& size : sizes) {
            const QString tag = QStringLiteral("%1_%2x%3").arg(dark ? "dark" : "light").arg(size.width()).arg(size.height());
            QWidget window;
            auto* host = new QVBoxLayout(&window);
            host->setContentsMargins(0, 0, 0, 0);
            auto* s = new ui::InvoicesScreen(ctx, true);
            host->addWidget(s);
            ui::AppTheme::apply(*qApp, dark);
            ui::AppTheme::applyTo(&window, dark);
            ui::testing::showAt(window, size.width(), size.height());
            window.grab().save(dir + QStringLiteral("/invoices_history_") + tag + QStringLiteral(".png"));

            // The register was grabbed above, before this switch; from here on the pictures show
            // the form.
            s->setCurrentTab(ui::InvoicesScreen::NewBillTab);
            auto& f = *s->form();
            f.customerNameField()->setText(QStringLiteral("Ramesh Traders"));
            f.phoneField()->setText(QStringLiteral("9876543210"));
            // Values are given as text because they go into the input fields as a user would type
            // them. One rate has decimals and one name is in Devanagari, to show both in the list
            // of lines.
            for (const auto& [item, qty, rate, gst] :
                 QList<std::tuple<QString, QString, QString, QString>>{{"Aashirvaad Atta 5kg", "2", "240", "5"},
                                                                       {"चाय पत्ती ☕ 250g", "1", "120.50", "5"},
                                                                       {"Surf Excel 1kg", "3", "130", "18"}}) {
                f.itemField()->setText(item);
                f.qtyField()->setText(qty);
                f.rateField()->setText(rate);
                f.gstField()->setText(gst);
                // Adds what the four fields hold at this moment, so all of them must be set before
                // the call.
                f.addLine();
            }
            // Typed but not added, so the picture shows three finished lines and a fourth item
            // still being entered.
            f.itemField()->setText(QStringLiteral("Maggi"));
            ui::testing::showAt(window, size.width(), size.height());
            window.grab().save(dir + QStringLiteral("/invoices_form_") + tag + QStringLiteral(".png"));
            // The whole form, scrolled or not.
            f.findChild<ui::PageBody*>()->child()->grab().save(dir + QStringLiteral("/invoices_formfull_") + tag +
                                                                QStringLiteral(".png"));
            // The notice is called up directly with an example number. The form is not saved here,
            // and the notice's action does nothing.
            s->showNotice({ui::InvoiceFormTab::successText(QStringLiteral("25-26/0006")), ui::PillTone::Success,
                           QStringLiteral("WhatsApp"), [] {}, 4000});
            ui::testing::showAt(window, size.width(), size.height());
            window.grab().save(dir + QStringLiteral("/invoices_notice_") + tag + QStringLiteral(".png"));
        }
    }
    // The last pass leaves the whole application dark, so it is set back to light for scenes that
    // run later in the same process.
    ui::AppTheme::apply(*qApp, false);
}

}  // namespace
}  // namespace tijorix::testing
