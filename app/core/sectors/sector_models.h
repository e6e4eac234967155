#pragma once

#include "foundation/timestamp.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// Records of the sector counters (restaurant, pharmacy, clinic, workshop),
// kept in the shop's database per business (SectorRepository) and held in
// memory as SectorRecords by the application state.

namespace tijorix {

// ---- restaurant ---------------------------------------------------------------

// Progress of a kitchen order ticket, in this order.
enum class KotStatus { pending, cooking, ready, served };

inline constexpr std::array<KotStatus, 4> kAllKotStatuses = {
    KotStatus::pending, KotStatus::cooking, KotStatus::ready, KotStatus::served};

QString kotStatusName(KotStatus s);  // "pending", "cooking", "ready", "served"
std::optional<KotStatus> kotStatusFromName(const QString& name);

// One dish on a ticket or on a table's running order.
struct KotItem {
    QString name;
    int quantity = 1;
    QString portion;                // "Full", "Regular", ...
    double price = 0;               // unit price in rupees
    std::optional<QString> note;    // special instruction ("Extra raita")

    double lineTotal() const { return price * quantity; }
    bool operator==(const KotItem&) const = default;
};

// A table (or takeaway counter) with the dishes sent to the kitchen and not
// yet billed.
struct RestaurantTable {
    QString id;                     // "T-01", "Takeaway-1"
    QList<KotItem> activeOrders;

    bool operator==(const RestaurantTable&) const = default;
};

// A kitchen order ticket.
struct KotTicket {
    QString id;                     // "KOT-" followed by digits
    QString tableId;
    QString captain;                // who took the order
    QList<KotItem> items;
    KotStatus status = KotStatus::pending;
    std::optional<QString> notes;   // kitchen instructions
    Timestamp createdAt;
    // The invoice that billed it; none while the order is not paid for.
    std::optional<QString> invoiceId;

    bool isSettled() const { return invoiceId.has_value(); }

    bool operator==(const KotTicket&) const = default;
};

// ---- pharmacy -----------------------------------------------------------------

// A batch of one medicine on the shelf.
struct MedicineBatch {
    QString id;                     // "mb_" + time; batch numbers may repeat
    QString name;                   // brand and form
    QString salt;                   // composition, searched for substitutes
    QString batchNo;
    Timestamp expiry;
    double stripMrp = 0;            // price of one strip
    int stock = 0;                  // strips in stock
    int stripSize = 0;              // tablets per strip
    bool scheduleH = false;         // sale goes into the Schedule H register
    int looseTablets = 0;           // tablets left of an opened strip (not counted in stock)

    // Tablets on the shelf: whole strips and the opened one.
    qint64 tabletsOnHand() const { return qint64(stock) * stripSize + looseTablets; }

    // The expiry lies before `now`.
    bool isExpired(const Timestamp& now) const;
    // Whole days from `now` to the expiry, truncated towards zero (so an
    // expiry a few hours ago gives 0, one 30 hours ago gives -1).
    qint64 daysUntilExpiry(const Timestamp& now) const;
    // Not expired and fewer than 91 whole days left (90 days or fewer).
    bool isNearExpiry(const Timestamp& now) const;

    // The same, with "now" taken from the registered clock.
    bool isExpired() const;
    qint64 daysUntilExpiry() const;
    bool isNearExpiry() const;

    bool operator==(const MedicineBatch&) const = default;
};

// One line of the Schedule H register (sale of a prescription-only drug).
struct ScheduleHEntry {
    QString medicineName;
    QString batchNo;
    QString patientName;
    QString doctorName;
    QString doctorRegNo;            // registration number of the prescriber
    int quantity = 0;
    Timestamp time;
    std::optional<QString> invoiceId;  // the sale it was entered for

    bool operator==(const ScheduleHEntry&) const = default;
};

// ---- clinic / hospital -----------------------------------------------------------

// Vitals taken at registration; every one may be missing.
struct PatientVitals {
    std::optional<QString> bp;          // "130/84"
    std::optional<int> pulse;           // beats per minute
    std::optional<double> temperature;  // °F
    std::optional<int> spo2;            // %
    std::optional<double> weight;       // kg

    bool operator==(const PatientVitals&) const = default;
};

// An out-patient in the OPD queue.
struct Patient {
    // Status texts as shown in the queue.
    static constexpr const char* kWaiting = "Waiting";
    static constexpr const char* kInConsult = "In Consult";
    static constexpr const char* kCompleted = "Completed";

