/*
 * Runs the cloud backup end to end against a fake document store on a local address. Most tests
 * put records into the application state, run a sync, and compare three things: what the store
 * received, the alert shown and the saved status or report. The pull, token and account tests call
 * the sync service directly. Results arrive through callbacks, so helpers wait on an optional that
 * the callback fills. The store's request log and its arranged faults last until they are reset,
 * so each phase of a test clears them before it counts anything.
 */
#include "ai/draft_entry.h"
#include "cloud/cloud_backup_status.h"
#include "cloud/firebase_sync_service.h"
#include "platform/platform.h"
#include "platform/secret_store.h"
#include "settings/api_config.h"
#include "support/app_state_env.h"
#include "support/fake_doc_store.h"
#include "support/fake_http_server.h"
#include "support/raw_sql.h"
#include "sectors/sector_books.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace tijorix::testing {
namespace {

// The backup of a small shop to the local document store, through the
// application state as the dashboard's sync button drives it.
class CloudBackupTest : public AppStateTest {
protected:
    // The store is a member and so is already built when this body asks for its address. The real
    // cloud service is selected before firebase() is first called, because that accessor casts
    // without checking. The 2 s request timeout has to stay well under the 10 s wait in sync(), so
    // that a silent server ends as a reported failure and not as a test timeout.
    CloudBackupTest() {
        useRealCloud();
        firebase().setRequestTimeoutMs(2000);
        EXPECT_TRUE(env.services().apiConfig().setCloudUrls(store.baseUrl(), store.baseUrl()));
    }
    FirebaseSyncService& firebase() { return static_cast<FirebaseSyncService&>(env.services().cloud()); }
    // Sets the project id alone and leaves the second argument, the key, empty. Tests that need a
    // key call setFirebaseConfig again.
    void chooseProject() { env.services().apiConfig().setFirebaseConfig(QStringLiteral("ram-kirana"), {}); }
    // Gives the state a business id, which the records below carry. The business is a document of
    // its own, so it adds one to every count of what a first backup sends.
    void openShop() {
        AppState::BusinessDetails d;
        d.name = QStringLiteral("Ram Kirana");
        state().ensureBusiness(d);
    }
    // Runs one sync to its end; returns its done flag.
    bool sync() {
        // An empty optional means the callback has not run yet, which a plain bool could not tell
        // from a failed sync. If the wait runs out, the expectation fails and the sync reads as
        // false.
        std::optional<bool> result;
        state().syncWithCloud(true, [&](bool ok) { result = ok; });
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); }, 10000));
        return result.value_or(false);
    }
    // Counts since the last clearRequests(), so a test that wants the figures of one sync clears
    // the log just before it.
    int requests(const QByteArray& method) const {
        int n = 0;
        for (const auto& r : store.requests()) n += r.method == method;
        return n;
    }
    // The invoice id and number are fixed, so the helper suits one invoice per test. Each line is
    // 1 x 100, and two names give a subtotal and total of 200.
    Invoice saveInvoice(const QStringList& lineNames) {
        Invoice inv;
        inv.id = QStringLiteral("inv_1");
        inv.businessId = state().businessId();
        inv.invoiceNo = QStringLiteral("25-26/001");
        inv.customerName = QStringLiteral("Counter");
        inv.invoiceDate = Platform::clock().now();
        inv.subtotal = inv.total = 100.0 * lineNames.size();
        InvoiceLines lines;
        for (const QString& n : lineNames)
            lines << InvoiceLine{.itemName = n, .qty = 1, .rate = 100, .gstRate = 5, .amount = 100};
        return state().saveInvoice(inv, lines);
    }

    FakeDocStore store;
};

// chooseProject() is left out on purpose. The sync must still call back, with false, and the
// missing setup must show in the alert and the saved status while the store sees no request at
// all.
TEST_F(CloudBackupTest, NothingIsSentToAProjectTheOwnerNeverChose) {
    openShop();
    EXPECT_FALSE(sync());
    EXPECT_TRUE(store.requests().isEmpty());
    EXPECT_EQ(alerts.last().title, QStringLiteral("Cloud Backup Not Set Up"));
    EXPECT_FALSE(state().lastSyncedAt());
    EXPECT_EQ(CloudBackupStatus::load().result, QStringLiteral("not configured"));
}

