#include "state/app_state.h"

#include "db/db_service.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "platform/preferences_store.h"
#include "platform/text_to_speech.h"
#include "ai/ai_service.h"
#include "cloud/cloud_sync.h"
#include "ai/draft_entry.h"
#include "billing/hsn_match.h"
#include "billing/invoice_math.h"
#include "sectors/sector_service.h"
#include "services/app_services.h"
#include "state/session_settings.h"
#include "auth/security_settings.h"
#include "devices/soundbox_service.h"
#include "payments/upi_listener_service.h"
#include "foundation/ids.h"
#include "foundation/log.h"
#include "foundation/money.h"

#include <QRegularExpression>
#include <QTimer>

namespace tijorix {

namespace {

QString placeholderBusiness() { return QString::fromLatin1(ids::kNoBusiness); }

QString voucherNow() {
    return QStringLiteral("V-") + QString::number(Platform::clock().now().millis() % 10000);
}

}  // namespace

AppState::AppState(AppServices& services, QObject* parent) : AppState(services, Options{}, parent) {}

AppState::AppState(AppServices& services, Options options, QObject* parent)
    : QObject(parent), options_(options), services_(services), db_(&services.db()), cloud_(&services.cloud()),
      repository_(std::make_unique<Repository>(*cloud_)) {
    qRegisterMetaType<tijorix::AppAlert>();
    qRegisterMetaType<tijorix::Changes>();
    if (options_.loadOnStart)
        QMetaObject::invokeMethod(this, [this] { _loadInitialState(); }, Qt::QueuedConnection);
    if (options_.autoSync) _startAutoSync();
}

AppState::~AppState() {
    if (autoSyncTimer_) autoSyncTimer_->stop();
}

// ---- derived values ------------------------------------------------------------------

bool AppState::isLoggedIn() const {
    if (loggedOut_) return false;
    return guestMode_ || cloud_->hasSignedInUser() || localSession_;
}

bool AppState::isAuthed() const { return cloud_->hasSignedInUser(); }

QList<Item> AppState::lowStockItems() const {
    QList<Item> out;
    for (const Item& i : items_)
        if (i.isLowStock()) out << i;
    return out;
}

QString AppState::businessId() const { return business_ ? business_->id : placeholderBusiness(); }

AiService& AppState::aiService() {
    ensureAi();
    return *ai_;
}

void AppState::ensureAi() {
    if (!ai_) ai_ = std::make_unique<AiService>();
}

void AppState::notify(Changes what) { Q_EMIT changed(what); }

void AppState::speak(const QString& text) {
    try {
        Platform::tts().speak(text, QStringLiteral("hi-IN"));
    } catch (...) {
        // A spoken confirmation never fails the operation it confirms.
    }
}

void AppState::activateSector(BusinessSector sector) { services_.sectors().setActiveSector(sector); }

void AppState::loadBusiness(const QString& id) {
    business_ = db_->getBusiness(id);
    if (business_) activateSector(business_->sector);
}

// ---- session ----------------------------------------------------------------------------

void AppState::_loadInitialState() {
    if (loadStarted_) return;
    loadStarted_ = true;
    try {
        services_.sectors().load();
        const SessionSettings session;
        loggedOut_ = session.loggedOut();
        guestMode_ = session.guestMode();
        localSession_ = session.localSession();
        privacyMode_ = SecuritySettings().privacyMode();
        loadBusiness(session.activeBusinessId());
        if (business_) refresh();
        // Every payment notice is spoken by the soundbox (it stays silent when
        // switched off).
        SoundboxService& soundbox = services_.soundbox();
        services_.upi().setAnnouncer([&soundbox](const UpiPaymentEvent& e) { soundbox.announcePayment(e.amount); });
        services_.upi().init([this](const UpiPaymentEvent& e) {
            AppAlert alert;
            alert.title = QStringLiteral("UPI Payment Received");
            alert.message = QStringLiteral("₹") + money::whole(e.amount) + QStringLiteral(" via ") + e.appName +
                            QStringLiteral(" from ") + e.senderName;
            alert.icon = AlertIcon::payments;
            alert.color = alertcolors::green();
            alert.tag = e.appName;
            triggerAlert(alert);
            refresh();
        });
    } catch (const std::exception& e) {
        debugLog(QStringLiteral("AppState initial load error: ") + QString::fromUtf8(e.what()));
    }
    initialized_ = true;
    notify();
}

void AppState::init() {
    try {
        services_.sectors().load();
        loadBusiness(SessionSettings().activeBusinessId());
        refresh();
    } catch (const std::exception& e) {
        debugLog(QStringLiteral("AppState init error: ") + QString::fromUtf8(e.what()));
    }
    notify();
}

void AppState::enableGuestMode(const QString& userId, const QString& shopName) {
    SessionSettings session;
    guestMode_ = true;
    loggedOut_ = false;
    localSession_ = true;
    session.markLocalSessionOpen();
    if (userId.isEmpty()) {
        init();
        return;
    }
    session.setActiveUserId(userId);

    std::optional<Business> found = db_->getBusinessByOwner(userId);
    if (!found) {
        const std::optional<Business> first = db_->getBusiness();
        const int count = db_->countBusinesses();
        // A lone business may be adopted only when no other registered account
        // owns it (it was made offline, or before accounts existed); a shop of
        // another account is never handed to a new sign-in.
        const bool ownedByAnotherAccount = first && first->ownerId != userId &&
                                           db_->localUserExists(first->ownerId);
        if (!first || count != 1 || ownedByAnotherAccount) {
            BusinessDetails d;
            d.name = shopName;
            d.ownerId = userId;
            d.businessId = QString::fromLatin1(ids::kBusiness) + userId;
            ensureBusiness(d);
            return;
        }
        found = first->copyWith(userId);
        db_->saveBusiness(*found);
    }
    business_ = found;
    activateSector(found->sector);
    session.setActiveBusinessId(found->id);
    refresh();
}

Business AppState::ensureBusiness(const BusinessDetails& d) {
    SessionSettings session;
    QString owner = d.ownerId.value_or(QString());
    if (owner.isEmpty()) owner = session.activeUserId();
    if (owner.isEmpty()) owner = QStringLiteral("local_user");

    QString id = d.businessId.value_or(QString());
    if (id.isEmpty() && business_) id = business_->id;
    if (id.isEmpty()) id = QString::fromLatin1(ids::kBusiness) + QString::number(ids::stableHash(owner));

    Business b;
    b.id = id;
    b.ownerId = owner;
    // A guest sign-in without a shop name still needs a named business row.
    b.name = d.name.trimmed().isEmpty() ? QStringLiteral("My Business") : d.name;
    b.gstin = d.gstin;
    b.address = d.address;
    b.phone = d.phone;
    b.upiId = d.upiId;
    b.sector = d.sector;
    // The shop's own state decides CGST/SGST against IGST on every bill, so it
    // is taken from what the owner gave (or the GSTIN) rather than assumed.
    b.stateCode = QStringLiteral("27");
    if (d.stateCode && invoicemath::isKnownStateCode(*d.stateCode))
        b.stateCode = *d.stateCode;
    else if (const auto fromGstin = stateCodeFromGstin(d.gstin.value_or(QString())))
        b.stateCode = *fromGstin;
    b.email = std::nullopt;
    db_->saveBusiness(b);
    business_ = b;
    activateSector(b.sector);

    loggedOut_ = false;
    session.setLoggedOut(false);
    session.setActiveBusinessId(id);
    refresh();
    return b;
}

std::optional<QString> AppState::stateCodeFromGstin(const QString& gstin) {
    static const QRegularExpression form(QStringLiteral("^[0-9]{2}[A-Z]{5}[0-9]{4}[A-Z][1-9A-Z]Z[0-9A-Z]$"));
    const QString g = gstin.trimmed().toUpper();
    if (!form.match(g).hasMatch()) return std::nullopt;
    const QString code = g.left(2);
    if (!invoicemath::isKnownStateCode(code)) return std::nullopt;
    return code;
}

void AppState::signOut() {
    guestMode_ = false;
    loggedOut_ = true;
    localSession_ = false;
    business_.reset();
    stats_.reset();
    recentEntries_ = {};
    customers_ = {};
    suppliers_ = {};
    items_ = {};
    invoices_ = {};
    listsRead_ = {};
    listsBusiness_.clear();
    SessionSettings().markSignedOut();
    try {
        cloud_->signOut();
    } catch (...) {
    }
    notify();
}

void AppState::refresh() {
    const QString bid = businessId();
    services_.upi().setBusinessId(business_ ? std::optional<QString>(bid) : std::nullopt);
    try {
        db_->adoptOrphanEntries(bid);
    } catch (const std::exception& e) {
        debugLog(QStringLiteral("adoptOrphanEntries error: ") + QString::fromUtf8(e.what()));
    }
    try {
        stats_ = db_->getStats(bid);
        recentEntries_ = db_->getRecentEntries(bid, 100);
        // The long lists are read again only when their table was written
        // since the last reading for this business (by anyone).
        DbService::ListVersions now = db_->listVersions();
        DbService::ListVersions& was = listsRead_;
        if (listsBusiness_ != bid || was.connection != now.connection) was = DbService::ListVersions{};
        listsBusiness_ = bid;
        was.connection = now.connection;
        if (now.customers < 0 || now.customers != was.customers) {
            customers_ = db_->getCustomers(bid);
            was.customers = now.customers;
        }
        if (now.suppliers < 0 || now.suppliers != was.suppliers) {
            suppliers_ = db_->getSuppliers(bid);
            was.suppliers = now.suppliers;
        }
        if (now.items < 0 || now.items != was.items) {
            items_ = db_->getItems(bid);
            was.items = now.items;
        }
        invoices_ = db_->getInvoices(bid, 100);
        const QDate today = Platform::clock().now().toDateTime().date();
        salesTrend_ = db_->getSalesTrend(bid, std::min(today.addDays(-29), QDate(today.year(), today.month(), 1)), today);
    } catch (const std::exception& e) {
        // The lists not read yet keep their previous contents.
        debugLog(QStringLiteral("AppState refresh error: ") + QString::fromUtf8(e.what()));
    }
    notify();
}

// ---- bookkeeping --------------------------------------------------------------------------

LedgerEntry AppState::addManual(EntryType type, const std::optional<QString>& description,
                                const std::optional<QString>& category, double amount,
                                const std::optional<QString>& customerId,
                                const std::optional<QString>& supplierId) {
    LedgerEntry e;
    e.id = ids::micro(QString::fromLatin1(ids::kEntry));
    e.businessId = businessId();
    e.type = type;
    e.amount = amount;
    e.description = description;
    e.category = category;
    e.customerId = customerId;
    e.supplierId = supplierId;
    e.source = QStringLiteral("manual");
    e.paymentMode = QStringLiteral("CASH");
    e.voucherNo = voucherNow();
    e.createdAt = Platform::clock().now();
    db_->addEntry(e);
    if (customerId && !customerId->isEmpty())
        db_->adjustCustomerBalance(*customerId, type == EntryType::sale ? amount : -amount);
    if (supplierId && !supplierId->isEmpty())
        db_->adjustSupplierBalance(*supplierId, type == EntryType::purchase ? amount : -amount);
    refresh();
    return e;
}

LedgerEntry AppState::recordCustomerPayment(const QString& customerId, double amount) {
    return addManual(EntryType::paymentReceived, QStringLiteral("Customer Payment Received"),
                     QStringLiteral("payment_in"), amount, customerId);
}

LedgerEntry AppState::recordSupplierPayment(const Supplier& supplier, double amount) {
    saveSupplier(supplier);
    return addManual(EntryType::expense, QStringLiteral("Vendor Payment: ") + supplier.name,
                     QStringLiteral("supplier_payment"), amount, std::nullopt, supplier.id);
}

std::optional<Item> AppState::findItemExact(const QString& name) const {
    const QString key = name.trimmed().toLower();
    for (const Item& i : items_)
        if (i.name.trimmed().toLower() == key) return i;
    return std::nullopt;
}

std::optional<Item> AppState::findItemLoose(const QString& name) const {
    // An empty name would be "contained" in every item; it matches nothing.
    const QString key = name.toLower();
    if (key.trimmed().isEmpty()) return std::nullopt;
    for (const Item& i : items_) {
        const QString n = i.name.toLower();
        if (n.isEmpty()) continue;
        if (n.contains(key) || key.contains(n)) return i;
    }
    return std::nullopt;
}

void AppState::commitEntry(const DraftEntry& draft, const std::optional<QString>& customerId) {
    const QString itemName = draft.item;
    if (draft.type == EntryType::inventoryAdd) {
        const double price = draft.rate > 0 ? draft.rate : draft.amount;
        if (const auto found = findItemExact(itemName)) {
            Item i = *found;
            i.stock = i.stock + draft.quantity;
            if (draft.rate > 0) i.rate = draft.rate;
            if (!draft.unit.isEmpty()) i.unit = draft.unit;
            db_->saveItem(i);
        } else {
            Item i;
            i.id = ids::milli(QString::fromLatin1(ids::kItem));
            i.businessId = businessId();
            i.name = itemName;
            i.hsn = QStringLiteral("2106");
            i.rate = price;
            i.purchaseRate = 0.8 * price;
            i.gstRate = 18;
            i.stock = draft.quantity > 0 ? draft.quantity : 10;
            i.reorderThreshold = 5;
            i.unit = draft.unit;
            db_->saveItem(i);
        }
        refresh();
        speak(itemName + QStringLiteral(" inventory mein safaltapoorvak jod diya."));
        AppAlert a;
        a.title = QStringLiteral("Inventory Added");
        a.message = itemName + QStringLiteral(" (Qty: ") + money::whole(draft.quantity) + QLatin1Char(' ') +
                    draft.unit + QStringLiteral(") at ₹") + money::whole(price);
        a.icon = AlertIcon::inventory;
        a.color = alertcolors::green();
        a.tag = QStringLiteral("Inventory");
        triggerAlert(a);
        return;
    }

    if (draft.type == EntryType::stockUpdate) {
        const auto found = findItemLoose(itemName);
        if (!found) {
            speak(itemName + QStringLiteral(" nahi mila. Naya item add kar sakte hain."));
            return;
        }
        db_->adjustItemStock(found->id, draft.quantity);
        refresh();
        speak(found->name + QStringLiteral(" ka stock ") + money::whole(draft.quantity) +
              QStringLiteral(" se update ho gaya."));
        AppAlert a;
        a.title = QStringLiteral("Stock Updated");
        a.message = found->name + QStringLiteral(" updated by ") + money::whole(draft.quantity) + QLatin1Char(' ') +
                    found->unit;
        a.icon = AlertIcon::sync;
        a.color = alertcolors::teal();
        a.tag = QStringLiteral("Stock");
        triggerAlert(a);
        return;
    }

    // sale, expense, purchase, paymentReceived
    const EntryType stored = draft.type == EntryType::paymentReceived ? EntryType::sale : draft.type;
    LedgerEntry e;
    e.id = ids::micro(QString::fromLatin1(ids::kEntry));
    e.businessId = businessId();
    e.type = stored;
    e.amount = draft.amount;
    e.description = itemName.isEmpty() ? entryTypeName(draft.type) : itemName;
    if (draft.category && !draft.category->isEmpty())
        e.category = *draft.category;
    else
        e.category = draft.type == EntryType::sale ? QStringLiteral("sales") : QStringLiteral("general");
    e.customerId = customerId;
    e.source = QStringLiteral("voice");
    e.paymentMode = QStringLiteral("CASH");
    e.voucherNo = voucherNow();
    e.createdAt = Platform::clock().now();
    db_->addEntry(e);

    if (draft.type == EntryType::sale || draft.type == EntryType::purchase) {
        if (const auto found = findItemLoose(itemName))
            db_->adjustItemStock(found->id, draft.type == EntryType::sale ? -draft.quantity : draft.quantity);
    }
    if (customerId && !customerId->isEmpty()) {
        if (draft.type == EntryType::sale) db_->adjustCustomerBalance(*customerId, draft.amount);
        if (draft.type == EntryType::paymentReceived) db_->adjustCustomerBalance(*customerId, -draft.amount);
    }
    refresh();

    const QString amount = QStringLiteral("₹") + money::whole(draft.amount);
    AppAlert a;
    if (draft.type == EntryType::paymentReceived) {
        speak(amount + QStringLiteral(" payment khate mein jama kar liya."));
        a.title = QStringLiteral("Payment Received");
        a.message = amount + QStringLiteral(" received and adjusted in Khata");
        a.icon = AlertIcon::payments;
        a.color = alertcolors::green();
    } else {
        const bool expense = draft.type == EntryType::expense;
        speak(amount + QLatin1Char(' ') + (expense ? QStringLiteral("kharch") : QStringLiteral("bikri")) +
              QStringLiteral(" mein jod diya."));
        a.title = expense ? QStringLiteral("Kharch Recorded") : QStringLiteral("Sale Recorded");
        a.message = amount + QStringLiteral(" • ") + itemName;
        a.icon = expense ? AlertIcon::trendingDown : AlertIcon::trendingUp;
        a.color = expense ? alertcolors::red() : alertcolors::teal();
    }
    a.tag = QStringLiteral("CASH");
    triggerAlert(a);
}

void AppState::draftFromVoice(const QString& text, std::function<void(std::optional<DraftEntry>)> done) {
    if (text.trimmed().isEmpty()) {
        done(std::nullopt);
        return;
    }
    aiService().parseVoiceToEntry(text, std::move(done));
}

Invoice AppState::saveInvoice(const Invoice& invoice, const InvoiceLines& lines) {
    // The previous state of this invoice comes from the database, so that
    // re-saving an invoice older than the newest 100 still moves balances by
    // the difference only.
    std::optional<QString> previousCustomer;
    double previousTotal = 0;
    if (const auto prev = db_->getInvoice(invoice.id)) {
        previousCustomer = prev->customerId;
        // An earlier paid invoice never raised a balance, so there is nothing
        // of it to take back.
        previousTotal = prev->isPaid() ? 0 : prev->total;
    }

    LedgerEntry e;
    e.id = QString::fromLatin1(ids::kEntry) + invoice.id;
    e.businessId = invoice.businessId;
    e.type = EntryType::sale;
    e.amount = invoice.total;
    e.description = QStringLiteral("Invoice #") + invoice.invoiceNo + QStringLiteral(" (") + invoice.customerName +
                    QLatin1Char(')');
    e.customerId = invoice.customerId;
    e.source = QStringLiteral("invoice");
    e.category = QStringLiteral("sales");
    e.paymentMode = invoice.isPaid() ? QStringLiteral("CASH") : QStringLiteral("CREDIT");
    e.voucherNo = invoice.invoiceNo;
    e.createdAt = invoice.invoiceDate;

    const bool hasCustomer = invoice.customerId && !invoice.customerId->isEmpty();
    const bool hadCustomer = previousCustomer && !previousCustomer->isEmpty();
    db_->inTransaction([&] {
        db_->saveInvoice(invoice, lines);
        db_->addEntry(e);
        if (hadCustomer && (!hasCustomer || *previousCustomer != *invoice.customerId))
            db_->adjustCustomerBalance(*previousCustomer, -previousTotal);
        if (hasCustomer) {
            const bool sameCustomer = hadCustomer && *previousCustomer == *invoice.customerId;
            const double owed = invoice.isPaid() ? 0 : invoice.total;
            const double delta = owed - (sameCustomer ? previousTotal : 0);
            if (delta != 0) db_->adjustCustomerBalance(*invoice.customerId, delta);
        }
    });
    refresh();
    return invoice;
}

QString AppState::nextInvoiceNo() { return db_->nextInvoiceNo(businessId()); }

void AppState::saveCustomer(const Customer& c) {
    db_->saveCustomer(c);
    refresh();
}

void AppState::saveSupplier(const Supplier& s) {
    db_->saveSupplier(s);
    refresh();
}

void AppState::saveItem(const Item& i) {
    db_->saveItem(i);
    refresh();
}

void AppState::deleteItem(const QString& id) {
    db_->deleteItem(id);
    refresh();
}

Item AppState::saveItemFromHsn(const HsnMatch& match, const QString& name) {
    Item i;
    i.id = ids::micro(QString::fromLatin1(ids::kItem));
    i.businessId = businessId();
    i.name = name;
    if (!match.code.isEmpty()) i.hsn = match.code;
    i.gstRate = match.gstRate;
    i.rate = 0;
    i.purchaseRate = 0;
    i.stock = 0;
    i.reorderThreshold = 0;
    i.unit = QStringLiteral("pc");
    saveItem(i);
    return i;
}

// ---- cloud and notices ----------------------------------------------------------------------

void AppState::triggerAlert(const AppAlert& alert) { Q_EMIT alertRaised(alert); }

void AppState::_startAutoSync() {
    if (autoSyncTimer_) autoSyncTimer_->stop();
    else autoSyncTimer_ = new QTimer(this);
    autoSyncTimer_->setInterval(kAutoSyncSeconds * 1000);
    connect(autoSyncTimer_, &QTimer::timeout, this, &AppState::_autoSyncTick, Qt::UniqueConnection);
    autoSyncTimer_->start();
}

void AppState::_autoSyncTick() {
    if (business_ && cloud_->hasSignedInUser() && !syncing_) syncWithCloud(false);
}

void AppState::syncWithCloud(bool notifyUser, std::function<void(bool)> done) {
    if (!business_) {
        if (done) done(false);
        return;
    }
    syncing_ = true;
    notify();
    auto fail = [this, notifyUser, done](const QString& error) {
        syncing_ = false;
        notify();
        if (notifyUser) {
            AppAlert a;
            a.title = QStringLiteral("Cloud Sync Failed");
            a.message = error;
            a.icon = AlertIcon::warning;
            a.color = alertcolors::red();
            triggerAlert(a);
        }
        if (done) done(false);
    };
    const QString bid = business_->id;
    repository_->backupAllToCloud(
        *business_, customers_, recentEntries_, items_,
        [this, bid, notifyUser, done, fail](bool ok, int count, const QString& error) {
            if (!ok) {
                fail(error);
                return;
            }
            repository_->pullRemoteData(bid, [this, count, notifyUser, done, fail](bool ok2, const QString& err2) {
                if (!ok2) {
                    fail(err2);
                    return;
                }
                lastSyncedAt_ = Platform::clock().now();
                syncing_ = false;
                notify();
                if (notifyUser) {
                    AppAlert a;
                    a.title = QStringLiteral("Cloud Backup Complete");
                    a.message = QString::number(count) + QStringLiteral(" records synced to Firebase Firestore");
                    a.icon = AlertIcon::sync;
                    a.color = alertcolors::teal();
                    a.tag = QStringLiteral("Firebase");
                    triggerAlert(a);
                }
                if (done) done(true);
            });
        });
}

}  // namespace tijorix
