#include "sectors/sector_service.h"

#include "sectors/sector_settings.h"

#include "platform/clock.h"
#include "platform/platform.h"
#include "platform/preferences_store.h"
#include "foundation/log.h"

#include <exception>

namespace tijorix {

namespace {

constexpr qint64 kMicrosPerMinute = qint64(60) * 1000 * 1000;
constexpr qint64 kMicrosPerDay = 24 * 60 * kMicrosPerMinute;

Timestamp minutesFrom(const Timestamp& t, qint64 minutes) {
    return Timestamp::fromMicros(t.micros() + minutes * kMicrosPerMinute);
}

Timestamp daysFrom(const Timestamp& t, qint64 days) {
    return Timestamp::fromMicros(t.micros() + days * kMicrosPerDay);
}

KotItem dish(const char* name, int quantity, const char* portion, double price,
             std::optional<QString> note = std::nullopt) {
    return KotItem{QString::fromUtf8(name), quantity, QString::fromUtf8(portion), price, std::move(note)};
}

QString exceptionText(std::exception_ptr e) {
    try {
        if (e) std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return QString::fromUtf8(ex.what());
    } catch (...) {
    }
    return QStringLiteral("unknown error");
}

}  // namespace

SectorService::SectorService(QObject* parent) : QObject(parent) { _initSectorData(); }

SectorService::~SectorService() = default;


// ---- sector --------------------------------------------------------------------------

void SectorService::load() {
    try {
        const auto stored = SectorSettings().activeSector();
        if (stored) sector_ = parseSector(*stored);
    } catch (...) {
        debugLog(QStringLiteral("SectorService load error: ") + exceptionText(std::current_exception()));
    }
}

void SectorService::setActiveSector(BusinessSector sector) {
    if (sector == sector_) return;
    sector_ = sector;
    Q_EMIT changed();
    try {
        SectorSettings().setActiveSector(sectorName(sector));
    } catch (...) {
        debugLog(QStringLiteral("SectorService setActiveSector error: ") +
                 exceptionText(std::current_exception()));
    }
}

// ---- restaurant ----------------------------------------------------------------------

QString SectorService::nextKotId(qint64 millis) const {
    auto idFor = [](qint64 ms) -> QString {
        const QString digits = QString::number(ms);
        return QStringLiteral("KOT-") + digits.right(5).rightJustified(5, QLatin1Char('0'));
    };
    auto taken = [this](const QString& id) {
        for (const auto& k : kots_)
            if (k.id == id) return true;
        return false;
    };
    // Five digits repeat every 100 seconds and a fixed clock repeats them at
    // once; step on to the next free number so ids stay unique.
    QString id = idFor(millis);
    for (int step = 0; step < 100000 && taken(id); ++step) id = idFor(++millis);
    return id;
}

KotTicket SectorService::addKotOrder(const std::optional<QString>& notes, const QList<KotItem>& items,
                                     const QString& tableId) {
    const Timestamp now = Platform::clock().now();
    KotTicket ticket;
    ticket.id = nextKotId(now.millis());
    ticket.tableId = tableId;
    ticket.captain = QString::fromLatin1(kCounterCaptain);
    ticket.items = items;
    ticket.status = KotStatus::pending;
    ticket.notes = notes;
    ticket.createdAt = now;
    kots_.prepend(ticket);

    for (auto& table : tables_) {
        if (table.id.compare(tableId, Qt::CaseInsensitive) == 0) {
            table.activeOrders.append(items);
            break;
        }
    }
    Q_EMIT changed();
    return ticket;
}

bool SectorService::updateKotStatus(const QString& ticketId, KotStatus status) {
    for (auto& k : kots_) {
        if (k.id == ticketId) {
            k.status = status;
            Q_EMIT changed();
            return true;
        }
    }
    return false;
}

// ---- pharmacy ------------------------------------------------------------------------

void SectorService::addMedicineBatch(const MedicineBatch& batch) {
    batches_.prepend(batch);
    Q_EMIT changed();
}

QList<MedicineBatch> SectorService::nearExpiryMedicines() const {
    const Timestamp now = Platform::clock().now();
    QList<MedicineBatch> out;
    for (const auto& b : batches_)
        if (b.isNearExpiry(now)) out.append(b);
    return out;
}

QList<MedicineBatch> SectorService::findSubstitutesBySalt(const QString& query) const {
    const QString q = query.toLower();
    QList<MedicineBatch> out;
    for (const auto& b : batches_)
        if (b.salt.toLower().contains(q) || b.name.toLower().contains(q)) out.append(b);
    return out;
}

// ---- clinic --------------------------------------------------------------------------

Patient SectorService::registerOpdPatient(int age, const QString& complaint, const QString& department,
                                          const QString& gender, const QString& name,
                                          const QString& phone, const PatientVitals& vitals) {
    const int n = int(patients_.size());
    Patient p;
    p.uhid = QStringLiteral("UHID-2026-") + QString::number(n + 100);
    p.name = name;
    p.age = age;
    p.gender = gender;
    p.phone = phone;
    p.bloodGroup = std::nullopt;
    p.department = department;
    p.complaint = complaint;
    p.vitals = vitals;
    p.token = n + 14;
    p.status = QString::fromLatin1(Patient::kWaiting);
    patients_.prepend(p);
    Q_EMIT changed();
    return p;
}

void SectorService::savePrescription(const Prescription& prescription) {
    prescriptions_.prepend(prescription);
    for (auto& p : patients_) {
        if (p.uhid == prescription.uhid) {
            p.status = QString::fromLatin1(Patient::kCompleted);
            break;
        }
    }
    Q_EMIT changed();
}

// ---- workshop ------------------------------------------------------------------------

void SectorService::addJobCard(const JobCard& card) {
    jobCards_.prepend(card);
    Q_EMIT changed();
}

bool SectorService::updateJobStatus(const QString& jobCardId) {
    for (auto& c : jobCards_) {
        if (c.id == jobCardId) {
            c.status = JobStatus::delivered;
            Q_EMIT changed();
            return true;
        }
    }
    return false;
}

// ---- sample rows ---------------------------------------------------------------------

void SectorService::_initSectorData() {
    const Timestamp now = Platform::clock().now();
    _initRestaurant(now);
    _initHospital();
    _initPharmacy(now);
    _initServices();
}

void SectorService::_initRestaurant(const Timestamp& now) {
    tables_ = {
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

    KotTicket first;
    first.id = QStringLiteral("KOT-101");
    first.tableId = QStringLiteral("T-02");
    first.captain = QStringLiteral("Captain Ravi");
    first.items = {dish("Paneer Tikka Masala", 1, "Full", 320), dish("Butter Naan", 4, "Regular", 45)};
    first.status = KotStatus::cooking;
    first.notes = QStringLiteral("Make paneer medium spicy");
    first.createdAt = minutesFrom(now, -18);

    KotTicket second;
    second.id = QStringLiteral("KOT-102");
    second.tableId = QStringLiteral("Takeaway-1");
    second.captain = QStringLiteral("Counter Staff");
    second.items = {dish("Chicken Dum Biryani", 1, "Full", 350)};
    second.status = KotStatus::ready;
    second.notes = QStringLiteral("Packed with paper bag & mint chutney");
    second.createdAt = minutesFrom(now, -8);

    kots_ = {first, second};
}

void SectorService::_initHospital() {
    doctors_ = {
        {QStringLiteral("Dr. Anil Mehta"), QStringLiteral("General OPD")},
        {QStringLiteral("Dr. Priya Nair"), QStringLiteral("Orthopedics")},
        {QStringLiteral("Dr. Sameer Kulkarni"), QStringLiteral("Pediatrics")},
    };

    auto patient = [](const char* uhid, const char* name, int age, const char* gender, const char* phone,
                      const char* blood, const char* department, const char* complaint, const char* bp,
                      int pulse, double temperature, int spo2, double weight, int token,
                      const char* status) {
        Patient p;
        p.uhid = QString::fromUtf8(uhid);
        p.name = QString::fromUtf8(name);
        p.age = age;
        p.gender = QString::fromUtf8(gender);
        p.phone = QString::fromUtf8(phone);
        p.bloodGroup = QString::fromUtf8(blood);
        p.department = QString::fromUtf8(department);
        p.complaint = QString::fromUtf8(complaint);
        p.vitals = PatientVitals{QString::fromUtf8(bp), pulse, temperature, spo2, weight};
        p.token = token;
        p.status = QString::fromUtf8(status);
        return p;
    };
    patients_ = {
        patient("UHID-2026-081", "Rajesh Kumar", 48, "Male", "9820011223", "B+", "General OPD",
                "High fever for 3 days with severe body ache", "130/84", 92, 101.4, 98, 74.0, 14,
                Patient::kInConsult),
        patient("UHID-2026-082", "Sunita Sharma", 35, "Female", "9876543210", "O+", "Orthopedics",
                "Knee joint pain during stair climbing", "118/76", 74, 98.6, 99, 62.0, 15,
                Patient::kWaiting),
        patient("UHID-2026-083", "Aarav Patil", 6, "Male", "9123456780", "A+", "Pediatrics",
                "Dry cough and throat irritation", "100/65", 104, 99.2, 99, 19.5, 16,
                Patient::kWaiting),
    };

    auto bed = [](const char* ward, const char* bedNo, double rate, const char* patientName,
                  const char* uhid) {
        HospitalBed b;
        b.ward = QString::fromUtf8(ward);
        b.bedNo = QString::fromUtf8(bedNo);
        b.dailyRate = rate;
        if (patientName) {
            b.status = BedStatus::occupied;
            b.patientName = QString::fromUtf8(patientName);
            b.patientUhid = QString::fromUtf8(uhid);
        }
        return b;
    };
    beds_ = {
        bed("ICU", "ICU-01", 4500, "Mohan Lal", "UHID-2026-077"),
        bed("ICU", "ICU-02", 4500, nullptr, nullptr),
        bed("Deluxe Room", "DX-201", 3000, "Kavita Joshi", "UHID-2026-079"),
        bed("Deluxe Room", "DX-202", 3000, nullptr, nullptr),
        bed("General Ward", "GW-01", 1200, "Suresh Yadav", "UHID-2026-080"),
        bed("General Ward", "GW-02", 1200, nullptr, nullptr),
    };

    Prescription rx;
    rx.uhid = QStringLiteral("UHID-2026-081");
    rx.patientName = patients_.first().name;
    rx.doctor = doctors_.first().name + QStringLiteral(" (MD)");
    rx.diagnosis = QStringLiteral("Acute Viral Fever with Myalgia");
    rx.medicines = {
        {QStringLiteral("Tab. Paracetamol 650mg (Dolo)"), QStringLiteral("1-1-1"), QStringLiteral("After Meals"), 3},
        {QStringLiteral("Tab. Pantoprazole 40mg"), QStringLiteral("1-0-0"), QStringLiteral("Before Breakfast"), 5},
        {QStringLiteral("Cap. Vitamin C 500mg"), QStringLiteral("0-1-0"), QStringLiteral("After Lunch"), 7},
    };
    rx.labTests = {QStringLiteral("Complete Blood Count (CBC)"), QStringLiteral("Dengue NS1 Antigen")};
    rx.advice = QStringLiteral("Drink warm fluids, complete bed rest for 48 hours.");
    prescriptions_ = {rx};
}

void SectorService::_initPharmacy(const Timestamp& now) {
    auto batch = [&now](const char* name, const char* salt, const char* batchNo, int days, double mrp,
                        int stock, int stripSize, bool scheduleH) {
        return MedicineBatch{QString::fromUtf8(name), QString::fromUtf8(salt), QString::fromUtf8(batchNo),
                             daysFrom(now, days), mrp, stock, stripSize, scheduleH};
    };
    batches_ = {
        batch("Dolo 650 Tablet", "Paracetamol 650mg", "DL-9821", 420, 30.5, 140, 15, false),
        batch("Augmentin 625 Duo", "Amoxycillin (500mg) + Clavulanic Acid (125mg)", "AG-4029", 45, 200, 18,
              10, true),
        batch("Pantocid 40mg Tablet", "Pantoprazole 40mg", "PT-1120", 650, 145, 65, 15, false),
        batch("Azithral 500mg", "Azithromycin 500mg", "AZ-7721", 28, 118, 24, 5, true),
        batch("Montair LC Tablet", "Montelukast (10mg) + Levocetirizine (5mg)", "ML-8812", 340, 215, 42, 10,
              false),
    };

    ScheduleHEntry entry;
    entry.medicineName = QStringLiteral("Augmentin 625 Duo");
    entry.batchNo = QStringLiteral("AG-4029");
    entry.patientName = QStringLiteral("Neha Gupta");
    entry.doctorName = QStringLiteral("Dr. Anil Mehta");
    entry.doctorRegNo = QStringLiteral("MCI-84920");
    entry.quantity = 10;
    entry.time = minutesFrom(now, -3 * 60);
    scheduleH_ = {entry};
}

void SectorService::_initServices() {
    auto card = [](const char* id, const char* customer, const char* phone, const char* vehicle,
                   const char* service, const char* technician, JobStatus status, double parts,
                   double labour, double total, const char* complaint) {
        return JobCard{QString::fromUtf8(id),      QString::fromUtf8(customer), QString::fromUtf8(phone),
                       QString::fromUtf8(vehicle), QString::fromUtf8(service),  QString::fromUtf8(technician),
                       status,                     parts,                       labour,
                       total,                      QString::fromUtf8(complaint)};
    };
    jobCards_ = {
        card("JC-2026-041", "Vikram Singh", "9812345670", "Hyundai Creta MH12 EF 9922",
             "Periodic 40,000 KM Major Service", "Ramesh", JobStatus::inProgress, 3450, 1800, 5250,
             "Engine oil replacement, brake pad grinding noise, AC filter cleaning"),
        card("JC-2026-042", "Ananya Iyer", "9988776655", "iPhone 14 Pro Max",
             "Display Replacement & Battery Check", "Arjun", JobStatus::ready, 8500, 1200, 9700,
             "Green lines on OLED screen after accidental drop"),
        card("JC-2026-043", "Imran Shaikh", "9090909090", "Royal Enfield Classic 350",
             "Clutch Cable & Chain Sprocket", "Salim", JobStatus::received, 1200, 650, 1850,
             "Hard clutch lever and loose drive chain"),
    };
}

}  // namespace tijorix
