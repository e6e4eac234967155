/*
 * Carries out the counter work of a restaurant, pharmacy, clinic and workshop and turns payments
 * into invoices. Input is checked against the records held in ShopData, with OwnerError for what
 * is refused, before run wraps the writes in one transaction and returns what changed. Operations
 * that take money build a Sale and pass it to storeSale inside that transaction, because the
 * ticket, register entry, patient or job card is then linked to the invoice id it returns. The
 * held records are only read here; the WriteResult tells the caller what to refresh.
 */
#include "sectors/sector_books.h"

#include "billing/billing_service.h"
#include "billing/invoice_math.h"
#include "db/db_service.h"
#include "db/sector_repository.h"
#include "foundation/amount_limits.h"
#include "foundation/ids.h"
#include "foundation/money.h"
#include "foundation/owner_message.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "state/shop_data.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace tijorix {

namespace {

using amounts::Sign;

// The amounts of one bill line, rounded to paise, with gross equal to taxable plus tax.
struct LineFigures {
    double taxable = 0;
    double tax = 0;
    double gross = 0;
};

// Rounds the amount the price fixes, then derives the others so that taxable and tax add up to
// gross. With tax included, 1 x 100 at 5% gives gross 100, taxable 95.24 and tax 4.76; with tax on
// top, 2 x 50 at 5% gives taxable 100, tax 5 and gross 105.
LineFigures figuresOf(double qty, double price, double gstRate, bool taxIncluded) {
    LineFigures f;
    if (taxIncluded) {
        f.gross = money::roundPaise(qty * price);
        f.taxable = money::roundPaise(f.gross / (1 + gstRate / 100));
        f.tax = money::roundPaise(f.gross - f.taxable);
    } else {
        f.taxable = money::roundPaise(qty * price);
        f.tax = money::roundPaise(f.taxable * gstRate / 100);
        f.gross = money::roundPaise(f.taxable + f.tax);
    }
    return f;
}

void requireText(const QString& text, const QString& message) {
    if (text.trimmed().isEmpty()) throw OwnerError(message);
}

// Runs before a ticket or bill is built. A dish may cost 0, though storeSale later refuses a bill
// whose total is 0.
void checkDishes(const QList<KotItem>& items) {
    if (items.isEmpty()) throw OwnerError(QStringLiteral("Order khaali hai — pehle dish add karein."));
    for (const KotItem& i : items) {
        requireText(i.name, QStringLiteral("Dish ka naam daalein."));
        amounts::requireQuantity(i.quantity, Sign::Positive, QStringLiteral("Dish"));
        amounts::requireMoney(i.price, Sign::NonNegative, QStringLiteral("Dish"));
    }
}

QString batchLabel(const MedicineBatch& b) { return b.name + QStringLiteral(" (Batch ") + b.batchNo + QLatin1Char(')'); }

}  // namespace

QString payModeName(PayMode m) { return m == PayMode::Upi ? QStringLiteral("UPI") : QStringLiteral("CASH"); }

// Ignores case and surrounding spaces, so " upi " is Upi; an unknown name gives nullopt rather
// than a default mode.
std::optional<PayMode> payModeFromName(const QString& name) {
    const QString n = name.trimmed().toUpper();
    if (n == QLatin1String("CASH")) return PayMode::Cash;
    if (n == QLatin1String("UPI")) return PayMode::Upi;
    return std::nullopt;
}

SectorBooks::SectorBooks(DbService& db, BillingService& billing, const ShopData& shop)
    : db_(db), billing_(billing), shop_(shop) {}

// Asks the shop on each call, as bid does, so nothing is cached here when the shop's records or
// business change.
const SectorRecords& SectorBooks::held() const { return shop_.sectorRecords(); }

QString SectorBooks::bid() const { return shop_.businessId(); }

// Runs the writes of one operation in a transaction and reports them. The list versions are read
// inside it, just before and just after the writes, so the pair brackets these changes.
// SectorRecords is flagged up front; a callback that bills adds its invoice, entry and further
// flags through r.
WriteResult SectorBooks::run(const std::function<void(WriteResult&)>& writes) {
    WriteResult r;
    r.changed = Change::SectorRecords;
    db_.inTransaction([&] {
        r.before = db_.listVersions();
        writes(r);
        r.after = db_.listVersions();
    });
    return r;
}

