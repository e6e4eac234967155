// `tijorix-cli cloud` and `config show`: nothing is sent until a project is
// saved; a backup sends every record and then only what changed; a failed
// run fails the command and says what is left; keys are never printed.

#include "cli_fixture.h"
#include "support/fake_doc_store.h"
#include "support/fake_http_server.h"

namespace {

using tijorix::testing::FakeDocStore;
using tijorix::testing::waitUntil;

// The fake store answers from within this process, so commands that contact it must go through
// running(). Commands that only touch the data folder can use the blocking cli().
class CloudCli : public CliTest {
protected:
    Result running(const QStringList& args) { return cliWhileServing(args); }
    FakeDocStore store;
};

TEST_F(CloudCli, BacksUpEverythingThenOnlyChangesAndReportsFailures) {
    ASSERT_EQ(cli({"business", "set", "--name", "Ram Kirana"}).code, 0);
    ASSERT_EQ(cli({"customer", "add", "--name", "Ramesh", "--balance", "500"}).code, 0);

    // Without a project the command fails before any request goes out, which the empty request
    // list confirms.
    Result r = running({"cloud", "backup"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("not set up"))) << r.err.toStdString();
    EXPECT_TRUE(store.requests().isEmpty());

    // Both addresses lead to the fake store and have to be saved before the first real backup.
    ASSERT_EQ(cli({"config", "set-cloud-urls", store.baseUrl(), store.baseUrl()}).code, 0);
    r = cli({"config", "set-cloud", "ram-kirana", "secret-key-123"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_FALSE(r.out.contains("secret-key-123"));
    const QJsonObject shown = cli({"config", "show"}).json().toObject();
    EXPECT_EQ(shown.value("cloud_project").toString(), QStringLiteral("ram-kirana"));
    EXPECT_TRUE(shown.value("cloud_key_set").toBool());
    EXPECT_EQ(shown.value("key_store").toString(), QStringLiteral("preferences file"));
    EXPECT_FALSE(cli({"config", "show"}).out.contains("secret-key-123"));
    // The business and the customer, neither sent so far.
    EXPECT_EQ(cli({"cloud", "status"}).json().toObject().value("waiting").toInt(), 2);

    r = running({"cloud", "backup"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.json().toObject().value("status").toString(), QStringLiteral("complete"));
    EXPECT_EQ(r.json().toObject().value("written").toInt(), 2);
    EXPECT_EQ(store.count(QStringLiteral("customers")), 1);
    // The key does travel with the request, in the query, though no command may print it.
    EXPECT_TRUE(store.requests().first().path.endsWith("?key=secret-key-123"));
    const QJsonObject status = cli({"cloud", "status"}).json().toObject();
    EXPECT_EQ(status.value("last_backup_result").toString(), QStringLiteral("complete"));
    EXPECT_EQ(status.value("waiting").toInt(), 0);

    ASSERT_EQ(cli({"customer", "add", "--name", "Suresh"}).code, 0);
    // From the next request on, the store answers 503.
    store.failAfter(0, 503);
    r = running({"cloud", "backup"});
    EXPECT_EQ(r.code, 1);
    // Only Suresh is new since the last complete backup, so one record fails and remains to be
    // sent.
    EXPECT_TRUE(r.err.contains(QStringLiteral("0 written, 1 failed, 1 left"))) << r.err.toStdString();
    EXPECT_EQ(cli({"cloud", "status"}).json().toObject().value("last_backup_result").toString(),
              QStringLiteral("failed"));

    // Lets requests through again, and the old ones are cleared.
    store.failAfter(0, 0);
    store.clearRequests();
    r = running({"cloud", "backup"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The record that failed is still waiting and goes out now; the two sent earlier are not
    // repeated.
    EXPECT_EQ(r.json().toObject().value("written").toInt(), 1);

    r = running({"cloud", "pull-count"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.json().toObject().value("count").toInt(), 0);  // no items yet
    // A listing that cannot be read must fail the command, because a count of 0 would look like an
    // empty store.
    store.setBrokenListing(true);
    EXPECT_EQ(running({"cloud", "pull-count"}).code, 1);
}

}  // namespace
