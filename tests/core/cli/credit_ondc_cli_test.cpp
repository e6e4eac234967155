// The credit score and the ONDC catalogue from the command line: the same
// figures as the books give, the profile's own details in the catalogue,
// the file written whole or not at all, and the data file never written.

#include "cli_fixture.h"

#include <QCryptographicHash>
#include <QFile>

namespace {

class CreditOndcCli : public CliTest {
protected:
    QByteArray fileHash() {
        QFile f(dir.filePath("tijorix.db"));
        return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                           : QByteArray();
    }
};

// Books: sales 12,000 cash + 4,000 on credit to Asha (who then owes 4,000),
// one expense; two customers, two items; 3 entries.
// Points: 150 + (80 + 45) + 160 (4,000 / 16,000 = 0.25) + (50 + 24 + 8) = 517.
TEST_F(CreditOndcCli, CreditScoreFromTheBooks) {
    ASSERT_EQ(cli({"business", "set", "--name", "Sharma Kirana"}).code, 0);
    ASSERT_EQ(cli({"customer", "add", "--name", "Asha"}).code, 0);
    ASSERT_EQ(cli({"customer", "add", "--name", "Bala"}).code, 0);
    const QString asha = firstId("customers");
    ASSERT_EQ(cli({"item", "add", "--name", "Rice", "--rate", "60"}).code, 0);
    ASSERT_EQ(cli({"item", "add", "--name", "Dal", "--rate", "120"}).code, 0);
    ASSERT_EQ(cli({"entry", "add", "--type", "sale", "--amount", "12000"}).code, 0);
    const Result credit = cli({"entry", "add", "--type", "sale", "--amount", "4000", "--customer", asha});
    ASSERT_EQ(credit.code, 0) << credit.err.toStdString();
    ASSERT_EQ(cli({"entry", "add", "--type", "expense", "--amount", "700", "--category", "Rent"}).code, 0);

    const QByteArray before = fileHash();
    const Result r = cli({"credit", "score"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonObject o = r.json().toObject();
    EXPECT_EQ(o["score"].toInt(), 517);
    EXPECT_EQ(o["band"].toString(), QStringLiteral("B (Building Credit)"));
    EXPECT_DOUBLE_EQ(o["eligible_limit"].toDouble(), 35000);
    EXPECT_DOUBLE_EQ(o["monthly_rate_percent"].toDouble(), 2.1);
    const QJsonObject books = o["from_books"].toObject();
    EXPECT_DOUBLE_EQ(books["total_sales"].toDouble(), 16000);
    EXPECT_DOUBLE_EQ(books["receivables"].toDouble(), 4000);
    EXPECT_EQ(books["recent_entries"].toInt(), 3);
    EXPECT_TRUE(o["note"].toString().contains(QStringLiteral("no money moves")));
    EXPECT_EQ(r.out, cli({"credit", "score"}).out);  // stable output
    EXPECT_EQ(fileHash(), before);

    const Result bad = cli({"credit", "limit"});
    EXPECT_EQ(bad.code, 2);
    EXPECT_TRUE(bad.err.contains(QStringLiteral("unknown credit command")));
}

TEST_F(CreditOndcCli, OndcCatalogueCarriesTheProfileAndIsWrittenWhole) {
    ASSERT_EQ(cli({"business", "set", "--name", "Sharma Kirana", "--state", "27"}).code, 0);
    ASSERT_EQ(cli({"item", "add", "--name", "Veg Pulao Mix", "--rate", "1234.5", "--gst", "5"}).code, 0);
    const QString out = dir.filePath("ondc.json");

    // Before the profile names a city: left out, and said so.
    Result r = cli({"export", "ondc", "--out", out});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_FALSE(r.json().toObject()["sent"].toBool(true));
    EXPECT_TRUE(r.json().toObject()["profile_fields_missing"].toArray().contains(QStringLiteral("City")));
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    f.close();
    EXPECT_EQ(r.json().toObject()["bytes"].toInt(), bytes.size());
    EXPECT_FALSE(bytes.contains("Pune"));
    EXPECT_FALSE(bytes.contains("fssai_no"));

    const Result set = cli({"business", "set", "--name", "Sharma Kirana", "--city", "Nashik", "--pin", "422001",
                            "--fssai", "11521999000123"});
    ASSERT_EQ(set.code, 0) << set.err.toStdString();
    r = cli({"export", "ondc", "--out", out});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QJsonObject root = QJsonDocument::fromJson(f.readAll()).object();
    f.close();
    const QJsonObject provider = root["message"]["catalog"]["bpp/providers"].toArray().at(0).toObject();
    const QJsonObject address = provider["locations"].toArray().at(0)["address"].toObject();
    EXPECT_EQ(address["city"].toString(), QStringLiteral("Nashik"));
    EXPECT_EQ(address["area_code"].toString(), QStringLiteral("422001"));
    EXPECT_EQ(address["state"].toString(), QStringLiteral("Maharashtra"));
    EXPECT_EQ(root["context"]["city"].toString(), QStringLiteral("std:0253"));
    const QJsonObject item = provider["items"].toArray().at(0).toObject();
    EXPECT_EQ(item["price"]["value"].toString(), QStringLiteral("1234.50"));  // plain, never "1,234.50"
    EXPECT_EQ(item["tags"].toArray().at(0)["list"].toArray().at(0)["code"].toString(), QStringLiteral("veg"));

    // Bad profile values are refused; the profile stays as it was.
    for (const QStringList& args : {QStringList{"business", "set", "--name", "S", "--pin", "42200"},
                                    QStringList{"business", "set", "--name", "S", "--fssai", "123"}}) {
        const Result refused = cli(args);
        EXPECT_EQ(refused.code, 1) << args.join(' ').toStdString();
    }
    // A later change of another field keeps them.
    ASSERT_EQ(cli({"business", "set", "--name", "Sharma Kirana & Sons"}).code, 0);
    const QJsonObject shown = cli({"business", "show"}).json().toObject();
    EXPECT_EQ(shown["pin_code"].toString(), QStringLiteral("422001"));
    EXPECT_EQ(shown["fssai_no"].toString(), QStringLiteral("11521999000123"));

    // A folder that cannot be written (here: a file stands where the folder
    // should be): a clear failure, nothing printed as written, the previous
    // export untouched.
    QFile blocker(dir.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QByteArray previous = [&] {
        QFile p(out);
        return p.open(QIODevice::ReadOnly) ? p.readAll() : QByteArray();
    }();
    const Result denied = cli({"export", "ondc", "--out", dir.filePath("blocker/ondc.json")});
    EXPECT_EQ(denied.code, 1);
    EXPECT_TRUE(denied.out.isEmpty());
    EXPECT_TRUE(denied.err.startsWith(QStringLiteral("tijorix-cli export: "))) << denied.err.toStdString();
    QFile again(out);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), previous);
}

}  // namespace