// Turns a Sale into a paid invoice and returns its id. Call it only from a run callback: it draws
// the next invoice number, and the caller's linking writes must be committed together with the
// bill. Throws when the shop has no profile or the total is not positive.
QString SectorBooks::storeSale(const Sale& sale, WriteResult& r) {
    const Business* business = shop_.business() ? &*shop_.business() : nullptr;
    if (!business) throw OwnerError(QStringLiteral("Pehle dukaan ka profile banayein, phir bill karein."));
    InvoiceLines lines;
    Invoice inv;
    for (const SaleLine& s : sale.lines) {
        const LineFigures f = figuresOf(s.qty, s.price, s.gstRate, s.taxIncluded);
        // makeLine starts the line from the shop's items; rate, amount and taxes are then set from
        // figuresOf, so the bill follows the prices and the tax mode of the sale.
        InvoiceLine l = invoicemath::makeLine(s.name, s.qty, s.price, s.gstRate, true, shop_.items());
        // The sale's own code replaces 9983 only when no item has exactly this name, so a shop
        // item that carries 9983 itself keeps it.
        if (!s.hsn.isEmpty() && l.hsn == QLatin1String("9983") &&
            !shop_.findItemExact(s.name).has_value())
            l.hsn = s.hsn;
        // The stored rate is per unit before tax: 2 at 105 with 5% included gives taxable 200 and
        // rate 100. The test avoids dividing by a zero quantity.
        l.rate = s.qty != 0 ? f.taxable / s.qty : 0;
        l.amount = f.taxable;
        l.cgst = money::roundPaise(f.tax / 2);
        // The remainder goes to sgst, so both parts add up to the tax even when it is an odd
        // number of paise: 0.05 becomes one part of 0.02 and one of 0.03.
        l.sgst = money::roundPaise(f.tax - l.cgst);
        l.igst = 0;
        lines << l;
        inv.subtotal += f.taxable;
        inv.cgst += l.cgst;
        inv.sgst += l.sgst;
        inv.total += f.gross;
    }
    // Adding doubles can leave tiny binary residues, so the sums are rounded again before they are
    // checked and stored.
    inv.subtotal = money::roundPaise(inv.subtotal);
    inv.cgst = money::roundPaise(inv.cgst);
    inv.sgst = money::roundPaise(inv.sgst);
    inv.total = money::roundPaise(inv.total);
    amounts::requireMoney(inv.total, Sign::Positive, QStringLiteral("Bill"));

    inv.id = ids::micro(QString::fromLatin1(ids::kInvoice));
    inv.businessId = business->id;
    inv.invoiceDate = Platform::clock().now();
    inv.invoiceNo = db_.nextInvoiceNo(business->id);  // inside the transaction that stores it
    const QString name = sale.customerName.trimmed();
    inv.customerName = name.isEmpty() ? QStringLiteral("Counter Sale") : name;
    // The shop's own state goes with the igst of 0 above: these bills are taxed as sales within
    // the state.
    inv.placeOfSupply = business->stateCode;
    inv.status = QStringLiteral("PAID");
    inv.invoiceType = QStringLiteral("TAX_INVOICE");
    if (!sale.notes.isEmpty()) inv.notes = sale.notes;

    const StoredInvoice s = billing_.storeInvoice(inv, lines, WriteMode::Insert,
                                                  sale.moveItemStock ? StockMove::Lines : StockMove::None,
                                                  payModeName(sale.mode));
    r.invoice = s.invoice;
    r.entry = s.entry;
    r.changed |= Change::Invoices | Change::Entries | Change::Figures;
    r.items << s.movedItems;
    if (!s.movedItems.isEmpty()) r.changed |= Change::Items;
    return inv.id;
}

// ---- restaurant ------------------------------------------------------------------------

SectorBooks::FoodTotals SectorBooks::foodTotals(const QList<KotItem>& items) {
    // Rounds line by line as storeSale does, so the totals of an order match the invoice made from
    // it. Taxing the subtotal once could differ by a few paise.
    FoodTotals t;
    for (const KotItem& i : items) {
        const LineFigures f = figuresOf(i.quantity, i.price, kFoodGstRate, false);
        t.subtotal += f.taxable;
        t.gst += f.tax;
        t.total += f.gross;
    }
    t.subtotal = money::roundPaise(t.subtotal);
    t.gst = money::roundPaise(t.gst);
    t.total = money::roundPaise(t.total);
    return t;
}