// Three syncs in a row over the same books: everything, then nothing, then only the two records a
// payment touches. The later steps depend on the earlier syncs having succeeded, hence ASSERT on
// each.
TEST_F(CloudBackupTest, TheFirstBackupSendsEveryRecordAndTheNextOnlyWhatChanged) {
    chooseProject();
    openShop();
    const Customer ramesh = addCustomer(QStringLiteral("Ramesh"), 500);  // no phone
    addSupplier(QStringLiteral("Gupta Traders"), 1200);
    addItem(QStringLiteral("Atta"), 20, 45);
    // No category is set here. The check on the uploaded expense further down expects one to have
    // been filled in on the way.
    DraftEntry draft;
    draft.type = EntryType::expense;
    draft.amount = 300;
    draft.item = QStringLiteral("Chai");
    state().commitEntry(draft);
    saveInvoice({QStringLiteral("Atta"), QStringLiteral("Dal")});

    ASSERT_TRUE(sync());
    EXPECT_EQ(store.count(QStringLiteral("businesses")), 1);
    EXPECT_EQ(store.count(QStringLiteral("customers")), 1);
    EXPECT_EQ(store.count(QStringLiteral("suppliers")), 1);
    EXPECT_EQ(store.count(QStringLiteral("items")), 1);
    EXPECT_EQ(store.count(QStringLiteral("invoices")), 1);
    EXPECT_EQ(store.count(QStringLiteral("invoice_items")), 2);
    // A lower bound, since the expense alone guarantees one entry and the test does not fix how
    // many the other steps post.
    EXPECT_GE(store.count(QStringLiteral("ledger_entries")), 1);
    // Taken before the later syncs add to the store's total. The number in the alert must equal
    // the writes the store itself counted.
    const int docs = store.writes();
    EXPECT_EQ(alerts.last().title, QStringLiteral("Cloud Backup Complete"));
    EXPECT_EQ(alerts.last().message, QStringLiteral("%1 records synced to Firebase Firestore").arg(docs));
    EXPECT_TRUE(state().lastSyncedAt());
    EXPECT_EQ(CloudBackupStatus::load().result, QStringLiteral("complete"));

    // The document shape: typed values, an empty phone kept, the business id.
    const QJsonObject c = store.fields(QStringLiteral("customers"), ramesh.id);
    // Compared as a JSON value because toString() would give an empty string for a missing field
    // too, and the check could then not tell a kept empty phone from a dropped one.
    EXPECT_EQ(c.value("phone").toObject().value("stringValue"), QJsonValue(QString()));
    EXPECT_EQ(c.value("balance").toObject().value("doubleValue").toDouble(), 500);
    EXPECT_EQ(c.value("businessId").toObject().value("stringValue").toString(), state().businessId());
    bool sawExpense = false;
    // commitEntry's id is not at hand here, so the expense is found by its type, and the flag
    // proves that the loop met one.
    for (const QJsonObject& e : store.documents().value(QStringLiteral("ledger_entries"))) {
        const QJsonObject f = e.value("fields").toObject();
        if (f.value("type").toObject().value("stringValue") == QJsonValue(QStringLiteral("expense"))) {
            sawExpense = true;
            EXPECT_FALSE(f.value("category").toObject().value("stringValue").toString().isEmpty());
        }
    }
    EXPECT_TRUE(sawExpense);

    // Nothing changed: no document is written again.
    store.clearRequests();
    ASSERT_TRUE(sync());
    EXPECT_EQ(requests("PATCH"), 0);
    EXPECT_EQ(alerts.last().message, QStringLiteral("0 records synced to Firebase Firestore"));

    // A payment moves one balance and adds one entry: exactly those two.
    store.clearRequests();
    state().recordCustomerPayment(ramesh.id, 200);
    ASSERT_TRUE(sync());
    EXPECT_EQ(requests("PATCH"), 2);
    // 500 owed less the 200 paid. The stored document must hold the new balance, not merely have
    // been sent again.
    EXPECT_EQ(store.fields(QStringLiteral("customers"), ramesh.id).value("balance").toObject().value("doubleValue").toDouble(),
              300);
}

