// Name fields capitalise each word as the owner types (a desktop keyboard
// ignores the phone's capitalisation hint); GSTIN fields show capitals.

#include "billing/invoice_form_tab.h"
#include "billing/invoices_screen.h"
#include "components/dialog_form.h"
#include "parties/customer_add_dialog.h"
#include "screen_test.h"

#include <QLineEdit>

namespace tijorix::testing {
namespace {

// Letters after the first of a word are left as typed, so "mcDonald" keeps its D and "RAVI" is not
// lowered. Runs of spaces keep their length, a digit counts as a word of its own without changing,
// and Devanagari has no capitals to switch to.
TEST(CapitalisedWords, FirstLetterOfEveryWord) {
    struct Case {
        const char* typed;
        const char* shown;
    };
    for (const Case c : {Case{"ramesh kumar", "Ramesh Kumar"}, Case{"  ramesh  kumar ", "  Ramesh  Kumar "},
                         Case{"mcDonald", "McDonald"}, Case{"RAVI", "RAVI"}, Case{"राम प्रसाद", "राम प्रसाद"},
                         Case{"9 to 5 store", "9 To 5 Store"}, Case{"", ""}}) {
        EXPECT_EQ(ui::dialogform::capitalisedWords(QString::fromUtf8(c.typed)), QString::fromUtf8(c.shown)) << c.typed;
    }
}

class CapitalisedFieldsTest : public ui::testing::ScreenTest {};

TEST_F(CapitalisedFieldsTest, CustomerNameFieldsCapitaliseAsTyped) {
    ensureBusiness();
    ui::CustomerAddDialog dialog(state());
    ui::InvoicesScreen invoices(ctx, true);
    QLineEdit* fields[] = {dialog.nameEdit(), invoices.form()->customerNameField()};
    for (QLineEdit* field : fields) {
        ASSERT_NE(field, nullptr);
        // keyClicks sends one character at a time, so the text is rewritten while typing is still
        // going on.
        QTest::keyClicks(field, QStringLiteral("ramesh kumar"));
        EXPECT_EQ(field->text(), QStringLiteral("Ramesh Kumar"));
        // "Ramesh Kumar" has 12 characters. The cursor must be after the last one, or the next
        // letter would land in the wrong place.
        EXPECT_EQ(field->cursorPosition(), 12);
    }
    // Found by object name, so renaming the field in the form breaks this lookup.
    QLineEdit* gstin = invoices.findChild<QLineEdit*>(QStringLiteral("customerGstin"));
    ASSERT_NE(gstin, nullptr);
    QTest::keyClicks(gstin, QStringLiteral("27abcde1234f1z5"));
    EXPECT_EQ(gstin->text(), QStringLiteral("27ABCDE1234F1Z5"));
}

}  // namespace
}  // namespace tijorix::testing