// Opens a table without orders. The trimmed id is the one checked for duplicates and stored, so "
// T1 " cannot slip in beside T1.
WriteResult SectorBooks::addTable(const QString& tableId) {
    const QString id = tableId.trimmed();
    requireText(id, QStringLiteral("Table ka naam daalein (jaise T1)."));
    if (held().table(id)) throw OwnerError(QStringLiteral("Table ") + id + QStringLiteral(" pehle se hai."));
    return run([&](WriteResult&) { db_.sectors().addTable(bid(), RestaurantTable{id, {}}); });
}

namespace {

// "KOT-" + the last five digits of the time in milliseconds, stepped on
// while a ticket of the business has it (a fixed clock repeats at once).
QString nextKotId(SectorRepository& repo, const QString& bid, qint64 millis) {
    // A time ending in 12345 gives KOT-12345 and a time of 7 gives KOT-00007; after 99999 the
    // digits wrap to 00000.
    auto idFor = [](qint64 ms) -> QString {
        return QStringLiteral("KOT-") + QString::number(ms).right(5).rightJustified(5, QLatin1Char('0'));
    };
    QString id = idFor(millis);
    // There are 100000 different suffixes, so the step limit ends the search once all of them have
    // been tried.
    for (int step = 0; step < 100000 && repo.kotExists(bid, id); ++step) id = idFor(++millis);
    return id;
}

// Leaves the id unset, because nextKotId must look at the stored tickets inside the transaction.
// Blank notes stay absent.
KotTicket newTicket(const std::optional<QString>& notes, const QList<KotItem>& items, const QString& table) {
    KotTicket t;
    t.tableId = table;
    t.captain = QString::fromLatin1(SectorBooks::kCounterCaptain);
    t.items = items;
    t.status = KotStatus::pending;
    if (notes && !notes->trimmed().isEmpty()) t.notes = notes->trimmed();
    t.createdAt = Platform::clock().now();
    return t;
}

// Adds up lines of the same batch in first-seen order, so 1 strip on one line and 4 tablets on
// another become a single line with both. Otherwise each line would be checked against the full
// shelf, and the last stock written would overwrite the others.
QList<SectorBooks::MedicineLine> mergedByBatch(const QList<SectorBooks::MedicineLine>& lines) {
    QList<SectorBooks::MedicineLine> out;
    for (const auto& l : lines) {
        auto at = std::find_if(out.begin(), out.end(), [&](const auto& o) { return o.batchId == l.batchId; });
        if (at == out.end()) out << l;
        else {
            at->strips += l.strips;
            at->tablets += l.tablets;
        }
    }
    return out;
}

}  // namespace

// Stores a ticket and puts its dishes on the table's open orders without billing them; settleTable
// does that later. A table not yet held is created with this order. The caller's placed is filled
// only after the transaction, when the ticket has its id.
WriteResult SectorBooks::placeOrder(const std::optional<QString>& notes, const QList<KotItem>& items,
                                    const QString& tableId, KotTicket* placed) {
    checkDishes(items);
    const QString table = tableId.trimmed();
    requireText(table, QStringLiteral("Table ya token daalein."));
    KotTicket t = newTicket(notes, items, table);
    const RestaurantTable* open = held().table(table);
    WriteResult r = run([&](WriteResult&) {
        t.id = nextKotId(db_.sectors(), bid(), t.createdAt.millis());
        db_.sectors().addKot(bid(), t);
        if (open) {
            // The stored list is replaced as a whole, so the earlier dishes go in front of the new
            // ones; passing only the new ones would drop the rest from the bill.
            QList<KotItem> orders = open->activeOrders;
            orders << items;
            db_.sectors().setTableOrders(bid(), open->id, orders);
        } else {
            db_.sectors().addTable(bid(), RestaurantTable{table, items});
        }
    });
    if (placed) *placed = t;
    return r;
}