    QString uhid;                   // "UHID-2026-" followed by a number
    QString name;
    int age = 0;
    QString gender;
    QString phone;
    std::optional<QString> bloodGroup;
    QString department;
    QString complaint;              // chief complaint
    PatientVitals vitals;
    int token = 0;                  // queue number
    QString status;                 // kWaiting, kInConsult or kCompleted
    // The invoice of the OPD fee; none while it is not collected.
    std::optional<QString> feeInvoiceId;

    bool feePaid() const { return feeInvoiceId.has_value(); }

    bool operator==(const Patient&) const = default;
};

// A doctor of the clinic. No screen reads these fields today; they describe
// the sample doctors.
struct Doctor {
    QString name;
    QString department;

    bool operator==(const Doctor&) const = default;
};

enum class BedStatus { available, occupied };

QString bedStatusName(BedStatus s);  // "available", "occupied"

struct HospitalBed {
    QString ward;
    QString bedNo;
    BedStatus status = BedStatus::available;
    double dailyRate = 0;           // rupees per day
    std::optional<QString> patientName;   // set while occupied
    std::optional<QString> patientUhid;   // set while occupied

    bool operator==(const HospitalBed&) const = default;
};

struct PrescriptionMedicine {
    QString name;
    QString dosage;                 // morning-noon-night pattern, "1-0-1"
    QString timing;                 // "After Meals"
    int days = 0;

    bool operator==(const PrescriptionMedicine&) const = default;
};

struct Prescription {
    QString uhid;
    QString patientName;
    QString doctor;
    QString diagnosis;
    QList<PrescriptionMedicine> medicines;
    QStringList labTests;
    QString advice;

    bool operator==(const Prescription&) const = default;
};

// ---- workshop ---------------------------------------------------------------------

// Progress of a job card, in this order.
enum class JobStatus { received, inProgress, ready, delivered };

inline constexpr std::array<JobStatus, 4> kAllJobStatuses = {
    JobStatus::received, JobStatus::inProgress, JobStatus::ready, JobStatus::delivered};

QString jobStatusName(JobStatus s);  // "received", "inProgress", "ready", "delivered"
std::optional<JobStatus> jobStatusFromName(const QString& name);

// A part fitted on a job. A part whose name is one of the shop's items
// lowers that item's stock when the job is delivered.
struct JobPart {
    QString name;
    double quantity = 1;
    double rate = 0;                // rupees each

    bool operator==(const JobPart&) const = default;
};

struct JobCard {
    QString id;                     // "JC-2026-" followed by a number
    QString customerName;
    QString phone;
    QString vehicle;                // vehicle or device
    QString service;                // service asked for
    QString technician;
    JobStatus status = JobStatus::received;
    double partsCost = 0;
    double laborCost = 0;
    double total = 0;               // parts plus labour
    QString complaint;              // customer's description
    QList<JobPart> parts;           // itemised parts (may be empty: partsCost alone)
    // The invoice of the delivery; none until it is delivered and paid.
    std::optional<QString> invoiceId;

    bool operator==(const JobCard&) const = default;
};

// ---- all of one business ------------------------------------------------------------

// Everything the sector counters hold for one business, in the order they
// show it: tables in the order they were added; tickets, patients,
// prescriptions, batches, register entries and job cards newest first.
struct SectorRecords {
    QList<RestaurantTable> tables;
    QList<KotTicket> kots;
    QList<Patient> patients;
    QList<Doctor> doctors;
    QList<Prescription> prescriptions;
    QList<HospitalBed> beds;
    QList<MedicineBatch> batches;
    QList<ScheduleHEntry> scheduleH;
    QList<JobCard> jobCards;

    bool operator==(const SectorRecords&) const = default;

    const RestaurantTable* table(const QString& id) const;  // ignoring case
    const KotTicket* kot(const QString& id) const;
    const MedicineBatch* batch(const QString& id) const;
    const Patient* patient(const QString& uhid) const;
    const HospitalBed* bed(const QString& bedNo) const;
    const JobCard* jobCard(const QString& id) const;
};

// Batches that are not expired and have 90 days or fewer left, in list order.
QList<MedicineBatch> nearExpiryMedicines(const QList<MedicineBatch>& batches, const Timestamp& now);
// Batches whose salt or name contains the query, ignoring case, in list
// order. An empty query matches every batch.
QList<MedicineBatch> findSubstitutesBySalt(const QList<MedicineBatch>& batches, const QString& query);

}  // namespace tijorix
