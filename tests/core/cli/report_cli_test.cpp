// The accountant's commands from the command line: statements as JSON over
// the chosen period, files written whole, bad periods refused with the
// command's help, and the data file never written by them.

#include "cli_fixture.h"

#include <QCryptographicHash>
#include <QFile>

namespace {

class ReportCli : public CliTest {
protected:
    // The name begins with = and holds a comma and quotes to test the CSV escaping. Shop and buyer
    // have different state codes, 27 and 29, which makes the invoice inter-state. Its taxable
    // value is 10 × 60 + 10 × 40 = 1000.
    void SetUp() override {
        ASSERT_EQ(cli({"business", "set", "--name", "=Sharma, \"Best\" Kirana", "--gstin", "27AAPFU0939F1ZV"}).code, 0);
        ASSERT_EQ(cli({"invoice", "save", "--customer-name", "Asha", "--gstin", "29AAPFU0939F1ZR", "--place-of-supply", "29", "--line",
                       "Rice|10|60|5", "--line", "Soap|10|40|18"}).code, 0);
        ASSERT_EQ(cli({"entry", "add", "--type", "expense", "--amount", "300", "--category", "Rent"}).code, 0);
        ASSERT_EQ(cli({"entry", "add", "--type", "purchase", "--amount", "1000"}).code, 0);
    }
    QByteArray fileHash() {
        QFile f(dir.filePath("tijorix.db"));
        return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
    }
};

TEST_F(ReportCli, StatementsOverTheirPeriods) {
    const QByteArray before = fileHash();
    const Result pnl = cli({"report", "pnl"});
    ASSERT_EQ(pnl.code, 0) << pnl.err.toStdString();
    const QJsonObject p = pnl.json().toObject();
    // Without a period option the statement starts with the financial year, on 1 April.
    EXPECT_EQ(p["period"].toObject()["from"].toString(), QStringLiteral("2025-04-01"));  // March: last April
    EXPECT_DOUBLE_EQ(p["gross_sales"].toDouble(), 1000);  // taxable value, not 1102 with tax
    EXPECT_DOUBLE_EQ(p["purchases"].toDouble(), 1000);
    EXPECT_DOUBLE_EQ(p["total_expenses"].toDouble(), 300);

    const QJsonObject g = cli({"report", "gstr1", "--period", "2026-03"}).json().toObject();
    EXPECT_EQ(g["invoice_count"].toInt(), 1);
    // 5 % of 600 is 30 and 18 % of 400 is 72. The whole 102 is IGST rather than being split into
    // CGST and SGST.
    EXPECT_DOUBLE_EQ(g["total_igst"].toDouble(), 102);  // Karnataka buyer: inter-state
    EXPECT_EQ(g["b2b"].toArray().size(), 1);
    EXPECT_EQ(g["hsn_summary"].toArray().size(), 1);  // both lines without an HSN code
    // The same books a month earlier: the invoice lies outside the period, and an empty period is
    // a result, not an error.
    EXPECT_EQ(cli({"report", "gstr1", "--period", "2026-02"}).json().toObject()["invoice_count"].toInt(), 0);
    EXPECT_EQ(cli({"report", "gstr3b", "--from", "2026-03-01", "--to", "2026-03-31"}).code, 0);
    EXPECT_EQ(cli({"report", "balance-sheet"}).code, 0);
    // The saved invoice, the expense and the purchase: saving an invoice puts a row in the day
    // book without a separate entry command.
    EXPECT_EQ(cli({"report", "daybook"}).json().toArray().size(), 3);
    const QJsonObject itr = cli({"report", "itr"}).json().toObject();
    EXPECT_DOUBLE_EQ(itr["turnover"].toDouble(), 1000);  // the year's taxable sales so far
    EXPECT_EQ(itr["scheme"].toString(), QStringLiteral("44AD"));
    EXPECT_EQ(itr["rules_year"].toString(), QStringLiteral("2025-26"));
    EXPECT_EQ(fileHash(), before);

    // The text is a part of the expected message, so each refusal must name its own reason and not
    // just fail.
    struct Bad {
        QStringList args;
        const char* says;
    };
    // Month 13 does not exist; 2025-27 is refused because a financial year ends in the year after
    // it starts, as 2025-26 does; a range needs both ends in the right order; and a month and a
    // year cannot be combined. The last row shows that this export asks for a period.
    for (const Bad& b : {Bad{{"report", "pnl", "--period", "2026-13"}, "--period expects"},
                         Bad{{"report", "pnl", "--fy", "2025-27"}, "--fy expects"},
                         Bad{{"report", "pnl", "--from", "2026-03-10"}, "--from and --to go together"},
                         Bad{{"report", "pnl", "--from", "2026-03-10", "--to", "2026-03-01"}, "must not be after"},
                         Bad{{"report", "pnl", "--period", "2026-03", "--fy", "2025-26"}, "give one of"},
                         Bad{{"report", "itr-nonsense"}, "unknown report"},
                         Bad{{"export", "gstr1"}, "--period"}}) {
        const Result r = cli(b.args);
        EXPECT_EQ(r.code, 2) << b.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromLatin1(b.says))) << r.err.toStdString();
    }
}

TEST_F(ReportCli, ExportsAreWrittenWholeOrNotAtAll) {
    const QString out = dir.filePath("g.csv");
    const Result r = cli({"export", "gstr1", "--period", "2026-03", "--out", out});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Rows end in CR LF, so splitting at the line feed leaves the carriage return at the end of
    // the row compared below.
    const QList<QByteArray> rows = f.readAll().split('\n');
    // A spreadsheet would run a cell that begins with = as a formula, so an apostrophe goes in
    // front. The comma makes the field quoted, and quotes inside it are doubled.
    EXPECT_EQ(rows.value(1), QByteArray("Business,\"'=Sharma, \"\"Best\"\" Kirana\"\r"));
    // The last piece is an invoice row and not an empty string, so the file has no line break at
    // its end. Invoice numbers begin with the financial year, and either of the two is accepted.
    EXPECT_TRUE(rows.last().startsWith("26-27/") || rows.last().startsWith("25-26/")) << rows.last().toStdString();
    EXPECT_EQ(r.json().toObject()["bytes"].toInt(), f.size());

    const Result pkg = cli({"export", "ca-package", "--out", dir.filePath("ca.csv")});
    ASSERT_EQ(pkg.code, 0) << pkg.err.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath("ca.csv")));

    // A folder that cannot be written: a clear failure, nothing claimed.
    const Result bad = cli({"export", "ca-package", "--out", "/proc/version"});
    // On Linux /proc/version is provided by the kernel and cannot be replaced or written, so the
    // export must fail.
    EXPECT_EQ(bad.code, 1);
    EXPECT_TRUE(bad.out.isEmpty());
}

}  // namespace