// Bills an order that is paid at once and stores its ticket, without touching any table. The sale
// is stored first because the ticket is written with its invoice id already set. A blank token
// becomes Counter, which is also the customer name on the bill.
WriteResult SectorBooks::settleCounterOrder(const std::optional<QString>& notes, const QList<KotItem>& items,
                                            const QString& token, PayMode mode, KotTicket* placed) {
    checkDishes(items);
    const QString table = token.trimmed().isEmpty() ? QStringLiteral("Counter") : token.trimmed();
    KotTicket t = newTicket(notes, items, table);
    Sale sale;
    sale.customerName = table;
    sale.notes = QStringLiteral("Restaurant order ") + table;
    sale.mode = mode;
    sale.moveItemStock = true;
    for (const KotItem& i : items)
        sale.lines << SaleLine{i.name, double(i.quantity), i.price, kFoodGstRate, false, QStringLiteral("996331")};
    WriteResult r = run([&](WriteResult& w) {
        t.id = nextKotId(db_.sectors(), bid(), t.createdAt.millis());
        t.invoiceId = storeSale(sale, w);
        db_.sectors().addKot(bid(), t);
    });
    if (placed) *placed = t;
    return r;
}

// Puts all open orders of the table on one invoice, then empties the table and links its tickets.
// The bill lines come from activeOrders; the tickets only receive the invoice id.
WriteResult SectorBooks::settleTable(const QString& tableId, PayMode mode) {
    const RestaurantTable* table = held().table(tableId.trimmed());
    if (!table) throw OwnerError(QStringLiteral("Table ") + tableId.trimmed() + QStringLiteral(" nahi mila."));
    if (table->activeOrders.isEmpty())
        throw OwnerError(QStringLiteral("Table ") + table->id + QStringLiteral(" par koi khula order nahi hai."));
    Sale sale;
    sale.customerName = table->id;
    sale.notes = QStringLiteral("Restaurant table ") + table->id;
    sale.mode = mode;
    sale.moveItemStock = true;
    for (const KotItem& i : table->activeOrders)
        sale.lines << SaleLine{i.name, double(i.quantity), i.price, kFoodGstRate, false, QStringLiteral("996331")};
    // A ticket keeps the table name as it was typed with the order, so t1 has to match T1 here.
    // Settled tickets are skipped and keep their own invoice.
    QStringList tickets;
    for (const KotTicket& k : held().kots)
        if (!k.isSettled() && k.tableId.compare(table->id, Qt::CaseInsensitive) == 0) tickets << k.id;
    const QString id = table->id;
    return run([&](WriteResult& w) {
        const QString invoiceId = storeSale(sale, w);
        db_.sectors().setTableOrders(bid(), id, {});
        for (const QString& k : tickets) db_.sectors().setKotInvoice(bid(), k, invoiceId);
    });
}

// Checks only that the ticket is held; the current status does not limit the new one.
WriteResult SectorBooks::updateKotStatus(const QString& ticketId, KotStatus status) {
    if (!held().kot(ticketId)) throw OwnerError(QStringLiteral("KOT ") + ticketId + QStringLiteral(" nahi mila."));
    return run([&](WriteResult&) { db_.sectors().setKotStatus(bid(), ticketId, status); });
}

// ---- pharmacy --------------------------------------------------------------------------

QString SectorBooks::medicineLineName(const MedicineBatch& b, const MedicineLine& l) {
    // A line with both strips and tablets keeps the plain name; only a purely loose line gets the
    // suffix.
    return l.tablets > 0 && l.strips == 0 ? b.name + QStringLiteral(" (Loose)") : b.name;
}

// Strips and loose tablets are rounded apart because sellMedicines bills them as separate lines,
// so this total agrees with the invoice. At 100 per strip of 15, 1 strip and 4 tablets come to 100
// + 26.67 = 126.67.
double SectorBooks::medicineLineTotal(const MedicineBatch& b, const MedicineLine& l) {
    const double perTablet = b.stripSize > 0 ? b.stripMrp / b.stripSize : b.stripMrp;
    return money::roundPaise(money::roundPaise(l.strips * b.stripMrp) + money::roundPaise(l.tablets * perTablet));
}