// The store accepts three documents and answers 500 from then on. A failed document stays among
// those left: 7 in all, 3 written, so 4 left, one of which is the failed one. The next run must
// therefore send exactly 4.
TEST_F(CloudBackupTest, AFailureStopsTheRunAndTheNextRunResumesAfterTheLastConfirmedDocument) {
    chooseProject();
    openShop();
    for (int i = 0; i < 6; ++i) addCustomer(QStringLiteral("Customer %1").arg(i));
    store.failAfter(3, 500);
    EXPECT_FALSE(sync());
    const auto report = state().lastBackupReport();
    // The report is an optional and is dereferenced below, so the test has to stop here when there
    // is none.
    ASSERT_TRUE(report);
    EXPECT_EQ(report->outcome, CloudBackupReport::Outcome::incomplete);
    EXPECT_EQ(report->written, 3);
    EXPECT_EQ(report->failed, 1);
    EXPECT_EQ(report->left, 4);  // 7 documents: the business and six customers
    EXPECT_EQ(alerts.last().title, QStringLiteral("Cloud Backup Incomplete"));
    EXPECT_TRUE(alerts.last().message.contains(QStringLiteral("3 written, 1 failed, 4 left"))) << alerts.last().message.toStdString();
    EXPECT_FALSE(state().lastSyncedAt());  // never "complete"

    // A status of 0 switches the failure off, whereas a count of 0 with a real status makes the
    // very first request fail.
    store.failAfter(0, 0);
    store.clearRequests();
    ASSERT_TRUE(sync());
    EXPECT_EQ(requests("PATCH"), 4);  // only what was left
    EXPECT_EQ(store.count(QStringLiteral("customers")), 6);
}

