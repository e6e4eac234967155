#pragma once

#include "db/db_service.h"
#include "records/business.h"
#include "records/invoice.h"
#include "records/item.h"
#include "records/ledger_entry.h"
#include "records/notices.h"
#include "records/party.h"
#include "foundation/timestamp.h"
#include "state/change_set.h"

#include <QList>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>

class QTimer;

namespace tijorix {

class AiService;
class AppServices;
class CloudSync;
class DbService;
class Repository;
class UpiListenerService;
struct DraftEntry;
struct HsnMatch;

// The one object through which screens (and the command line) see and change
// the shop's data. Holds the active business and in-memory copies of its
// lists, performs every bookkeeping operation with its effect on balances and
// stock, keeps the session flags, runs the periodic cloud backup and publishes
// notices for the alert banner. Every change ends with refresh(), which emits
// changed(); lists are replaced, never edited in place.
//
// Bookkeeping operations throw DbError when the database fails; refresh(),
// init() and the initial load swallow database failures and keep the previous
// lists.
class AppState : public QObject {
    Q_OBJECT
public:
    struct Options {
        bool loadOnStart = true;  // queue the initial load on construction
        bool autoSync = true;     // start the 90-second backup timer
    };
    static constexpr int kAutoSyncSeconds = 90;

    explicit AppState(AppServices& services, QObject* parent = nullptr);
    AppState(AppServices& services, Options options, QObject* parent = nullptr);
    ~AppState() override;

    // ---- what screens read ---------------------------------------------------
    const std::optional<Business>& business() const { return business_; }
    const std::optional<DashboardStats>& stats() const { return stats_; }
    // Sales per day over the last 30 days (and the whole month) and per hour
    // of today, for the dashboard chart.
    const SalesTrend& salesTrend() const { return salesTrend_; }
    const QList<LedgerEntry>& recentEntries() const { return recentEntries_; }
    const QList<Customer>& customers() const { return customers_; }
    const QList<Supplier>& suppliers() const { return suppliers_; }
    const QList<Item>& items() const { return items_; }
    const QList<Invoice>& invoices() const { return invoices_; }
    bool guestMode() const { return guestMode_; }
    bool loggedOut() const { return loggedOut_; }
    bool initialized() const { return initialized_; }
    bool localSession() const { return localSession_; }
    bool privacyMode() const { return privacyMode_; }
    bool syncing() const { return syncing_; }
    std::optional<Timestamp> lastSyncedAt() const { return lastSyncedAt_; }

    bool isLoggedIn() const;
    bool isAuthed() const;
    QList<Item> lowStockItems() const;
    // The active business's id, or "my_business" when none is loaded.
    QString businessId() const;

    // ---- session ---------------------------------------------------------------
    void _loadInitialState();
    void init();
    void enableGuestMode(const QString& userId = {}, const QString& shopName = {});

    struct BusinessDetails {
        QString name;
        std::optional<QString> businessId;
        std::optional<QString> ownerId;
        std::optional<QString> gstin;
        std::optional<QString> address;
        std::optional<QString> phone;
        std::optional<QString> upiId;
        BusinessSector sector = BusinessSector::retail;
        // GST state code of the shop. Absent: the first two digits of a valid
        // GSTIN, else "27".
        std::optional<QString> stateCode;
    };
    // The state code a GSTIN names ("29" for 29ABCDE1234F1Z5), when the GSTIN
    // has the 15-character form and names a known state.
    static std::optional<QString> stateCodeFromGstin(const QString& gstin);
    Business ensureBusiness(const BusinessDetails& details);
    void signOut();
    void refresh();

    // ---- bookkeeping -------------------------------------------------------------
    LedgerEntry addManual(EntryType type, const std::optional<QString>& description,
                          const std::optional<QString>& category, double amount,
                          const std::optional<QString>& customerId = std::nullopt,
                          const std::optional<QString>& supplierId = std::nullopt);
    LedgerEntry recordCustomerPayment(const QString& customerId, double amount);
    LedgerEntry recordSupplierPayment(const Supplier& supplier, double amount);
    void commitEntry(const DraftEntry& draft, const std::optional<QString>& customerId = std::nullopt);
    // None for blank text, else the AI service's draft of the sentence.
    void draftFromVoice(const QString& text, std::function<void(std::optional<DraftEntry>)> done);
    Invoice saveInvoice(const Invoice& invoice, const InvoiceLines& lines);
    QString nextInvoiceNo();
    void saveCustomer(const Customer& c);
    void saveSupplier(const Supplier& s);
    void saveItem(const Item& i);
    void deleteItem(const QString& id);
    Item saveItemFromHsn(const HsnMatch& match, const QString& name);

    // ---- cloud and notices -------------------------------------------------------
    void syncWithCloud(bool notify = true, std::function<void(bool)> done = {});
    void triggerAlert(const AppAlert& alert);
    // One tick of the 90-second backup timer: syncs quietly when a business is
    // active, a cloud user is signed in and no sync is running.
    void _autoSyncTick();

    AiService& aiService();
    // Item lookups used by spoken entries.
    std::optional<Item> findItemExact(const QString& name) const;
    std::optional<Item> findItemLoose(const QString& name) const;

Q_SIGNALS:
    // Once per operation, with the lists it changed.
    void changed(tijorix::Changes what);
    void alertRaised(const tijorix::AppAlert& alert);

private:
    void _startAutoSync();
    void activateSector(BusinessSector sector);
    void loadBusiness(const QString& id);
    void notify(Changes what = Change::All);
    void speak(const QString& text);
    void ensureAi();

    Options options_;
    AppServices& services_;
    DbService* db_;
    CloudSync* cloud_;
    std::unique_ptr<Repository> repository_;
    std::unique_ptr<AiService> ai_;
    QTimer* autoSyncTimer_ = nullptr;

    std::optional<Business> business_;
    std::optional<DashboardStats> stats_;
    SalesTrend salesTrend_;
    QList<LedgerEntry> recentEntries_;
    QList<Customer> customers_;
    QList<Supplier> suppliers_;
    QList<Item> items_;
    QList<Invoice> invoices_;
    // The write counters of the lists as last read, and for which business:
    // a list whose table has not been written since is not read again.
    DbService::ListVersions listsRead_;
    QString listsBusiness_;
    bool guestMode_ = false;
    bool loggedOut_ = false;
    bool initialized_ = false;
    bool localSession_ = false;
    bool privacyMode_ = false;
    bool syncing_ = false;
    bool loadStarted_ = false;
    std::optional<Timestamp> lastSyncedAt_;
};

}  // namespace tijorix

Q_DECLARE_METATYPE(tijorix::AppAlert)