// Works on its own copy, which it trims and gives an id when there is none; stored receives that
// completed batch once it is written.
WriteResult SectorBooks::addMedicineBatch(MedicineBatch b, MedicineBatch* stored) {
    b.name = b.name.trimmed();
    requireText(b.name, QStringLiteral("Dawa ka naam daalein."));
    amounts::requireMoney(b.stripMrp, Sign::NonNegative, QStringLiteral("Strip MRP"));
    if (b.stock < 0 || b.looseTablets < 0) throw OwnerError(QStringLiteral("Stock zero se kam nahi ho sakta."));
    // shelvesAfter divides by the strip size when it opens strips, so a size of 0 must not get
    // into the stock.
    if (b.stripSize < 1) throw OwnerError(QStringLiteral("Strip mein kam se kam 1 tablet honi chahiye."));
    if (b.id.isEmpty()) b.id = ids::micro(QStringLiteral("mb_"));
    WriteResult r = run([&](WriteResult&) { db_.sectors().addBatch(bid(), b); });
    if (stored) *stored = b;
    return r;
}

// Works out what each batch would hold after the bill, without writing anything. The first loop
// vets the lines as entered: quantity, batch, expiry and, for Schedule H, complete prescriber
// details. The second takes the merged quantities off the stock and throws when a batch cannot
// cover them.
QList<SectorBooks::Shelf> SectorBooks::shelvesAfter(const QList<MedicineLine>& lines,
                                                    const std::optional<Prescriber>& prescriber) const {
    if (lines.isEmpty()) throw OwnerError(QStringLiteral("Bill khaali hai — pehle dawa add karein."));
    const Timestamp now = Platform::clock().now();
    for (const MedicineLine& l : lines) {
        if (l.strips < 0 || l.tablets < 0 || (l.strips == 0 && l.tablets == 0))
            throw OwnerError(QStringLiteral("Har line mein kam se kam 1 strip ya 1 tablet honi chahiye."));
        const MedicineBatch* b = held().batch(l.batchId);
        if (!b) throw OwnerError(QStringLiteral("Yeh batch ab list mein nahi hai."));
        if (b->isExpired(now)) throw OwnerError(batchLabel(*b) + QStringLiteral(" expire ho chuki hai — bech nahi sakte."));
        if (b->scheduleH) {
            const bool complete = prescriber && !prescriber->patientName.trimmed().isEmpty() &&
                                  !prescriber->doctorName.trimmed().isEmpty() &&
                                  !prescriber->doctorRegNo.trimmed().isEmpty();
            if (!complete)
                throw OwnerError(b->name + QStringLiteral(" Schedule H dawa hai — patient, doctor aur doctor ka "
                                                          "Reg. No. daalein."));
        }
    }
    // Each batch once, with what the whole bill takes of it.
    QList<Shelf> shelves;
    for (const MedicineLine& l : mergedByBatch(lines)) {
        const MedicineBatch& b = *held().batch(l.batchId);
        Shelf s{b.id, b.stock, b.looseTablets};
        // The total in tablets, used only in the refusal message. It is widened before multiplying
        // so that a huge strip count does not overflow.
        const qint64 want = qint64(l.strips) * b.stripSize + l.tablets;
        auto refuse = [&] {
            QString held = QString::number(b.stock) + QStringLiteral(" strips");
            if (b.looseTablets > 0) held += QStringLiteral(" aur ") + QString::number(b.looseTablets) + QStringLiteral(" khuli tablets");
            throw OwnerError(QStringLiteral("Itna stock nahi hai: ") + batchLabel(b) + QStringLiteral(" mein ") + held +
                             QStringLiteral(" hain; bill mein ") + QString::number(want) + QStringLiteral(" tablets."));
        };
        // Strips are sold whole: loose tablets do not make up for a missing strip, even when there
        // are enough of them.
        if (l.strips > s.stock) refuse();
        s.stock -= l.strips;
        // Loose tablets go first, then as many strips are opened as the rest needs, rounded up.
        // With 5 strips of 10 and 3 loose, a bill of 1 strip and 15 tablets leaves 4 strips, uses
        // the 3 loose, opens 2 strips for the other 12 and ends with 2 strips and 8 loose: 53
        // tablets less 25 is 28.
        int need = l.tablets;
        const int fromLoose = std::min(need, s.loose);
        s.loose -= fromLoose;
        need -= fromLoose;
        if (need > 0) {
            const int open = (need + b.stripSize - 1) / b.stripSize;
            if (open > s.stock) refuse();
            s.stock -= open;
            s.loose += open * b.stripSize - need;
        }
        shelves << s;
    }
    return shelves;
}

