/*
 * Saves pictures of the customers screen in three layouts and two themes, then of the payment and
 * add dialogs and of a search without result. All of them draw on four customers stored at the
 * start, chosen for awkward names and balances. The later pictures are taken in the light theme
 * only.
 */
#include "grab_dir.h"
#include "parties/customer_add_dialog.h"
#include "parties/customer_payment_dialog.h"
#include "parties/customers_screen.h"
#include "screen_test.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace tijorix::ui::testing {
namespace {

// The customers screen with long, negative, blank and Devanagari names, its
// two dialogs and a search without a match, in both themes, wide, narrow and
// embedded.
class CustomersGrab : public ScreenTest {
protected:
    void customer(const QString& name, double balance, const std::optional<QString>& phone = std::nullopt,
                  const std::optional<QString>& gstin = std::nullopt) {
        Customer c;
        // Makes the id from the name, so "Asha" becomes cust_asha. Two names that differ only in
        // case or spaces would get the same id.
        c.id = QStringLiteral("cust_") + name.toLower().remove(QLatin1Char(' '));
        c.businessId = state().businessId();
        c.name = name;
        c.phone = phone;
        c.gstin = gstin;
        c.balance = balance;
        state().saveCustomer(c);
    }
};

TEST_F(CustomersGrab, ListDialogsAndNoMatch) {
    const QString dir = grab::dir();
    ensureBusiness(QStringLiteral("Sharma Kirana"), QStringLiteral("sharma@okaxis"));
    customer(QStringLiteral("Ramesh Kumar Agarwal & Sons Wholesale"), 1250.4, QStringLiteral("+91 98765-43210"),
             QStringLiteral("27ABCDE1234F1Z5"));
    customer(QStringLiteral("Asha"), -500);
    customer(QStringLiteral("Bala"), 0, QStringLiteral("9123456789"));
    customer(QStringLiteral("राम किराना"), 12345678, QStringLiteral("9123456780"));
    for (const bool dark : {false, true}) {
        // The narrow width occurs twice, plain and embedded, which is why the file name needs its
        // _embedded ending: without it the second picture would overwrite the first.
        for (const auto& [w, embedded] : {std::pair{1280, false}, std::pair{420, false}, std::pair{420, true}}) {
            AppTheme::apply(*qApp, dark);  // as the application does
            CustomersScreen screen(ctx, embedded);
            AppTheme::applyTo(&screen, dark);
            show(screen, w, 800);
            QApplication::processEvents();
            EXPECT_TRUE(screen.grab().save(QStringLiteral("%1/customers_%2_%3%4.png")
                                               .arg(dir)
                                               .arg(w)
                                               .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"))
                                               .arg(embedded ? QStringLiteral("_embedded") : QString())));
        }
    }
    // The loop ended with the dark theme on the application. The windows below get no theme of
    // their own, so it is set back to light here.
    AppTheme::apply(*qApp, false);
    // Index 2 needs at least three customers; four are stored above.
    CustomerPaymentDialog pay(state(), state().customers().at(2));
    // The width is fixed, and the height is the one the dialog itself asks for.
    show(pay, 420, pay.sizeHint().height());
    EXPECT_TRUE(pay.grab().save(dir + QStringLiteral("/customers_payment_dialog.png")));
    CustomerAddDialog add(state());
    show(add, 420, add.sizeHint().height());
    EXPECT_TRUE(add.grab().save(dir + QStringLiteral("/customers_add_dialog.png")));
    CustomersScreen screen(ctx, false);
    show(screen, 1280, 800);
    // No stored name, phone number or GSTIN contains "zzz", so the list has nothing to show.
    screen.setQuery(QStringLiteral("zzz"));
    EXPECT_TRUE(screen.grab().save(dir + QStringLiteral("/customers_nomatch.png")));
}

}  // namespace
}  // namespace tijorix::ui::testing
