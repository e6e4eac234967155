#pragma once

#include "sectors/sector_models.h"
#include "state/write_result.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace tijorix {

class BillingService;
class DbService;
class ShopData;

// How a counter bill was paid. The ledger entry of the sale carries it.
enum class PayMode { Cash, Upi };
QString payModeName(PayMode m);                          // "CASH", "UPI"
std::optional<PayMode> payModeFromName(const QString& name);  // either, any capitals

// The operations of the sector counters on the active business. Each is one
// transaction: the sector record, the sale it bills (an invoice with its GST
// and its one ledger entry, paid in cash or by UPI) and any stock it moves
// are all stored, or none of them. A refusal (OwnerError, written for the
// owner) or a failing write (DbError) leaves the file as it was. They return
// what they wrote, like the bookkeeping operations, and touch no list held
// in memory.
//
// GST of the sales: restaurant food 5 % on top of the menu price; medicines
// 12 % included in the MRP; the OPD fee exempt; workshop parts and labour
// 18 % included in the job's total. So the amount collected is always the
// invoice total and the sale's amount.
class SectorBooks {
public:
    static constexpr double kFoodGstRate = 5;
    static constexpr double kMedicineGstRate = 12;
    static constexpr double kServiceGstRate = 18;
    static constexpr double kOpdFee = 500;
    static constexpr const char* kCounterCaptain = "Captain Counter";

    SectorBooks(DbService& db, BillingService& billing, const ShopData& shop);

    // ---- restaurant ------------------------------------------------------------------
    struct FoodTotals {
        double subtotal = 0;
        double gst = 0;
        double total = 0;  // what the guest pays
    };
    // The bill of these dishes as it is stored: 5 % GST per line, to the paisa.
    static FoodTotals foodTotals(const QList<KotItem>& items);

    // A table (or tab) with no running order. Refuses an empty or taken id.
    WriteResult addTable(const QString& tableId);
    // Sends the dishes to the kitchen unpaid: a pending ticket, and the
    // dishes join the running order of the table of that id (ignoring case;
    // a tab of that name is opened when there is none). Settled later with
    // settleTable.
    WriteResult placeOrder(const std::optional<QString>& notes, const QList<KotItem>& items, const QString& tableId,
                           KotTicket* placed = nullptr);
    // A counter order paid at once: its ticket and its sale together. The
    // dishes join no running order.
    WriteResult settleCounterOrder(const std::optional<QString>& notes, const QList<KotItem>& items,
                                   const QString& token, PayMode mode, KotTicket* placed = nullptr);
    // Bills the running order of a table: one sale, the running order
    // emptied, its unpaid tickets marked as billed by that sale.
    WriteResult settleTable(const QString& tableId, PayMode mode);
    WriteResult updateKotStatus(const QString& ticketId, KotStatus status);

    // ---- pharmacy --------------------------------------------------------------------
    // One line of a medicine bill: whole strips or loose tablets of a batch.
    struct MedicineLine {
        QString batchId;
        int strips = 0;
        int tablets = 0;
    };
    // Who prescribed a Schedule H medicine, for the register.
    struct Prescriber {
        QString patientName;
        QString doctorName;
        QString doctorRegNo;
    };
    // "Dolo 650 Tablet" for strips, "Dolo 650 Tablet (Loose)" for tablets;
    // the amount MRP × strips, or MRP ÷ strip size × tablets, to the paisa.
    static QString medicineLineName(const MedicineBatch& batch, const MedicineLine& line);
    static double medicineLineTotal(const MedicineBatch& batch, const MedicineLine& line);
    // A new batch, first in the list; its id is made here when empty.
    WriteResult addMedicineBatch(MedicineBatch batch, MedicineBatch* stored = nullptr);
    // Sells the lines: the sale, each batch's stock lowered (loose tablets
    // come from the opened strip first, then a new strip is opened), and one
    // register entry per Schedule H line. Refuses a bill with more than a
    // batch holds, an expired batch, or a Schedule H medicine without patient,
    // doctor and registration number.
    WriteResult sellMedicines(const QList<MedicineLine>& lines, PayMode mode,
                              const std::optional<Prescriber>& prescriber = std::nullopt);
    // The refusals of sellMedicines, without writing: a counter asks before
    // it collects the money.
    void checkMedicineSale(const QList<MedicineLine>& lines, const std::optional<Prescriber>& prescriber) const;

    // ---- clinic ----------------------------------------------------------------------
    // With n patients before: UHID "UHID-2026-" + (n + 100) (the next free
    // number when that one is taken), the next token (one more than the
    // highest, 1 for the first), no blood group, status "Waiting".
    WriteResult registerOpdPatient(int age, const QString& complaint, const QString& department,
                                   const QString& gender, const QString& name, const QString& phone,
                                   const PatientVitals& vitals, Patient* registered = nullptr);
    // Stores the prescription and marks its patient (if listed) "Completed".
    WriteResult savePrescription(const Prescription& prescription);
    // A bed with no patient. Refuses an empty or taken bed number.
    WriteResult addBed(const HospitalBed& bed);
    // Marks an available bed occupied by the patient.
    WriteResult admitToBed(const QString& bedNo, const QString& patientName, const QString& patientUhid);
    WriteResult addDoctor(const Doctor& doctor);
    // The patient's OPD fee (GST exempt): one sale, the fee marked collected.
    // Refuses a fee already collected.
    WriteResult collectOpdFee(const QString& uhid, PayMode mode, double amount = kOpdFee);

    // ---- workshop --------------------------------------------------------------------
    // A new job card, first in the list. An empty id becomes "JC-2026-" +
    // (number of cards + 100), the next free number when taken. With itemised
    // parts the parts cost is their sum; the total is parts plus labour.
    WriteResult addJobCard(JobCard card, JobCard* stored = nullptr);
    // Delivers the job against payment: one sale of its parts and labour,
    // the card marked delivered. Parts named like the shop's items lower
    // their stock. Refuses a delivered card or a job with nothing to bill.
    WriteResult deliverJobCard(const QString& jobCardId, PayMode mode);

private:
    struct SaleLine {
        QString name;
        double qty = 1;
        double price = 0;  // per unit, as charged
        double gstRate = 0;
        bool taxIncluded = false;
        QString hsn;       // used when the name is not a stored item with one
    };
    struct Sale {
        QString customerName;
        QString notes;
        QList<SaleLine> lines;
        PayMode mode = PayMode::Cash;
        bool moveItemStock = false;
    };
    WriteResult run(const std::function<void(WriteResult&)>& writes);
    // Stores the sale's invoice and entry inside the running transaction.
    QString storeSale(const Sale& sale, WriteResult& r);
    const SectorRecords& held() const;
    struct Shelf {
        QString id;
        int stock = 0;
        int loose = 0;
    };
    // What each batch of the bill holds after it; refuses as sellMedicines.
    QList<Shelf> shelvesAfter(const QList<MedicineLine>& lines, const std::optional<Prescriber>& prescriber) const;
    QString bid() const;

    DbService& db_;
    BillingService& billing_;
    const ShopData& shop_;
};

}  // namespace tijorix