// Runs the checks of a sale and drops the result, so a caller learns of a refusal before anything
// is stored.
void SectorBooks::checkMedicineSale(const QList<MedicineLine>& lines,
                                    const std::optional<Prescriber>& prescriber) const {
    shelvesAfter(lines, prescriber);
}

// shelvesAfter must run first: it proves that each batch is held and that a prescriber is present
// for Schedule H lines, and both are dereferenced below without a test. Bill and register follow
// the lines as entered, while the stock follows the merged shelves.
WriteResult SectorBooks::sellMedicines(const QList<MedicineLine>& lines, PayMode mode,
                                       const std::optional<Prescriber>& prescriber) {
    const QList<Shelf> shelves = shelvesAfter(lines, prescriber);
    const Timestamp now = Platform::clock().now();
    Sale sale;
    sale.customerName = prescriber ? prescriber->patientName.trimmed() : QString();
    sale.notes = QStringLiteral("Pharmacy counter sale");
    sale.mode = mode;
    QList<ScheduleHEntry> register_;
    for (const MedicineLine& l : lines) {
        const MedicineBatch& b = *held().batch(l.batchId);
        // A mixed line becomes two bill lines, strips at the strip price and tablets at the price
        // per tablet, both with tax already included.
        if (l.strips > 0)
            sale.lines << SaleLine{b.name, double(l.strips), b.stripMrp, kMedicineGstRate, true, QStringLiteral("3004")};
        if (l.tablets > 0)
            sale.lines << SaleLine{b.name + QStringLiteral(" (Loose)"), double(l.tablets),
                                   b.stripSize > 0 ? b.stripMrp / b.stripSize : b.stripMrp, kMedicineGstRate, true,
                                   QStringLiteral("3004")};
        if (b.scheduleH) {
            ScheduleHEntry e;
            e.medicineName = b.name;
            e.batchNo = b.batchNo;
            e.patientName = prescriber->patientName.trimmed();
            e.doctorName = prescriber->doctorName.trimmed();
            e.doctorRegNo = prescriber->doctorRegNo.trimmed();
            // Counted in tablets: 1 strip of 10 and 4 loose ones are entered as 14.
            e.quantity = l.strips * b.stripSize + l.tablets;
            e.time = now;
            register_ << e;
        }
    }
    // The invoice comes first because the register entries need its id. setBatchStock is given the
    // final counts from shelvesAfter, not the amounts sold.
    return run([&](WriteResult& w) {
        const QString invoiceId = storeSale(sale, w);
        for (const Shelf& s : shelves) db_.sectors().setBatchStock(bid(), s.id, s.stock, s.loose);
        for (ScheduleHEntry e : register_) {
            e.invoiceId = invoiceId;
            db_.sectors().addScheduleH(bid(), e);
        }
    });
}

// ---- clinic ----------------------------------------------------------------------------

WriteResult SectorBooks::registerOpdPatient(int age, const QString& complaint, const QString& department,
                                            const QString& gender, const QString& name, const QString& phone,
                                            const PatientVitals& vitals, Patient* registered) {
    requireText(name, QStringLiteral("Patient ka naam daalein."));
    if (age < 0 || age > 150) throw OwnerError(QStringLiteral("Umar 0 se 150 ke beech honi chahiye."));
    const auto& patients = held().patients;
    Patient p;
    // Numbering starts at the patient count plus 100 and steps past ids in use: with 3 patients,
    // UHID-2026-103 is tried first.
    int number = int(patients.size()) + 100;
    auto uhidFor = [](int n) -> QString { return QStringLiteral("UHID-2026-") + QString::number(n); };
    while (held().patient(uhidFor(number))) ++number;
    p.uhid = uhidFor(number);
    p.name = name.trimmed();
    p.age = age;
    p.gender = gender;
    p.phone = phone.trimmed();
    p.department = department;
    p.complaint = complaint.trimmed();
    p.vitals = vitals;
    int token = 0;
    // The new token is one above the highest held, so the first patient gets 1 and gaps are not
    // filled.
    for (const Patient& q : patients) token = std::max(token, q.token);
    p.token = token + 1;
    p.status = QString::fromLatin1(Patient::kWaiting);
    WriteResult r = run([&](WriteResult&) { db_.sectors().addPatient(bid(), p); });
    if (registered) *registered = p;
    return r;
}

