/*
 * Tests the JSON backup of a shop, both as text built in memory and as a file written to a folder.
 * Data goes in through the app state or straight into the database, and the export is read back
 * either as raw text, where key order matters, or as parsed JSON. The tests require the export to
 * hold all rows, not just the newest hundred kept in memory. They also cover names in other
 * scripts, a missing business and a folder that cannot be made.
 */
#include "business/backup_export.h"

#include "db/db_service.h"
#include "platform/platform.h"
#include "support/app_state_env.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace tijorix::testing {
namespace {

class BackupExportTest : public AppStateTest {
protected:
    Business openShop(const QString& name = QStringLiteral("Sharma Kirana")) {
        AppState::BusinessDetails d;
        d.name = name;
        d.gstin = QStringLiteral("29ABCDE1234F1Z5");
        return state().ensureBusiness(d);
    }
    // Saves an invoice of one unit at 100 per line name, so two names give a subtotal and total of
    // 200. The lines' GST rate of 5 is not added to the total. App state lists stay as they were
    // until refresh() is called.
    void saveInvoice(const QString& id, const QStringList& lineNames) {
        Invoice inv;
        inv.id = id;
        inv.businessId = state().businessId();
        inv.invoiceNo = QStringLiteral("25-26/") + id;
        inv.customerName = QStringLiteral("काउंटर ग्राहक");
        inv.invoiceDate = Platform::clock().now();
        inv.subtotal = inv.total = 100.0 * lineNames.size();
        InvoiceLines lines;
        for (const QString& n : lineNames)
            lines << InvoiceLine{.itemName = n, .qty = 1, .rate = 100, .gstRate = 5, .amount = 100};
        env.db().saveInvoice(inv, lines);  // straight to the books: no refresh per invoice
    }
    // Exports the current business at the test clock's time, with two spaces per indent level.
    QByteArray exportText() {
        return BackupExport::build(env.db(), state().business(), Platform::clock().now()).toJson(2);
    }
    // A function that returns a value cannot use ASSERT, so a parse error is recorded as a failure
    // and the caller goes on with an empty object.
    static QJsonObject parse(const QByteArray& text) {
        QJsonParseError err;
        const QJsonDocument doc = QJsonDocument::fromJson(text, &err);
        EXPECT_EQ(err.error, QJsonParseError::NoError) << err.errorString().toStdString();
        return doc.object();
    }
};

TEST_F(BackupExportTest, TopLevelKeysKeepTheirOrderAndTwoSpaceIndent) {
    openShop();
    const QByteArray text = exportText();
    QStringList topKeys;
    // Matches a quote after exactly two spaces at the start of a line, so nested keys, indented by
    // four or more, are passed over. The raw text is searched because QJsonObject sorts its keys
    // and would lose the order under test.
    static const QRegularExpression top(QStringLiteral("^  \"([A-Za-z]+)\": "), QRegularExpression::MultilineOption);
    for (auto it = top.globalMatch(QString::fromUtf8(text)); it.hasNext();) topKeys << it.next().captured(1);
    EXPECT_EQ(topKeys, (QStringList{"business", "customers", "suppliers", "items", "invoices", "exportDate",
                                    "ledgerEntries", "invoiceItems", "sectorRecords"}));
    EXPECT_TRUE(text.startsWith("{\n  \"business\": {\n    \""));
    // The time is the test clock's, written with milliseconds even when they are zero and without
    // a zone.
    EXPECT_EQ(parse(text).value("exportDate").toString(), QStringLiteral("2026-03-15T10:30:00.000"));
}

TEST_F(BackupExportTest, HoldsEveryEntryAndInvoiceWithItsLinesNotOnlyTheNewestHundred) {
    openShop();
    for (int i = 0; i < 105; ++i) state().addManual(EntryType::sale, QStringLiteral("Sale %1").arg(i), {}, 10 + i);
    for (int i = 0; i < 102; ++i) saveInvoice(QStringLiteral("inv%1").arg(i), {QStringLiteral("Atta"), QStringLiteral("Dal")});
    // saveInvoice() bypassed the app state, so its lists must be reloaded before their sizes mean
    // anything.
    state().refresh();
    // Shows that the in-memory lists really are cut at 100; without that, the full counts below
    // would prove nothing.
    ASSERT_EQ(state().recentEntries().size(), 100);  // what is held in memory
    ASSERT_EQ(state().invoices().size(), 100);

    const QJsonObject doc = parse(exportText());
    EXPECT_EQ(doc.value("ledgerEntries").toArray().size(), 105);
    EXPECT_EQ(doc.value("invoices").toArray().size(), 102);
    const QJsonArray lines = doc.value("invoiceItems").toArray();
    // 102 invoices with two lines each make 204.
    ASSERT_EQ(lines.size(), 204);
    // The line total alone could hide an invoice without lines, so the distinct invoice ids are
    // counted too.
    QSet<QString> invoicesWithLines;
    for (const auto& l : lines) invoicesWithLines.insert(l.toObject().value("invoice_id").toString());
    EXPECT_EQ(invoicesWithLines.size(), 102);
    EXPECT_EQ(lines.first().toObject().value("item_name").toString().isEmpty(), false);

    // Invoice headers are the plain rows: no sync bookkeeping columns.
    const QJsonObject firstInvoice = doc.value("invoices").toArray().first().toObject();
    EXPECT_FALSE(firstInvoice.contains("is_synced"));
    EXPECT_FALSE(firstInvoice.contains("updated_at"));
}

TEST_F(BackupExportTest, DevanagariAndEmojiRoundTripThroughTheFile) {
    const Business shop = openShop(QStringLiteral("शर्मा किराना 🛒"));
    // The quotes and the line break in the name must be escaped in JSON and come back unchanged.
    const Customer c = addCustomer(QStringLiteral("रमेश \"भाई\"\nपटेल"), 250.5);
    const Item i = addItem(QStringLiteral("बासमती चावल"), 12.5, 95);
    state().addManual(EntryType::expense, QStringLiteral("बिजली बिल ⚡"), {}, 1200);

    const auto result = BackupExport::writeTo(env.db(), state().business(), Platform::clock().now(), env.dir());
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(QFileInfo(result.filePath).dir().absolutePath(), QDir(env.dir()).absolutePath());
    QFile f(result.filePath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QJsonObject doc = parse(f.readAll());

    // Rebuilding each object from its exported row and comparing it with the one first saved shows
    // that the row carries enough to restore it.
    EXPECT_EQ(Business::fromRow(doc.value("business").toObject().toVariantMap()), shop);
    EXPECT_EQ(Customer::fromRow(doc.value("customers").toArray().first().toObject().toVariantMap()), c);
    EXPECT_EQ(Item::fromRow(doc.value("items").toArray().first().toObject().toVariantMap()), i);
    EXPECT_EQ(doc.value("ledgerEntries").toArray().first().toObject().value("description").toString(),
              QStringLiteral("बिजली बिल ⚡"));
}

// openShop() is not called here, so the state has no business: the export writes null for it and
// an empty customer list.
TEST_F(BackupExportTest, WithoutABusinessTheBusinessIsNullAndTheFileNameIsSafe) {
    const QJsonObject doc = parse(exportText());
    EXPECT_TRUE(doc.value("business").isNull());
    EXPECT_TRUE(doc.value("customers").toArray().isEmpty());

    Business odd;
    odd.id = QStringLiteral("../biz/शर्मा 1");
    // Each unit outside the plain characters becomes one underscore. After the separator, "../"
    // gives three; after "biz", the slash, the five UTF-16 units of the Devanagari word and the
    // space give seven. No slash is left that could lead to another folder.
    EXPECT_EQ(BackupExport::fileName(odd, ts("2026-03-15T10:30:05")),
              QStringLiteral("tijorix_backup____biz_______1_20260315_103005.json"));
}

TEST_F(BackupExportTest, AFolderThatCannotBeCreatedIsReportedNotThrown) {
    // A plain file stands where the target's parent folder would have to be, so "blocked/sub"
    // cannot be created.
    QFile blocker(env.dir() + QStringLiteral("/blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const auto result = BackupExport::writeTo(env.db(), state().business(), Platform::clock().now(),
                                              env.dir() + QStringLiteral("/blocked/sub"));
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.isEmpty());
}

}  // namespace
}  // namespace tijorix::testing
