/*
 * Checks the invoice PDF from its file name down to the text on its pages. The first tests call
 * the static helpers for names, percentages, tax rows and place of supply, which need no file. The
 * InvoiceDocumentTest fixture then builds a shop and a computed bill, writes the PDF into the
 * test's folder and inspects it in two ways: the raw bytes for structure and page count, and the
 * text extracted by pdftotext. Where that tool is missing, a test skips after its byte checks, so
 * only the text checks are lost.
 */
#include "billing/invoice_document.h"

#include "platform/app_paths.h"
#include "platform/platform.h"
#include "billing/invoice_math.h"
#include "support/test_env.h"
#include "foundation/money.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tijorix::testing {
namespace {

// ---- names and labels ------------------------------------------------------------------------

TEST(InvoiceDocumentName, KeepsTheNumberAndTellsShopsApart) {
    struct Case {
        QString business, number, expected;
    };
    // The "biz_" prefix is dropped and slashes in the number become dashes, so "A/B/C" ends as
    // "A-B-C" and cannot be taken for folders.
    const QList<Case> cases{
        {"biz_local_user", "25-26/0007", "invoice_local_user_25-26-0007.pdf"},
        {"biz_usr_1734567890123", "25-26/0001", "invoice_usr_1734567890123_25-26-0001.pdf"},
        {"biz_local_user", "INV-001", "invoice_local_user_INV-001.pdf"},
        {"biz_local_user", "A/B/C", "invoice_local_user_A-B-C.pdf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InvoiceDocument::fileName(c.business, c.number), c.expected) << c.number.toStdString();
    // Two shops with the same invoice number get different files.
    EXPECT_NE(InvoiceDocument::fileName("biz_a", "25-26/0001"), InvoiceDocument::fileName("biz_b", "25-26/0001"));
}

TEST(InvoiceDocumentName, IsSafeWhateverTheIdOrNumberHolds) {
    // Path steps, both kinds of slash, empty parts, a line break, non-Latin text, emoji and
    // overlong values. The lists hold 9 ids and 10 numbers, which makes 90 names.
    const QStringList businesses{"biz_../../etc",    "biz_a/b",  "biz_a\\b", "",   "biz_", "plain",
                                 "biz_राम 🙂 shop", "biz_a:b*?", "biz_" + QString(300, 'x')};
    const QStringList numbers{"../../passwd", "..",        "25-26/0001\\..\\x", "",    "a\nb",
                              "राम/०१",        "🙂/🙂", QString(500, '9'),      "a:b|c", ". ."};
    QSet<QString> names;
    for (const QString& b : businesses) {
        for (const QString& n : numbers) {
            const QString name = InvoiceDocument::fileName(b, n);
            SCOPED_TRACE((b + " | " + n).toStdString());
            EXPECT_TRUE(name.startsWith(QStringLiteral("invoice_")));
            EXPECT_TRUE(name.endsWith(QStringLiteral(".pdf")));
            EXPECT_FALSE(name.contains(QLatin1Char('/')));
            EXPECT_FALSE(name.contains(QLatin1Char('\\')));
            EXPECT_FALSE(name.contains(QStringLiteral("..")));
            // Holds even for the id of 304 characters with the number of 500, so long input has to
            // be shortened.
            EXPECT_LE(name.size(), 140);
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Za-z0-9_.-]+$")).match(name).hasMatch());
            names.insert(name);
        }
    }
    // Different ids and numbers stay apart.
    EXPECT_EQ(names.size(), businesses.size() * numbers.size());
}

TEST(InvoiceDocumentName, CaptionKeepsTheSlash) {
    EXPECT_EQ(InvoiceDocument::shareCaption("25-26/0007"), QStringLiteral("Tijorix Invoice #25-26/0007"));
}

TEST(InvoiceDocumentPercent, WholeOrOneDecimal) {
    struct Case {
        double tax, taxable;
        const char* expected;
    };
    // The label is tax / taxable x 100 with at most one decimal, and a whole result has none.
    // Floating-point noise must not show: 6.000000000000001 gives "6", not "6.0". A taxable amount
    // of zero or less gives "0" instead of a division.
    const QList<Case> cases{
        {9, 100, "9"},
        {20.5, 300, "6.8"},       // 6.8333...
        {6.6667, 100, "6.7"},
        {6.000000000000001, 100, "6"},
        {0.06 * 100, 100, "6"},
        {18 * 1.1 / 1.1, 100, "18"},
        {2.5, 100, "2.5"},
        {5, 0, "0"},
        {5, -10, "0"},
        {0, 100, "0"},
        {14, 100.00000000000001, "14"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InvoiceDocument::percentLabel(c.tax, c.taxable), QString::fromLatin1(c.expected))
            << c.tax << " of " << c.taxable;
}

// The tax rows of the totals: one rate is named as it is; lines of different
// rates are listed rate by rate and add up to the invoice's tax to the paisa.
TEST(InvoiceDocumentTaxRows, OneRateNamedMixedRatesListedByRate) {
    using Row = InvoiceDocument::TaxRow;
    // Each pair is an amount and its GST rate, made into a line with quantity 1. With intra set
    // the tax is split into CGST and SGST, otherwise it is all IGST.
    auto lines = [](std::initializer_list<std::pair<double, double>> amountRate, bool intra) {
        InvoiceLines out;
        for (const auto& [amount, rate] : amountRate) out << invoicemath::makeLine("x", 1, amount, rate, intra);
        return out;
    };
    // The totals come from the same lines, with the same intra flag, so the rows are compared with
    // an invoice that agrees with its lines.
    auto invoiceOf = [](const InvoiceLines& l, bool intra) {
        const auto t = invoicemath::computeTotals(l, intra);
        Invoice inv;
        inv.subtotal = t.taxable;
        inv.cgst = t.cgst;
        inv.sgst = t.sgst;
        inv.igst = t.igst;
        return inv;
    };
    auto rows = [&](const InvoiceLines& l, bool intra) { return InvoiceDocument::taxRows(invoiceOf(l, intra), l); };
    auto text = [](const QList<Row>& rs) {
        QStringList out;
        for (const Row& r : rs) out << r.label + QLatin1Char(' ') + money::fixed(r.amount, 2);
        return out.join(QStringLiteral(" | "));
    };
    struct Case {
        const char* what;
        InvoiceLines lines;
        bool intra;
        const char* expected;
    };
    // 100 + 40 at 5 % is 7.00 of tax, 3.50 for each half. With 100 at 12 % and 50 untaxed, a
    // blended label would read 6 / 150 = 4 %, but the untaxed line is left out and it stays 6 %.
    // Mixed rates are listed from the lowest up, whatever the order of the lines, with the CGST
    // rows before the SGST rows.
    const Case cases[] = {
        {"one rate, intra", lines({{100, 5}, {40, 5}}, true), true, "CGST (2.5%): 3.50 | SGST (2.5%): 3.50"},
        {"one rate, inter", lines({{100, 18}}, false), false, "IGST (18%): 18.00"},
        {"untaxed lines don't blend", lines({{100, 12}, {50, 0}}, true), true, "CGST (6%): 6.00 | SGST (6%): 6.00"},
        {"mixed, intra", lines({{100, 5}, {200, 18}}, true), true,
         "CGST @ 2.5%: 2.50 | CGST @ 9%: 18.00 | SGST @ 2.5%: 2.50 | SGST @ 9%: 18.00"},
        {"mixed, inter", lines({{100, 28}, {100, 12}, {100, 5}}, false), false,
         "IGST @ 5%: 5.00 | IGST @ 12%: 12.00 | IGST @ 28%: 28.00"},
        {"nothing taxed", lines({{100, 0}}, true), true, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(text(rows(c.lines, c.intra)), QString::fromLatin1(c.expected)) << c.what;

    // Rounded rate by rate, the rows could miss the invoice's figure by a
    // paisa: the rows always add up to it.
    const InvoiceLines odd = lines({{0.33, 5}, {0.33, 12}, {0.33, 18}, {10.01, 28}, {3.03, 3}}, true);
    const Invoice inv = invoiceOf(odd, true);
    double cgst = 0;
    for (const Row& r : InvoiceDocument::taxRows(inv, odd))
        if (r.label.startsWith(QStringLiteral("CGST"))) cgst += r.amount;
    // The tolerance is far below a paisa and only absorbs floating-point error in the sum.
    EXPECT_NEAR(cgst, inv.cgst, 1e-9);
}

TEST(InvoiceDocumentPlaceOfSupply, TheShopsStateOrTheBuyersForIgst) {
    Business shop;
    shop.stateCode = QStringLiteral("27");
    Invoice local;
    // CGST and SGST without IGST mean a sale within the state, so the shop's own state is printed.
    local.cgst = local.sgst = 9;
    EXPECT_EQ(InvoiceDocument::placeOfSupplyText(shop, local), QStringLiteral("Place of Supply: Maharashtra (27)"));
    Invoice out;
    out.igst = 18;
    // The first two digits of a GSTIN are the state code, here 29.
    out.customerGstin = QStringLiteral("29ABCDE1234F1Z5");
    EXPECT_EQ(InvoiceDocument::placeOfSupplyText(shop, out), QStringLiteral("Place of Supply: Karnataka (29)"));
    out.customerGstin.reset();  // another state, not named by the bill: nothing is made up
    EXPECT_EQ(InvoiceDocument::placeOfSupplyText(shop, out), QString());
    out.placeOfSupply = QStringLiteral("33");  // the place chosen on the bill and kept
    EXPECT_EQ(InvoiceDocument::placeOfSupplyText(shop, out), QStringLiteral("Place of Supply: Tamil Nadu (33)"));
    shop.stateCode.clear();
    // A local sale takes its place from the shop, so without a state code there is no line at all.
    EXPECT_EQ(InvoiceDocument::placeOfSupplyText(shop, local), QString());
}

// ---- the written document -------------------------------------------------------------------

// The text of a PDF by pdftotext, or none when the tool is not installed.
std::optional<QString> pdfText(const QString& path) {
    // findExecutable returns an empty string when the tool is not on the path. That becomes
    // nullopt, which the tests turn into a skip.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty()) return std::nullopt;
    QProcess p;
    // The final "-" sends the text to standard output, so no second file is written, and UTF-8 is
    // asked for to match the decoding below.
    p.start(tool, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    // A tool that is there but fails or hangs gives an empty text, not nullopt, so the test fails
    // on the missing words instead of being skipped.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

int pageObjects(const QByteArray& pdf) {
    // The lookahead keeps "/Type /Pages", the node of the page tree, from being counted as a page.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    // Latin-1 maps each byte to one character, so the binary parts of the PDF cannot upset the
    // search.
    return static_cast<int>(QString::fromLatin1(pdf).count(page));
}

// Supplies a complete shop, a bill computed from item tuples and a file reader. The tests write
// below env.dir(), and the shop's id is the businessId of the bills, as the file name and the
// database test need.
class InvoiceDocumentTest : public EnvTest {
protected:
    Business shop() {
        Business b;
        b.id = QStringLiteral("biz_local_user");
        b.name = QStringLiteral("Sharma Kirana Store");
        b.gstin = QStringLiteral("27ABCDE1234F1Z5");
        b.address = QStringLiteral("Paud Road, Kothrud, Pune");
        b.phone = QStringLiteral("9822045678");
        b.stateCode = QStringLiteral("27");
        return b;
    }
    // An invoice computed as the form computes it.
    std::pair<Invoice, InvoiceLines> bill(const QList<std::tuple<QString, double, double, double>>& items, bool intra,
                                          const QString& no = QStringLiteral("25-26/0007")) {
        InvoiceLines lines;
        // The tuple is name, quantity, rate and GST %. The tax is worked out line by line and the
        // totals are then taken from those lines, so the header figures and the table agree.
        for (const auto& [name, qty, rate, gst] : items) lines << invoicemath::makeLine(name, qty, rate, gst, intra);
        const auto t = invoicemath::computeTotals(lines, intra);
        Invoice inv;
        inv.id = QStringLiteral("inv_1");
        inv.businessId = QStringLiteral("biz_local_user");
        inv.invoiceNo = no;
        inv.customerName = QStringLiteral("Ramesh Traders");
        inv.customerGstin = QStringLiteral("27AAAPL1234C1ZV");
        inv.customerPhone = QStringLiteral("9876543210");
        inv.invoiceDate = ts(QStringLiteral("2026-03-15T10:30:00"));
        inv.subtotal = t.taxable;
        inv.cgst = t.cgst;
        inv.sgst = t.sgst;
        inv.igst = t.igst;
        inv.total = t.total;
        return {inv, lines};
    }
    QByteArray read(const QString& path) {
        QFile f(path);
        // A failed open is recorded but does not stop the test; the empty result then fails the
        // check for the PDF header as well.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        return f.readAll();
    }
};

TEST_F(InvoiceDocumentTest, AnIntraStateBillOnOnePage) {
    // 1 x 100 at 5 % is 5 of tax and 2 x 100 at 18 % is 36: 300 taxable, 41 of tax, 341 in all.
    // Each half of the tax is 2.50 + 18.00.
    const auto [inv, lines] = bill({{"Atta 5kg", 1, 100, 5}, {"Sabun", 2, 100, 18}}, true);
    const QString path = InvoiceDocument(shop(), inv, lines).writeToDocuments();
    EXPECT_EQ(path, QDir(env.dir()).filePath(QStringLiteral("invoice_local_user_25-26-0007.pdf")));
    const QByteArray pdf = read(path);
    ASSERT_TRUE(pdf.startsWith("%PDF-"));
    // A line break may follow the end marker, so it is trimmed off first.
    EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
    EXPECT_EQ(pageObjects(pdf), 1);

    const auto text = pdfText(path);
    if (!text) GTEST_SKIP() << "pdftotext is not installed";
    // The bill gives no HSN for its lines, so the 9983 on the page is a value filled in for them.
    for (const char* want : {"Sharma Kirana Store", "GSTIN: 27ABCDE1234F1Z5", "Paud Road, Kothrud, Pune",
                             "Phone: 9822045678", "TAX INVOICE", "Invoice No: 25-26/0007", "Date: 15-03-2026",
                             "Bill To:", "Ramesh Traders", "GSTIN: 27AAAPL1234C1ZV", "Phone: 9876543210",
                             "Item Description", "HSN", "GST%", "Atta 5kg", "9983", "1.0", "2.0", "5.0%", "18.0%",
                             "Rs. 100.00", "Rs. 200.00", "Taxable Amount:", "Rs. 300.00",
                             // 100 at 5 % and 200 at 18 %: the tax by rate, never a blended 6.8 %.
                             "CGST @ 2.5%:", "SGST @ 2.5%:", "Rs. 2.50", "CGST @ 9%:", "SGST @ 9%:", "Rs. 18.00",
                             "Grand Total:", "Rs. 341.00", "Place of Supply: Maharashtra (27)",
                             "For Sharma Kirana Store", "Authorised Signatory",
                             "Terms & Conditions: Goods once sold will not be taken back. Computer generated invoice."})
        EXPECT_TRUE(text->contains(QString::fromUtf8(want))) << want;
    EXPECT_FALSE(text->contains(QStringLiteral("IGST")));
    EXPECT_FALSE(text->contains(QStringLiteral("6.8%")));
    // Amounts are written with "Rs." and the rupee sign must not appear.
    EXPECT_FALSE(text->contains(QStringLiteral("₹")));
    // A bill that fits on one page carries no page numbering.
    EXPECT_FALSE(text->contains(QStringLiteral("Page 1 of")));
}

TEST_F(InvoiceDocumentTest, InterStateNoTaxAndPlainHeaders) {
    Business plain;
    plain.id = QStringLiteral("biz_local_user");
    plain.name = QStringLiteral("Chhota Dukaan");
    plain.gstin = std::nullopt;
    // A phone of spaces only counts as no phone, just like a missing one, so no "Phone:" label is
    // left standing alone.
    plain.phone = QStringLiteral("  ");
    auto [inter, interLines] = bill({{"Laptop", 1, 100000, 18}}, false, QStringLiteral("25-26/0008"));
    const QString a = QDir(env.dir()).filePath(QStringLiteral("a.pdf"));
    int pages = 0;
    // writeTo returns the path it was given and reports the number of pages through the optional
    // pointer.
    EXPECT_EQ(InvoiceDocument(shop(), inter, interLines).writeTo(a, &pages), a);
    EXPECT_EQ(pages, 1);

    // The binding is not const because the customer's details are changed below into those of an
    // unnamed counter sale.
    auto [none, noneLines] = bill({{"Rice", 1, 50, 0}}, true, QStringLiteral("25-26/0009"));
    none.customerName = QStringLiteral("Counter Sale");
    none.customerGstin = std::nullopt;
    none.customerPhone = std::nullopt;
    const QString b = QDir(env.dir()).filePath(QStringLiteral("b.pdf"));
    InvoiceDocument(plain, none, noneLines).writeTo(b);

    const auto ta = pdfText(a);
    if (!ta) GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_TRUE(ta->contains(QStringLiteral("IGST (18%):")));
    // Indian grouping: the last three digits, then pairs, so 100000 is 1,00,000 and with its tax
    // of 18000 the total is 1,18,000.
    EXPECT_TRUE(ta->contains(QStringLiteral("Rs. 1,00,000.00")));
    EXPECT_TRUE(ta->contains(QStringLiteral("Rs. 18,000.00")));
    EXPECT_TRUE(ta->contains(QStringLiteral("Rs. 1,18,000.00")));
    EXPECT_FALSE(ta->contains(QStringLiteral("CGST")));
    EXPECT_FALSE(ta->contains(QStringLiteral("SGST")));

    // Needs no check of its own for nullopt: the skip above has already shown that the tool is
    // installed.
    const auto tb = pdfText(b);
    EXPECT_TRUE(tb->contains(QStringLiteral("Taxable Amount:")));
    EXPECT_TRUE(tb->contains(QStringLiteral("Grand Total:")));
    // This one fragment covers "CGST (", "SGST (" and "IGST (", while the "GST%" column heading
    // does not match it.
    EXPECT_FALSE(tb->contains(QStringLiteral("GST (")));
    EXPECT_TRUE(tb->contains(QStringLiteral("Counter Sale")));
    EXPECT_TRUE(tb->contains(QStringLiteral("Chhota Dukaan")));
    // No GSTIN or phone lines for a shop and a customer without them.
    EXPECT_FALSE(tb->contains(QStringLiteral("GSTIN:")));
    EXPECT_FALSE(tb->contains(QStringLiteral("Phone:")));
}

TEST_F(InvoiceDocumentTest, AnExistingFileIsReplaced) {
    const QString path = QDir(env.dir()).filePath(QStringLiteral("invoice.pdf"));
    {
        // The inner scope closes the file, so the old contents are on disk and no handle is open
        // when the invoice is written over it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old contents");
    }
    const auto [inv, lines] = bill({{"Chai", 1, 10, 5}}, true);
    InvoiceDocument(shop(), inv, lines).writeTo(path);
    EXPECT_TRUE(read(path).startsWith("%PDF-"));
}

TEST_F(InvoiceDocumentTest, AManyLineBillCarriesOnOverPagesWithTheHeaderRepeated) {
    QList<std::tuple<QString, double, double, double>> items;
    // Quotes, commas, an ampersand, Devanagari and an emoji, to see that such names neither break
    // the document nor stop the lines after them.
    const QStringList odd{QStringLiteral("Atta \"Premium\", 5kg"), QStringLiteral("चाय पत्ती 250g"),
                          QStringLiteral("Biscuit 🍪 pack"), QStringLiteral("Soap, 'lime' & neem"),
                          QStringLiteral("Dal")};
    // The quantity runs through 1, 2 and 3, the price goes from 10 to 509 and the rate alternates
    // between 5 % and 18 %. The " #n" suffix makes single lines findable in the text.
    for (int i = 0; i < 500; ++i) items << std::make_tuple(odd.at(i % odd.size()) + QStringLiteral(" #%1").arg(i + 1),
                                                           1.0 + i % 3, 10.0 + i, i % 2 ? 18.0 : 5.0);
    // It has no space to break at, so it must be split inside the word. At 0 % it adds 1.00 to the
    // total and no tax.
    items << std::make_tuple(QString(2000, QLatin1Char('W')), 1.0, 1.0, 0.0);  // one very long name
    const auto [inv, lines] = bill(items, true);
    const QString path = QDir(env.dir()).filePath(QStringLiteral("long.pdf"));
    int pages = 0;
    InvoiceDocument(shop(), inv, lines).writeTo(path, &pages);
    EXPECT_GT(pages, 10);
    // The page count reported by the writer is compared with the page objects that are really in
    // the file.
    EXPECT_EQ(pageObjects(read(path)), pages);

    const auto text = pdfText(path);
    if (!text) GTEST_SKIP() << "pdftotext is not installed";
    // Every page of lines repeats the table's header row (a last page may
    // hold only the totals and the signature) and every page ends with the
    // terms.
    const qsizetype heads = text->count(QStringLiteral("Item Description"));
    EXPECT_TRUE(heads == pages || heads == pages - 1) << heads << " of " << pages;
    EXPECT_EQ(text->count(QStringLiteral("Terms & Conditions")), pages);
    EXPECT_TRUE(text->contains(QStringLiteral("Page 1 of %1").arg(pages)));
    EXPECT_TRUE(text->contains(QStringLiteral("Page %1 of %1").arg(pages)));
    // No line is cut off: the first, one in the middle and the last are there.
    for (int n : {1, 250, 499, 500}) EXPECT_TRUE(text->contains(QStringLiteral(" #%1").arg(n))) << n;
    EXPECT_TRUE(text->contains(QStringLiteral("Atta \"Premium\", 5kg #1")));
    EXPECT_TRUE(text->contains(QStringLiteral("Grand Total:")));
    EXPECT_TRUE(text->contains(money::rs(inv.total)));
}

TEST_F(InvoiceDocumentTest, AnUnwritableFolderIsATypedErrorNamingTheFile) {
    // A plain file stands where a folder is needed, so "blocker/docs" cannot be created. Unlike
    // removed write permissions, this also fails for an administrator.
    QFile blocker(QDir(env.dir()).filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const auto [inv, lines] = bill({{"Chai", 1, 10, 5}}, true);
    const QString path = QDir(env.dir()).filePath(QStringLiteral("blocker/docs/invoice.pdf"));
    try {
        InvoiceDocument(shop(), inv, lines).writeTo(path);
        // Reached only when writeTo did not throw; without it a silent failure would pass the
        // test.
        FAIL() << "no error";
    } catch (const DocumentError& e) {
        // The error carries the requested path as a field and also inside its message, so a caller
        // can name the file to the user.
        EXPECT_EQ(e.path(), path);
        EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
    }
    // The same through the documents folder.
    Platform::setPaths(std::make_shared<StandardAppPaths>(QDir(env.dir()).filePath(QStringLiteral("blocker/data"))));
    EXPECT_THROW(InvoiceDocument(shop(), inv, lines).writeToDocuments(), DocumentError);
    // A folder in the way of the file.
    QDir().mkpath(QDir(env.dir()).filePath(QStringLiteral("taken.pdf")));
    EXPECT_THROW(InvoiceDocument(shop(), inv, lines).writeTo(QDir(env.dir()).filePath(QStringLiteral("taken.pdf"))),
                 DocumentError);
}

TEST_F(InvoiceDocumentTest, LinesReadBackFromTheDatabaseUseTheirColumnNames) {
    const auto [inv, lines] = bill({{"Kurkure", 3, 20, 12}}, true);
    // The shop is saved first, so the invoice's businessId refers to a stored business.
    env.db().saveBusiness(shop());
    env.db().saveInvoice(inv, lines);
    const InvoiceLines stored = env.db().getInvoiceItems(inv.id);
    const QString path = QDir(env.dir()).filePath(QStringLiteral("db.pdf"));
    // The document gets the lines read from the database, not the ones just built, so a value lost
    // on the way through storage would be missing from the page.
    InvoiceDocument(shop(), inv, stored).writeTo(path);
    const auto text = pdfText(path);
    if (!text) GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_TRUE(text->contains(QStringLiteral("Kurkure")));
    EXPECT_TRUE(text->contains(QStringLiteral("3.0")));
    EXPECT_TRUE(text->contains(QStringLiteral("12.0%")));
    // 3 x 20 is the taxable 60.00; the 12 % on top of it makes 7.20.
    EXPECT_TRUE(text->contains(QStringLiteral("Rs. 60.00")));
}

}  // namespace
}  // namespace tijorix::testing