// A prescription for a uhid that is not on the list is still stored; only a listed patient is also
// moved to completed, in the same transaction.
WriteResult SectorBooks::savePrescription(const Prescription& rx) {
    const bool listed = held().patient(rx.uhid) != nullptr;
    return run([&](WriteResult&) {
        db_.sectors().addPrescription(bid(), rx, Platform::clock().now().toString());
        if (listed) db_.sectors().setPatientStatus(bid(), rx.uhid, QString::fromLatin1(Patient::kCompleted));
    });
}

WriteResult SectorBooks::addBed(const HospitalBed& bed) {
    requireText(bed.bedNo, QStringLiteral("Bed number daalein."));
    requireText(bed.ward, QStringLiteral("Ward ka naam daalein."));
    amounts::requireMoney(bed.dailyRate, Sign::NonNegative, QStringLiteral("Bed rate"));
    if (held().bed(bed.bedNo.trimmed())) throw OwnerError(QStringLiteral("Bed ") + bed.bedNo + QStringLiteral(" pehle se hai."));
    HospitalBed b = bed;
    b.bedNo = b.bedNo.trimmed();
    b.ward = b.ward.trimmed();
    // A new bed starts empty, so any status or patient passed in by the caller is dropped.
    b.status = BedStatus::available;
    b.patientName.reset();
    b.patientUhid.reset();
    return run([&](WriteResult&) { db_.sectors().addBed(bid(), b); });
}

// Only an occupied bed is refused. The held bed is read-only here, so a copy is changed and passed
// to setBed as a whole. A blank uhid becomes empty text, not an absent value.
WriteResult SectorBooks::admitToBed(const QString& bedNo, const QString& patientName, const QString& patientUhid) {
    const HospitalBed* bed = held().bed(bedNo);
    if (!bed) throw OwnerError(QStringLiteral("Bed ") + bedNo + QStringLiteral(" nahi mila."));
    if (bed->status == BedStatus::occupied) throw OwnerError(QStringLiteral("Bed ") + bedNo + QStringLiteral(" khaali nahi hai."));
    requireText(patientName, QStringLiteral("Patient ka naam daalein."));
    HospitalBed b = *bed;
    b.status = BedStatus::occupied;
    b.patientName = patientName.trimmed();
    b.patientUhid = patientUhid.trimmed();
    return run([&](WriteResult&) { db_.sectors().setBed(bid(), b); });
}

WriteResult SectorBooks::addDoctor(const Doctor& doctor) {
    requireText(doctor.name, QStringLiteral("Doctor ka naam daalein."));
    return run([&](WriteResult&) { db_.sectors().addDoctor(bid(), Doctor{doctor.name.trimmed(), doctor.department}); });
}

// Bills the consultation fee, refusing a patient whose fee is already paid. With a rate of 0 the
// invoice total is the amount itself, rounded to paise. The patient is linked to the invoice in
// the same transaction, so the bill and the link are committed together.
WriteResult SectorBooks::collectOpdFee(const QString& uhid, PayMode mode, double amount) {
    const Patient* p = held().patient(uhid);
    if (!p) throw OwnerError(QStringLiteral("Patient ") + uhid + QStringLiteral(" nahi mila."));
    if (p->feePaid()) throw OwnerError(QStringLiteral("OPD fee pehle hi le li gayi hai (") + uhid + QStringLiteral(")."));
    amounts::requireMoney(amount, Sign::Positive, QStringLiteral("OPD fee"));
    Sale sale;
    sale.customerName = p->name;
    sale.notes = QStringLiteral("OPD fee ") + p->uhid + QStringLiteral(" (GST exempt)");
    sale.mode = mode;
    sale.lines << SaleLine{QStringLiteral("OPD Consultation Fee"), 1, amount, 0, false, QStringLiteral("999312")};
    const QString id = p->uhid;
    return run([&](WriteResult& w) {
        const QString invoiceId = storeSale(sale, w);
        db_.sectors().setPatientFee(bid(), id, invoiceId);
    });
}

// ---- workshop --------------------------------------------------------------------------