// Nothing is written in any of these cases, and that is what separates this alert title from the
// "Incomplete" one, where three documents had got through. Unsent records pile up from case to
// case, so the test asks only that some are left, not how many.
TEST_F(CloudBackupTest, FailuresOfEveryKindAreReportedAsFailures) {
    chooseProject();
    openShop();
    struct Case {
        const char* name;
        std::function<void(FakeDocStore&)> arrange;
    };
    // The HTTP cases fail from the first request. The stall case gets no answer and ends only
    // through the request timeout set in the fixture.
    const Case cases[] = {
        {"401", [](FakeDocStore& s) { s.failAfter(0, 401); }},
        {"403", [](FakeDocStore& s) { s.failAfter(0, 403); }},
        {"429", [](FakeDocStore& s) { s.failAfter(0, 429); }},
        {"500", [](FakeDocStore& s) { s.failAfter(0, 500); }},
        {"stall", [](FakeDocStore& s) { s.setSilent(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        addCustomer(QStringLiteral("New %1").arg(QLatin1String(c.name)));
        c.arrange(store);
        EXPECT_FALSE(sync());
        EXPECT_EQ(alerts.last().title, QStringLiteral("Cloud Sync Failed"));
        EXPECT_EQ(state().lastBackupReport()->written, 0);
        EXPECT_GT(state().lastBackupReport()->left, 0);
        // Both faults are undone after each case, whichever was used, so that the next case meets
        // only its own.
        store.failAfter(0, 0);
        store.setSilent(false);
    }
}

TEST_F(CloudBackupTest, DeletedRecordsAreDeletedInTheCloudAndIdsAreOneEncodedSegment) {
    chooseProject();
    openShop();
    Customer odd;
    // Unencoded, the slashes would split the path, the question mark would start the query and the
    // hash a fragment. The space and the Devanagari letter cover characters that a URL path cannot
    // carry as they are.
    odd.id = QStringLiteral("cust/../x?y#z ग");
    odd.businessId = state().businessId();
    odd.name = QStringLiteral("Odd");
    state().saveCustomer(odd);
    const Item atta = addItem(QStringLiteral("Atta"), 5);
    ASSERT_TRUE(sync());
    EXPECT_TRUE(store.documents().value(QStringLiteral("customers")).contains(odd.id));
    // The store must list the id in its original form, while the raw path must show it encoded.
    // The match stops after the space (%20), so the bytes of the last letter are not checked here.
    bool encoded = false;
    for (const auto& r : store.requests())
        if (r.path.contains("customers/cust%2F..%2Fx%3Fy%23z%20")) encoded = true;
    EXPECT_TRUE(encoded);

    // The item was uploaded by the sync above, so there is a cloud copy to remove. One DELETE must
    // go out and leave the collection empty.
    state().deleteItem(atta.id);
    store.clearRequests();
    ASSERT_TRUE(sync());
    EXPECT_EQ(requests("DELETE"), 1);
    EXPECT_EQ(store.count(QStringLiteral("items")), 0);
}

TEST_F(CloudBackupTest, TheSectorCountersRecordsAreBackedUpUnderNamesOfTheirBusiness) {
    chooseProject();
    openShop();
    // The outcome of each operation is dropped here, so a write that failed would show only in the
    // checks after the sync.
    auto run = [&](const std::function<WriteResult(SectorBooks&)>& op) { state().runSectorOperation(op); };
    run([](SectorBooks& s) { return s.addTable(QStringLiteral("T1")); });
    run([](SectorBooks& s) { return s.addDoctor(Doctor{QStringLiteral("Dr. Rao"), QStringLiteral("General")}); });
    Prescription rx;
    rx.uhid = QStringLiteral("UHID-2026-100");
    rx.patientName = QStringLiteral("Sunita");
    rx.doctor = QStringLiteral("Dr. Rao");
    run([&](SectorBooks& s) { return s.savePrescription(rx); });
    run([&](SectorBooks& s) { return s.savePrescription(rx); });  // the same visit written twice: two rows

    ASSERT_TRUE(sync());
    const QString biz = state().businessId();
    // The document id is the business id, an underscore and the record's own key. The doctor's
    // name goes in unchanged, with its dot and space.
    EXPECT_TRUE(store.documents().value(QStringLiteral("restaurant_tables")).contains(biz + QStringLiteral("_T1")));
    EXPECT_TRUE(store.documents().value(QStringLiteral("clinic_doctors")).contains(biz + QStringLiteral("_Dr. Rao")));
    // The register rows had no key: each got a lasting id of its own.
    const QStringList ids = queryRows(env.dbPath(), QStringLiteral("SELECT id FROM prescriptions ORDER BY rowid"));
    ASSERT_EQ(ids.size(), 2);
    EXPECT_TRUE(ids[0].startsWith(QStringLiteral("rx_")) && ids[0] != ids[1]) << ids.join(',').toStdString();
    EXPECT_EQ(store.count(QStringLiteral("prescriptions")), 2);
    EXPECT_TRUE(store.documents().value(QStringLiteral("prescriptions")).contains(biz + QLatin1Char('_') + ids[1]));

    // A dish on table T1 changes that table's record (and adds a ticket);
    // the doctor and the prescriptions are not sent again.
    store.clearRequests();
    run([](SectorBooks& s) {
        return s.placeOrder(std::nullopt, {KotItem{QStringLiteral("Dal Tadka"), 1, QStringLiteral("Full"), 210, std::nullopt}},
                            QStringLiteral("T1"));
    });
    ASSERT_TRUE(sync());
    // The collection is the second last segment of the path, just before the document id. A list
    // and not a set is kept, so a collection written twice would fail the comparison; sorting
    // makes the order of sending irrelevant.
    QStringList sent;
    for (const auto& r : store.requests())
        if (r.method == "PATCH") sent << QString::fromUtf8(r.path.split('/').value(r.path.split('/').size() - 2));
    sent.sort();
    EXPECT_EQ(sent, (QStringList{QStringLiteral("kot_tickets"), QStringLiteral("restaurant_tables")}));
    EXPECT_TRUE(store.fields(QStringLiteral("restaurant_tables"), biz + QStringLiteral("_T1"))
                    .value("activeOrders").toObject().value("stringValue").toString().contains(QStringLiteral("Dal Tadka")));
}

// No shop is opened, since the pull takes the business id as an argument. Items a and c belong to
// b1 and b belongs to b2, so the count must be 2.
TEST_F(CloudBackupTest, PullCountsOnlyTheBusinessesItemsAndReportsFailuresAsFailures) {
    chooseProject();
    store.put(QStringLiteral("items"), QStringLiteral("a"), {{"businessId", QJsonObject{{"stringValue", "b1"}}}});
    store.put(QStringLiteral("items"), QStringLiteral("b"), {{"businessId", QJsonObject{{"stringValue", "b2"}}}});
    store.put(QStringLiteral("items"), QStringLiteral("c"), {{"businessId", QJsonObject{{"stringValue", "b1"}}}});
    auto pull = [&] {
        std::optional<CloudPullResult> r;
        firebase().pullRemoteData(QStringLiteral("b1"), [&](const CloudPullResult& p) { r = p; });
        EXPECT_TRUE(waitUntil([&] { return r.has_value(); }, 5000));
        return r.value_or(CloudPullResult{});
    };
    CloudPullResult ok = pull();
    EXPECT_EQ(ok.status, CloudPullResult::Status::success);
    EXPECT_EQ(ok.count, 2);
    // A broken listing must come back as an error and not as a success with fewer items. It is
    // switched off again so that the 403 below is tested on its own.
    store.setBrokenListing(true);
    EXPECT_EQ(pull().status, CloudPullResult::Status::error);
    store.setBrokenListing(false);
    store.failAfter(0, 403);
    const CloudPullResult refused = pull();
    EXPECT_EQ(refused.status, CloudPullResult::Status::error);
    EXPECT_TRUE(refused.error.contains(QStringLiteral("403")));
}

TEST_F(CloudBackupTest, TheSessionTokenTravelsOnlyInItsHeaderAndOnlyWhenItIsWellFormed) {
    chooseProject();
    // Replaces the empty key set by chooseProject(). The spaces and the line break are there to
    // show that only the ends are trimmed and the inner space survives.
    env.services().apiConfig().setFirebaseConfig(QStringLiteral("ram-kirana"), QStringLiteral(" k y\n"));
    // An empty header means that the request must still go out, but without authorization.
    struct Case {
        QString token;
        QByteArray header;
    };
    // A line break would end the header early and begin another, and the Devanagari token is not
    // ASCII. "local_token" is well formed but marks a session that exists only on this device.
    const Case cases[] = {
        {QStringLiteral("tok.123-abc"), "Bearer tok.123-abc"},
        {QStringLiteral("bad\r\nX-Evil: 1"), ""},
        {QStringLiteral("टोकन"), ""},
        {QStringLiteral("local_token"), ""},
    };
    for (const Case& c : cases) {
        // init() picks the session up from the secret store and the preferences, so all three
        // values are written before it. The user counts as signed in for every token here, even
        // those that are never sent.
        Platform::secrets().write(QString::fromLatin1(FirebaseSyncService::kTokenKey), c.token);
        env.prefs().setString(QString::fromLatin1(FirebaseSyncService::kUidPref), QStringLiteral("u1"));
        env.prefs().setString(QString::fromLatin1(FirebaseSyncService::kEmailPref), QStringLiteral("a@b.in"));
        firebase().init();
        EXPECT_TRUE(firebase().hasSignedInUser());
        store.clearRequests();
        CloudDocument doc;
        doc.collection = QStringLiteral("items");
        doc.id = QStringLiteral("i1");
        std::optional<bool> ok;
        firebase().syncDocument(doc, [&](bool r, const QString&) { ok = r; });
        ASSERT_TRUE(waitUntil([&] { return ok.has_value(); }));
        ASSERT_EQ(store.requests().size(), 1);
        EXPECT_EQ(store.requests()[0].authorization, c.header) << c.token.toStdString();
        // The key (trimmed to "k y") goes percent-encoded in the query.
        EXPECT_TRUE(store.requests()[0].path.endsWith("?key=k%20y")) << store.requests()[0].path.toStdString();
    }
}

TEST_F(CloudBackupTest, DeletingTheAccountSaysWhatHappenedAndAlwaysEndsTheSession) {
    chooseProject();
    env.services().apiConfig().setFirebaseConfig(QStringLiteral("ram-kirana"), QStringLiteral("key1"));
    // Stores a session and has init() load it, as in the token test. It is called again before
    // each deletion because the one before ends the session.
    auto signIn = [&](const QString& token) {
        Platform::secrets().write(QString::fromLatin1(FirebaseSyncService::kTokenKey), token);
        env.prefs().setString(QString::fromLatin1(FirebaseSyncService::kUidPref), QStringLiteral("u1"));
        env.prefs().setString(QString::fromLatin1(FirebaseSyncService::kEmailPref), QStringLiteral("a@b.in"));
        firebase().init();
    };
    auto remove = [&] {
        std::optional<CloudAccountDeletion> d;
        firebase().deleteAccount([&](const CloudAccountDeletion& r) { d = r; });
        EXPECT_TRUE(waitUntil([&] { return d.has_value(); }));
        return d.value_or(CloudAccountDeletion{});
    };

    // A local session has no account in the cloud to delete, so accountDeleted stays false, yet
    // the user, the stored uid and the token must all be gone.
    signIn(QStringLiteral("local_token"));
    CloudAccountDeletion local = remove();
    EXPECT_FALSE(local.accountDeleted);
    EXPECT_TRUE(store.requests().isEmpty());  // no request for a local session
    EXPECT_FALSE(firebase().hasSignedInUser());
    EXPECT_FALSE(env.prefs().contains(QString::fromLatin1(FirebaseSyncService::kUidPref)));
    EXPECT_FALSE(Platform::secrets().read(QString::fromLatin1(FirebaseSyncService::kTokenKey)));

    signIn(QStringLiteral("wrong"));
    // From here the store accepts only this token for the account. The session holds "wrong", so
    // the deletion is refused and the status code must reach the error text.
    store.setAccountToken("real-token");
    CloudAccountDeletion refused = remove();
    EXPECT_FALSE(refused.accountDeleted);
    EXPECT_TRUE(refused.error.contains(QStringLiteral("400")));

    signIn(QStringLiteral("real-token"));
    CloudAccountDeletion done = remove();
    EXPECT_TRUE(done.accountDeleted);
    EXPECT_TRUE(store.accountDeleted());
    EXPECT_TRUE(done.documentsNote.contains(QStringLiteral("ram-kirana")));  // says the documents remain
    EXPECT_FALSE(firebase().hasSignedInUser());
}

}  // namespace
}  // namespace tijorix::testing
