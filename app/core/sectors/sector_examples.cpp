/*
 * Fills one business with a fixed set of sample records for the four counters, all inside one
 * transaction. Small helpers and lambdas turn literals into records and append the example mark to
 * dish, person and medicine names; each record then goes straight to the sector repository, so no
 * sale is billed and every invoice id stays empty. Records refer to each other by plain text:
 * tickets name a table, the prescription names a patient, the register entry names a batch. Later
 * sections also reuse names from the doctor, patient and batch lists, so those must be built
 * first.
 */
#include "sectors/sector_examples.h"

#include "db/db_service.h"
#include "db/sector_repository.h"
#include "sectors/sector_models.h"

#include <algorithm>

namespace tijorix {

namespace {

// The qint64 start keeps the arithmetic in 64 bits for everything built on it.
constexpr qint64 kMicrosPerMinute = qint64(60) * 1000 * 1000;
// 1,440 minutes of 60,000,000 µs make 86,400,000,000, too much for 32 bits. It fits because the
// last factor is already 64-bit.
constexpr qint64 kMicrosPerDay = 24 * 60 * kMicrosPerMinute;

// A negative count gives an earlier time: -18 is eighteen minutes before t.
Timestamp minutesFrom(const Timestamp& t, qint64 minutes) { return Timestamp::fromMicros(t.micros() + minutes * kMicrosPerMinute); }
Timestamp daysFrom(const Timestamp& t, qint64 days) { return Timestamp::fromMicros(t.micros() + days * kMicrosPerDay); }

// The mark goes at the end, so "Butter Naan" becomes "Butter Naan (example)". The same input gives
// the same text, which keeps a dish's name identical on its table and its ticket. Text taken from
// a finished record already has the mark and must not pass through here again.
QString ex(const char* text) { return QString::fromUtf8(text) + QString::fromLatin1(SectorExamples::kMark); }

// Only the name gets the mark; portion and note are kept as given. Price is per unit, so four
// naans at 45 come to a lineTotal() of 180.
KotItem dish(const char* name, int quantity, const char* portion, double price,
             std::optional<QString> note = std::nullopt) {
    return KotItem{ex(name), quantity, QString::fromUtf8(portion), price, std::move(note)};
}

// The lists that show newest first are written last-to-first, so the first
// row listed here is the newest.
template <typename T, typename Write>
void newestFirst(const QList<T>& rows, Write write) {
    // Walks from the back, so the last row is written first and the row at the top of the list is
    // written last.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) write(*it);
}

}  // namespace

// Ids are fixed texts and nothing here looks for existing rows, so this expects a business that
// does not hold these records yet.
void SectorExamples::seed(DbService& db, const QString& bid, const Timestamp& now) {
    db.inTransaction([&] {
        SectorRepository& repo = db.sectors();

        // ---- restaurant
        const QList<RestaurantTable> tables = {
            {QStringLiteral("T-01"), {}},
            {QStringLiteral("T-02"),
             {dish("Paneer Tikka Masala", 1, "Full", 320), dish("Butter Naan", 4, "Regular", 45),
              dish("Jeera Rice", 1, "Regular", 140)}},
            {QStringLiteral("T-03"), {}},
            {QStringLiteral("T-04"),
             {dish("Dal Makhani", 1, "Full", 260), dish("Tandoori Roti", 6, "Regular", 25),
              dish("Veg Biryani", 2, "Full", 280), dish("Gulab Jamun (2 pcs)", 2, "Regular", 90)}},
            {QStringLiteral("T-05"), {}},
            {QStringLiteral("T-06"), {}},
            {QStringLiteral("Takeaway-1"),
             {dish("Chicken Dum Biryani", 1, "Full", 350, QStringLiteral("Extra raita")),
              dish("Cold Drink 600ml", 1, "Regular", 50), dish("Packaging Charge", 1, "Regular", 50)}},
        };
        // Tables are shown in the order they were added, so they are written front to back, unlike
        // the newest-first lists.
        for (const auto& t : tables) repo.addTable(bid, t);

        KotTicket first;
        first.id = QStringLiteral("KOT-101");
        // Must equal the id of a table above. T-02's running order is 320 + 4 × 45 + 140 = 640
        // before GST; this ticket carries its first two dishes, worth 500.
        first.tableId = QStringLiteral("T-02");
        first.captain = ex("Captain Ravi");
        first.items = {dish("Paneer Tikka Masala", 1, "Full", 320), dish("Butter Naan", 4, "Regular", 45)};
        // With no invoiceId set, isSettled() is false for both tickets whatever their kitchen
        // status: being cooked or ready does not mean being paid.
        first.status = KotStatus::cooking;
        first.notes = QStringLiteral("Make paneer medium spicy");
        first.createdAt = minutesFrom(now, -18);
        KotTicket second;
        second.id = QStringLiteral("KOT-102");
        second.tableId = QStringLiteral("Takeaway-1");
        second.captain = ex("Counter Staff");
        second.items = {dish("Chicken Dum Biryani", 1, "Full", 350)};
        second.status = KotStatus::ready;
        second.notes = QStringLiteral("Packed with paper bag & mint chutney");
        second.createdAt = minutesFrom(now, -8);
        newestFirst(QList<KotTicket>{first, second}, [&](const KotTicket& k) { repo.addKot(bid, k); });

        // ---- clinic
        const QList<Doctor> doctors = {
            {ex("Dr. Anil Mehta"), QStringLiteral("General OPD")},
            {ex("Dr. Priya Nair"), QStringLiteral("Orthopedics")},
            {ex("Dr. Sameer Kulkarni"), QStringLiteral("Pediatrics")},
        };
        for (const auto& d : doctors) repo.addDoctor(bid, d);

        // Builds a queue entry with every vital filled in. feeInvoiceId is left empty, so
        // feePaid() is false for all three patients. The status should be one of the Patient
        // constants, as the text is stored unchecked.
        auto patient = [](const char* uhid, const char* name, int age, const char* gender, const char* phone,
                          const char* blood, const char* department, const char* complaint, const char* bp, int pulse,
                          double temperature, int spo2, double weight, int token, const char* status) {
            Patient p;
            p.uhid = QString::fromUtf8(uhid);
            p.name = ex(name);
            p.age = age;
            p.gender = QString::fromUtf8(gender);
            p.phone = QString::fromUtf8(phone);
            p.bloodGroup = QString::fromUtf8(blood);
            p.department = QString::fromUtf8(department);
            p.complaint = QString::fromUtf8(complaint);
            // Filled by position in the order the struct declares its fields. Pulse and spo2 are
            // both integers, so swapping them would still compile.
            p.vitals = PatientVitals{QString::fromUtf8(bp), pulse, temperature, spo2, weight};
            p.token = token;
            p.status = QString::fromUtf8(status);
            return p;
        };
        const QList<Patient> patients = {
            patient("UHID-2026-081", "Rajesh Kumar", 48, "Male", "9820011223", "B+", "General OPD",
                    "High fever for 3 days with severe body ache", "130/84", 92, 101.4, 98, 74.0, 14,
                    Patient::kInConsult),
            patient("UHID-2026-082", "Sunita Sharma", 35, "Female", "9876543210", "O+", "Orthopedics",
                    "Knee joint pain during stair climbing", "118/76", 74, 98.6, 99, 62.0, 15, Patient::kWaiting),
            patient("UHID-2026-083", "Aarav Patil", 6, "Male", "9123456780", "A+", "Pediatrics",
                    "Dry cough and throat irritation", "100/65", 104, 99.2, 99, 19.5, 16, Patient::kWaiting),
        };
        // Written as 083, 082, 081, which leaves the patient in consultation as the last one
        // added.
        newestFirst(patients, [&](const Patient& p) { repo.addPatient(bid, p); });

        auto bed = [](const char* ward, const char* bedNo, double rate, const char* name, const char* uhid) {
            HospitalBed b;
            b.ward = QString::fromUtf8(ward);
            b.bedNo = QString::fromUtf8(bedNo);
            b.dailyRate = rate;
            // Tests the pointer, not the text: nullptr means a free bed, and uhid is then not
            // read. Status, name and UHID are set together, so an available bed never carries a
            // patient here.
            if (name) {
                b.status = BedStatus::occupied;
                b.patientName = ex(name);
                b.patientUhid = QString::fromUtf8(uhid);
            }
            return b;
        };
        // Beds are written in the order listed. The occupants' UHIDs (077, 079 and 080) are not
        // among the out-patients above, so looking them up with SectorRecords::patient() finds
        // nothing.
        for (const auto& b : {bed("ICU", "ICU-01", 4500, "Mohan Lal", "UHID-2026-077"),
                              bed("ICU", "ICU-02", 4500, nullptr, nullptr),
                              bed("Deluxe Room", "DX-201", 3000, "Kavita Joshi", "UHID-2026-079"),
                              bed("Deluxe Room", "DX-202", 3000, nullptr, nullptr),
                              bed("General Ward", "GW-01", 1200, "Suresh Yadav", "UHID-2026-080"),
                              bed("General Ward", "GW-02", 1200, nullptr, nullptr)})
            repo.addBed(bid, b);

        Prescription rx;
        rx.uhid = QStringLiteral("UHID-2026-081");
        // Taken from the finished record, so the mark is already in it. The UHID above is a
        // literal and must stay that of the first patient.
        rx.patientName = patients.first().name;
        // The suffix follows the mark, giving "Dr. Anil Mehta (example) (MD)". This text therefore
        // differs from the doctor's own name and will not match it exactly.
        rx.doctor = doctors.first().name + QStringLiteral(" (MD)");
        rx.diagnosis = QStringLiteral("Acute Viral Fever with Myalgia");
        rx.medicines = {
            {QStringLiteral("Tab. Paracetamol 650mg (Dolo)"), QStringLiteral("1-1-1"), QStringLiteral("After Meals"), 3},
            {QStringLiteral("Tab. Pantoprazole 40mg"), QStringLiteral("1-0-0"), QStringLiteral("Before Breakfast"), 5},
            {QStringLiteral("Cap. Vitamin C 500mg"), QStringLiteral("0-1-0"), QStringLiteral("After Lunch"), 7},
        };
        rx.labTests = {QStringLiteral("Complete Blood Count (CBC)"), QStringLiteral("Dengue NS1 Antigen")};
        rx.advice = QStringLiteral("Drink warm fluids, complete bed rest for 48 hours.");
        // Prescription has no time field, so the time of writing is passed beside it as text.
        repo.addPrescription(bid, rx, minutesFrom(now, -30).toString());

        // ---- pharmacy
        int serial = 0;
        // Captures by reference because each call advances serial. A braced list is evaluated left
        // to right, so the ids run from mb_example_1 to mb_example_5 in list order.
        auto batch = [&](const char* name, const char* salt, const char* batchNo, int days, double mrp, int stock,
                         int stripSize, bool scheduleH) {
            MedicineBatch b;
            b.id = QStringLiteral("mb_example_") + QString::number(++serial);
            b.name = ex(name);
            b.salt = QString::fromUtf8(salt);
            b.batchNo = QString::fromUtf8(batchNo);
            // Relative expiry keeps the samples useful on any start date: the batches at 45 and 28
            // days count as near expiry at `now`, those at 340, 420 and 650 do not.
            b.expiry = daysFrom(now, days);
            b.stripMrp = mrp;
            b.stock = stock;
            b.stripSize = stripSize;
            b.scheduleH = scheduleH;
            return b;
        };
        const QList<MedicineBatch> batches = {
            batch("Dolo 650 Tablet", "Paracetamol 650mg", "DL-9821", 420, 30.5, 140, 15, false),
            batch("Augmentin 625 Duo", "Amoxycillin (500mg) + Clavulanic Acid (125mg)", "AG-4029", 45, 200, 18, 10,
                  true),
            batch("Pantocid 40mg Tablet", "Pantoprazole 40mg", "PT-1120", 650, 145, 65, 15, false),
            batch("Azithral 500mg", "Azithromycin 500mg", "AZ-7721", 28, 118, 24, 5, true),
            batch("Montair LC Tablet", "Montelukast (10mg) + Levocetirizine (5mg)", "ML-8812", 340, 215, 42, 10,
                  false),
        };
        newestFirst(batches, [&](const MedicineBatch& b) { repo.addBatch(bid, b); });

        ScheduleHEntry entry;
        // Picked by position: index 1 is the Augmentin batch, whose number is repeated as a
        // literal below. Reordering the batches would make name and number disagree.
        entry.medicineName = batches.at(1).name;
        entry.batchNo = QStringLiteral("AG-4029");
        entry.patientName = ex("Neha Gupta");
        entry.doctorName = doctors.first().name;
        entry.doctorRegNo = QStringLiteral("MCI-84920");
        entry.quantity = 10;
        // 180 minutes before `now`.
        entry.time = minutesFrom(now, -3 * 60);
        repo.addScheduleH(bid, entry);

        // ---- workshop
        auto card = [](const char* id, const char* customer, const char* phone, const char* vehicle,
                       const char* service, const char* technician, JobStatus status, double parts, double labour,
                       const char* complaint) {
            JobCard c;
            c.id = QString::fromUtf8(id);
            c.customerName = ex(customer);
            c.phone = QString::fromUtf8(phone);
            c.vehicle = QString::fromUtf8(vehicle);
            c.service = QString::fromUtf8(service);
            c.technician = QString::fromUtf8(technician);
            c.status = status;
            c.partsCost = parts;
            c.laborCost = labour;
            // Derived rather than typed in, so total always equals parts plus labour: 3450 + 1800
            // = 5250 for the first card. The parts list stays empty, leaving partsCost as a lump
            // sum.
            c.total = parts + labour;
            c.complaint = QString::fromUtf8(complaint);
            return c;
        };
        const QList<JobCard> cards = {
            card("JC-2026-041", "Vikram Singh", "9812345670", "Hyundai Creta MH12 EF 9922",
                 "Periodic 40,000 KM Major Service", "Ramesh", JobStatus::inProgress, 3450, 1800,
                 "Engine oil replacement, brake pad grinding noise, AC filter cleaning"),
            card("JC-2026-042", "Ananya Iyer", "9988776655", "iPhone 14 Pro Max", "Display Replacement & Battery Check",
                 "Arjun", JobStatus::ready, 8500, 1200, "Green lines on OLED screen after accidental drop"),
            card("JC-2026-043", "Imran Shaikh", "9090909090", "Royal Enfield Classic 350", "Clutch Cable & Chain Sprocket",
                 "Salim", JobStatus::received, 1200, 650, "Hard clutch lever and loose drive chain"),
        };
        // None of the cards is delivered, which agrees with their missing invoice ids.
        newestFirst(cards, [&](const JobCard& c) { repo.addJobCard(bid, c); });
    });
}

}  // namespace tijorix
