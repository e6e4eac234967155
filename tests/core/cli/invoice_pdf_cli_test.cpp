/*
 * Saves an invoice and has the command line turn it into a PDF, then checks the printed path and
 * the file behind it. Each test gets its invoice id from the shared helper, which sets the
 * business name before saving. Without a target the document goes into the data folder under a
 * name made with the invoice number; with --out it goes to the path given. Failures while doing
 * the work exit with 1, wrong usage with 2.
 */
#include "cli_fixture.h"

#include <QFile>
#include <QFileInfo>

namespace {

class InvoicePdfCli : public CliTest {
protected:
    // Uses EXPECT rather than ASSERT because GoogleTest's fatal assertions return without a value
    // and so do not compile in a function that returns one. After a failed save the caller carries
    // on with an empty id.
    QString saveInvoice() {
        EXPECT_EQ(cli({"business", "set", "--name", "Ram Kirana Store"}).code, 0);
        const Result r = cli({"invoice", "save", "--customer-name", "Ramesh \"Bhai\", रमेश 🙏", "--line",
                              "Atta 5kg|2|240|5", "--line", "Sabun|1|100|18"});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        return r.json()["id"].toString();
    }
    // Looks at the first five bytes, the signature of a PDF. A missing, empty or shorter file
    // gives false.
    static bool isPdf(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) && f.read(5) == "%PDF-";
    }
};

TEST_F(InvoicePdfCli, WritesTheDocumentIntoTheDataFolder) {
    const QString id = saveInvoice();
    const Result r = cli({"invoice", "pdf", id});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonObject o = r.json().toObject();
    EXPECT_EQ(o.keys(), (QStringList{"invoice_no", "path"}));
    EXPECT_EQ(o["invoice_no"].toString(), QStringLiteral("25-26/0001"));
    const QString path = o["path"].toString();
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
    // The slash in 25-26/0001 would separate folders in a path, so the file name has a dash there.
    // The part before the underscore is left open.
    EXPECT_TRUE(QFileInfo(path).fileName().endsWith(QStringLiteral("_25-26-0001.pdf"))) << path.toStdString();
    EXPECT_TRUE(isPdf(path));
    // Again: the same file, replaced.
    const Result again = cli({"invoice", "pdf", id});
    ASSERT_EQ(again.code, 0);
    EXPECT_EQ(again.json()["path"].toString(), path);
}

TEST_F(InvoicePdfCli, OutNamesTheFile) {
    const QString id = saveInvoice();
    // The test does not create the exports folder, so the command has to. The space in the name
    // must survive as well.
    const QString out = dir.filePath(QStringLiteral("exports/bill one.pdf"));
    const Result r = cli({"invoice", "pdf", id, "--out", out});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.json()["path"].toString(), out);
    EXPECT_TRUE(isPdf(out));
}

TEST_F(InvoicePdfCli, FailuresSayWhat) {
    const QString id = saveInvoice();
    Result r = cli({"invoice", "pdf", "inv_nope"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("no invoice with id inv_nope"))) << r.err.toStdString();
    // Standard output stays empty on failure, so a script cannot take an error for a result.
    EXPECT_TRUE(r.out.isEmpty());

    // A file in the way of the folder: the message names the file.
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    // With a plain file called blocker, no folder of that name can be made, so the write to
    // blocker/x.pdf must fail.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString out = dir.filePath(QStringLiteral("blocker/x.pdf"));
    r = cli({"invoice", "pdf", id, "--out", out});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(out)) << r.err.toStdString();

    EXPECT_EQ(cli({"invoice", "pdf"}).code, 2);
    EXPECT_EQ(cli({"invoice", "pdf", id, "extra"}).code, 2);
    EXPECT_EQ(cli({"invoice", "pdf", id, "--bogus", "1"}).code, 2);
}

}  // namespace