WriteResult SectorBooks::addJobCard(JobCard c, JobCard* stored) {
    c.customerName = c.customerName.trimmed();
    requireText(c.customerName, QStringLiteral("Customer ka naam daalein."));
    for (const JobPart& p : c.parts) {
        requireText(p.name, QStringLiteral("Part ka naam daalein."));
        amounts::requireQuantity(p.quantity, Sign::Positive, QStringLiteral("Part"));
        amounts::requireMoney(p.rate, Sign::NonNegative, QStringLiteral("Part"));
    }
    // Listed parts override the partsCost passed in; without parts it stands as a lump sum. 2 x
    // 150.50 and 1 x 99 give 400, and labour of 500 makes the total 900. Each part is rounded
    // before adding, as it is on the bill.
    if (!c.parts.isEmpty()) {
        double sum = 0;
        for (const JobPart& p : c.parts) sum += money::roundPaise(p.quantity * p.rate);
        c.partsCost = money::roundPaise(sum);
    }
    amounts::requireMoney(c.partsCost, Sign::NonNegative, QStringLiteral("Parts"));
    amounts::requireMoney(c.laborCost, Sign::NonNegative, QStringLiteral("Labour"));
    c.total = money::roundPaise(c.partsCost + c.laborCost);
    // A blank id is numbered from the card count plus 100, stepping past ids in use; an id given
    // by the caller must be new.
    if (c.id.trimmed().isEmpty()) {
        int n = int(held().jobCards.size()) + 100;
        auto idFor = [](int k) -> QString { return QStringLiteral("JC-2026-") + QString::number(k); };
        while (held().jobCard(idFor(n))) ++n;
        c.id = idFor(n);
    } else if (held().jobCard(c.id.trimmed())) {
        throw OwnerError(QStringLiteral("Job card ") + c.id + QStringLiteral(" pehle se hai."));
    }
    c.id = c.id.trimmed();
    // A new card starts unbilled whatever the caller passed; deliverJobCard supplies the invoice
    // id later.
    c.invoiceId.reset();
    WriteResult r = run([&](WriteResult&) { db_.sectors().addJobCard(bid(), c); });
    if (stored) *stored = c;
    return r;
}

// Bills the card and marks it delivered in one transaction. Prices already include tax, so the
// rounded lines add up to the parts and labour cost that addJobCard put into the total.
WriteResult SectorBooks::deliverJobCard(const QString& jobCardId, PayMode mode) {
    const JobCard* c = held().jobCard(jobCardId);
    if (!c) throw OwnerError(QStringLiteral("Job card ") + jobCardId + QStringLiteral(" nahi mila."));
    if (c->status == JobStatus::delivered)
        throw OwnerError(QStringLiteral("Job card ") + jobCardId + QStringLiteral(" pehle hi deliver ho chuka hai."));
    // storeSale would refuse a zero bill as well, but here the message can name the job card.
    if (money::roundPaise(c->total) <= 0)
        throw OwnerError(QStringLiteral("Job card ") + jobCardId + QStringLiteral(" ka total ₹0 hai — bill nahi ban sakta."));
    Sale sale;
    sale.customerName = c->customerName;
    sale.notes = QStringLiteral("Job card ") + c->id + QStringLiteral(" · ") + c->vehicle;
    sale.mode = mode;
    sale.moveItemStock = true;
    const QString hsn = QStringLiteral("9987");
    // Listed parts are billed one by one, leaving out those worth 0; the lump sum is used only
    // when none are listed, so the same cost is not billed twice.
    if (!c->parts.isEmpty()) {
        for (const JobPart& p : c->parts)
            if (money::roundPaise(p.quantity * p.rate) > 0)
                sale.lines << SaleLine{p.name, p.quantity, p.rate, kServiceGstRate, true, hsn};
    } else if (c->partsCost > 0) {
        sale.lines << SaleLine{QStringLiteral("Spare parts (") + c->id + QLatin1Char(')'), 1, c->partsCost,
                               kServiceGstRate, true, hsn};
    }
    // Labour of 0 gets no line. Without a service text the card id completes the line name.
    if (c->laborCost > 0)
        sale.lines << SaleLine{QStringLiteral("Labour: ") + (c->service.isEmpty() ? c->id : c->service), 1,
                               c->laborCost, kServiceGstRate, true, hsn};
    const QString id = c->id;
    return run([&](WriteResult& w) {
        const QString invoiceId = storeSale(sale, w);
        db_.sectors().setJobDelivered(bid(), id, invoiceId);
    });
}

}  // namespace tijorix
