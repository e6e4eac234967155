#include "sectors/sector_service.h"

#include "platform/platform.h"
#include "support/failing_preferences_store.h"
#include "support/test_env.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace tijorix {
namespace {

using testing::ts;

constexpr qint64 kMinute = qint64(60) * 1000 * 1000;
constexpr qint64 kDay = 24 * 60 * kMinute;

QStringList batchNames(const QList<MedicineBatch>& batches) {
    QStringList out;
    for (const auto& b : batches) out << b.name;
    return out;
}

const RestaurantTable& tableById(const SectorService& s, const QString& id) {
    for (const auto& t : s.tables())
        if (t.id == id) return t;
    throw std::runtime_error("no table " + id.toStdString());
}

// A fresh service seeded at the fixed test time, with a spy on changed().
class SectorServiceTest : public testing::EnvTest {
protected:
    Timestamp seededAt = env.clock().now();
    SectorService service;
    QSignalSpy spy{&service, &SectorService::changed};
};

// ---- seed rows --------------------------------------------------------------------------

TEST_F(SectorServiceTest, SeedsRestaurantTablesAndTickets) {
    QStringList ids;
    for (const auto& t : service.tables()) ids << t.id;
    EXPECT_EQ(ids, (QStringList{"T-01", "T-02", "T-03", "T-04", "T-05", "T-06", "Takeaway-1"}));

    const auto& t02 = tableById(service, "T-02").activeOrders;
    ASSERT_EQ(t02.size(), 3);
    EXPECT_EQ(t02[1], (KotItem{"Butter Naan", 4, "Regular", 45, std::nullopt}));
    EXPECT_EQ(tableById(service, "T-04").activeOrders.size(), 4);
    EXPECT_EQ(tableById(service, "T-04").activeOrders[3], (KotItem{"Gulab Jamun (2 pcs)", 2, "Regular", 90, std::nullopt}));
    const auto& takeaway = tableById(service, "Takeaway-1").activeOrders;
    ASSERT_EQ(takeaway.size(), 3);
    EXPECT_EQ(takeaway[0], (KotItem{"Chicken Dum Biryani", 1, "Full", 350, QStringLiteral("Extra raita")}));
    EXPECT_EQ(takeaway[2].name, "Packaging Charge");
    EXPECT_TRUE(tableById(service, "T-01").activeOrders.isEmpty());

    ASSERT_EQ(service.kots().size(), 2);
    const KotTicket& k1 = service.kots()[0];
    EXPECT_EQ(k1.id, "KOT-101");
    EXPECT_EQ(k1.tableId, "T-02");
    EXPECT_EQ(k1.status, KotStatus::cooking);
    EXPECT_EQ(k1.notes, QStringLiteral("Make paneer medium spicy"));
    EXPECT_EQ(k1.items.size(), 2);
    EXPECT_EQ(k1.createdAt.micros(), seededAt.micros() - 18 * kMinute);
    const KotTicket& k2 = service.kots()[1];
    EXPECT_EQ(k2.id, "KOT-102");
    EXPECT_EQ(k2.tableId, "Takeaway-1");
    EXPECT_EQ(k2.captain, "Counter Staff");
    EXPECT_EQ(k2.status, KotStatus::ready);
    EXPECT_EQ(k2.notes, QStringLiteral("Packed with paper bag & mint chutney"));
    EXPECT_EQ(k2.items, (QList<KotItem>{{"Chicken Dum Biryani", 1, "Full", 350, std::nullopt}}));
    EXPECT_EQ(k2.createdAt.micros(), seededAt.micros() - 8 * kMinute);
}

TEST_F(SectorServiceTest, SeedsClinicRows) {
    EXPECT_EQ(service.doctors().size(), 3);

    struct Row { const char* uhid; int age; const char* gender; const char* blood; const char* dept;
                 const char* bp; int pulse; double temp; int spo2; double weight; int token; const char* status; };
    const Row rows[] = {
        {"UHID-2026-081", 48, "Male", "B+", "General OPD", "130/84", 92, 101.4, 98, 74.0, 14, "In Consult"},
        {"UHID-2026-082", 35, "Female", "O+", "Orthopedics", "118/76", 74, 98.6, 99, 62.0, 15, "Waiting"},
        {"UHID-2026-083", 6, "Male", "A+", "Pediatrics", "100/65", 104, 99.2, 99, 19.5, 16, "Waiting"},
    };
    ASSERT_EQ(service.patients().size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(rows[i].uhid);
        const Patient& p = service.patients()[i];
        EXPECT_EQ(p.uhid, rows[i].uhid);
        EXPECT_EQ(p.age, rows[i].age);
        EXPECT_EQ(p.gender, rows[i].gender);
        EXPECT_EQ(p.bloodGroup, QString(rows[i].blood));
        EXPECT_EQ(p.department, rows[i].dept);
        EXPECT_EQ(p.vitals, (PatientVitals{QString(rows[i].bp), rows[i].pulse, rows[i].temp, rows[i].spo2, rows[i].weight}));
        EXPECT_EQ(p.token, rows[i].token);
        EXPECT_EQ(p.status, rows[i].status);
        EXPECT_FALSE(p.name.isEmpty());
        EXPECT_FALSE(p.phone.isEmpty());
    }
    EXPECT_EQ(service.patients()[0].complaint, "High fever for 3 days with severe body ache");
    EXPECT_EQ(service.patients()[2].complaint, "Dry cough and throat irritation");

    struct BedRow { const char* ward; const char* bed; BedStatus status; double rate; const char* uhid; };
    const BedRow beds[] = {
        {"ICU", "ICU-01", BedStatus::occupied, 4500, "UHID-2026-077"},
        {"ICU", "ICU-02", BedStatus::available, 4500, nullptr},
        {"Deluxe Room", "DX-201", BedStatus::occupied, 3000, "UHID-2026-079"},
        {"Deluxe Room", "DX-202", BedStatus::available, 3000, nullptr},
        {"General Ward", "GW-01", BedStatus::occupied, 1200, "UHID-2026-080"},
        {"General Ward", "GW-02", BedStatus::available, 1200, nullptr},
    };
    ASSERT_EQ(service.beds().size(), 6);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(beds[i].bed);
        const HospitalBed& b = service.beds()[i];
        EXPECT_EQ(b.ward, beds[i].ward);
        EXPECT_EQ(b.bedNo, beds[i].bed);
        EXPECT_EQ(b.status, beds[i].status);
        EXPECT_EQ(b.dailyRate, beds[i].rate);
        EXPECT_EQ(b.patientUhid.has_value(), beds[i].uhid != nullptr);
        EXPECT_EQ(b.patientName.has_value(), beds[i].uhid != nullptr);
        if (beds[i].uhid) {
            EXPECT_EQ(*b.patientUhid, beds[i].uhid);
        }
    }

    ASSERT_EQ(service.prescriptions().size(), 1);
    const Prescription& rx = service.prescriptions()[0];
    EXPECT_EQ(rx.uhid, "UHID-2026-081");
    EXPECT_EQ(rx.patientName, service.patients()[0].name);
    EXPECT_TRUE(rx.doctor.endsWith(" (MD)")) << rx.doctor.toStdString();
    EXPECT_EQ(rx.diagnosis, "Acute Viral Fever with Myalgia");
    EXPECT_EQ(rx.medicines, (QList<PrescriptionMedicine>{
                                {"Tab. Paracetamol 650mg (Dolo)", "1-1-1", "After Meals", 3},
                                {"Tab. Pantoprazole 40mg", "1-0-0", "Before Breakfast", 5},
                                {"Cap. Vitamin C 500mg", "0-1-0", "After Lunch", 7}}));
    EXPECT_EQ(rx.labTests, (QStringList{"Complete Blood Count (CBC)", "Dengue NS1 Antigen"}));
    EXPECT_EQ(rx.advice, "Drink warm fluids, complete bed rest for 48 hours.");
}

TEST_F(SectorServiceTest, SeedsPharmacyRows) {
    struct BatchRow { const char* name; const char* salt; const char* batchNo; int days; double mrp;
                      int stock; int strip; bool schH; };
    const BatchRow rows[] = {
        {"Dolo 650 Tablet", "Paracetamol 650mg", "DL-9821", 420, 30.5, 140, 15, false},
        {"Augmentin 625 Duo", "Amoxycillin (500mg) + Clavulanic Acid (125mg)", "AG-4029", 45, 200, 18, 10, true},
        {"Pantocid 40mg Tablet", "Pantoprazole 40mg", "PT-1120", 650, 145, 65, 15, false},
        {"Azithral 500mg", "Azithromycin 500mg", "AZ-7721", 28, 118, 24, 5, true},
        {"Montair LC Tablet", "Montelukast (10mg) + Levocetirizine (5mg)", "ML-8812", 340, 215, 42, 10, false},
    };
    ASSERT_EQ(service.batches().size(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(rows[i].name);
        const auto& r = rows[i];
        EXPECT_EQ(service.batches()[i],
                  (MedicineBatch{r.name, r.salt, r.batchNo, Timestamp::fromMicros(seededAt.micros() + r.days * kDay),
                                 r.mrp, r.stock, r.strip, r.schH}));
    }

    ASSERT_EQ(service.scheduleH().size(), 1);
    const ScheduleHEntry& e = service.scheduleH()[0];
    EXPECT_EQ(e.medicineName, "Augmentin 625 Duo");
    EXPECT_EQ(e.batchNo, "AG-4029");
    EXPECT_EQ(e.doctorRegNo, "MCI-84920");
    EXPECT_EQ(e.quantity, 10);
    EXPECT_EQ(e.time.micros(), seededAt.micros() - 180 * kMinute);
    EXPECT_FALSE(e.patientName.isEmpty());
    EXPECT_FALSE(e.doctorName.isEmpty());
}

TEST_F(SectorServiceTest, SeedsJobCards) {
    struct CardRow { const char* id; const char* vehicle; const char* service; JobStatus status;
                     double parts; double labour; double total; const char* complaint; };
    const CardRow rows[] = {
        {"JC-2026-041", "Hyundai Creta MH12 EF 9922", "Periodic 40,000 KM Major Service", JobStatus::inProgress,
         3450, 1800, 5250, "Engine oil replacement, brake pad grinding noise, AC filter cleaning"},
        {"JC-2026-042", "iPhone 14 Pro Max", "Display Replacement & Battery Check", JobStatus::ready, 8500, 1200,
         9700, "Green lines on OLED screen after accidental drop"},
        {"JC-2026-043", "Royal Enfield Classic 350", "Clutch Cable & Chain Sprocket", JobStatus::received, 1200,
         650, 1850, "Hard clutch lever and loose drive chain"},
    };
    ASSERT_EQ(service.jobCards().size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(rows[i].id);
        const JobCard& c = service.jobCards()[i];
        EXPECT_EQ(c.id, rows[i].id);
        EXPECT_EQ(c.vehicle, rows[i].vehicle);
        EXPECT_EQ(c.service, rows[i].service);
        EXPECT_EQ(c.status, rows[i].status);
        EXPECT_EQ(c.partsCost, rows[i].parts);
        EXPECT_EQ(c.laborCost, rows[i].labour);
        EXPECT_EQ(c.total, rows[i].total);
        EXPECT_EQ(c.complaint, rows[i].complaint);
        EXPECT_FALSE(c.customerName.isEmpty());
        EXPECT_FALSE(c.technician.isEmpty());
    }
}

TEST_F(SectorServiceTest, StartsRetailWithoutTouchingTheStore) {
    EXPECT_EQ(service.sector(), BusinessSector::retail);
    EXPECT_TRUE(env.prefs().all().isEmpty());
}

// ---- pharmacy ---------------------------------------------------------------------------

TEST_F(SectorServiceTest, NearExpiryAfterSeedingIsAugmentinThenAzithral) {
    EXPECT_EQ(batchNames(service.nearExpiryMedicines()),
              (QStringList{"Augmentin 625 Duo", "Azithral 500mg"}));
}

TEST_F(SectorServiceTest, NearExpiryFollowsTheClock) {
    // 300 days on: Montair (340) is near, Augmentin and Azithral have expired.
    env.clock().advanceMillis(300 * kDay / 1000);
    EXPECT_EQ(batchNames(service.nearExpiryMedicines()), (QStringList{"Montair LC Tablet"}));
}

TEST_F(SectorServiceTest, AddedBatchGoesFirstAndCountsForNearExpiry) {
    MedicineBatch b{"Crocin Advance", "Paracetamol 500mg", "CR-1", Timestamp::fromMicros(seededAt.micros() + 10 * kDay),
                    20, 50, 15, false};
    service.addMedicineBatch(b);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(service.batches().size(), 6);
    EXPECT_EQ(service.batches().first(), b);
    EXPECT_EQ(batchNames(service.nearExpiryMedicines()),
              (QStringList{"Crocin Advance", "Augmentin 625 Duo", "Azithral 500mg"}));
}

TEST_F(SectorServiceTest, FindSubstitutesBySaltOrNameIgnoringCase) {
    struct Case { const char* query; QStringList expected; };
    const Case cases[] = {
        {"PARACETAMOL", {"Dolo 650 Tablet"}},
        {"dolo", {"Dolo 650 Tablet"}},
        {"500mg", {"Augmentin 625 Duo", "Azithral 500mg"}},
        {"clavulanic", {"Augmentin 625 Duo"}},
        {"Tablet", {"Dolo 650 Tablet", "Pantocid 40mg Tablet", "Montair LC Tablet"}},
        {"insulin", {}},
        {"", {"Dolo 650 Tablet", "Augmentin 625 Duo", "Pantocid 40mg Tablet", "Azithral 500mg", "Montair LC Tablet"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(batchNames(service.findSubstitutesBySalt(c.query)), c.expected);
    }
    EXPECT_EQ(spy.count(), 0);
}

// ---- clinic -----------------------------------------------------------------------------

TEST_F(SectorServiceTest, RegisteredPatientsGetNextUhidAndTokenAtTheFront) {
    const PatientVitals vitals{QStringLiteral("120/80"), 80, 98.4, std::nullopt, std::nullopt};
    const Patient p = service.registerOpdPatient(30, "Headache", "General OPD", "Female", "Meera Das",
                                                 "9000000001", vitals);
    EXPECT_EQ(p.uhid, "UHID-2026-103");
    EXPECT_EQ(p.token, 17);
    EXPECT_EQ(p.status, "Waiting");
    EXPECT_FALSE(p.bloodGroup.has_value());
    EXPECT_EQ(service.patients().first(), p);
    EXPECT_EQ(p.name, "Meera Das");
    EXPECT_EQ(p.age, 30);
    EXPECT_EQ(p.complaint, "Headache");
    EXPECT_EQ(p.department, "General OPD");
    EXPECT_EQ(p.gender, "Female");
    EXPECT_EQ(p.phone, "9000000001");
    EXPECT_EQ(p.vitals, vitals);

    const Patient q = service.registerOpdPatient(60, "Back pain", "Orthopedics", "Male", "Gopal Rao", "", {});
    EXPECT_EQ(q.uhid, "UHID-2026-104");
    EXPECT_EQ(q.token, 18);
    EXPECT_EQ(service.patients().size(), 5);
    EXPECT_EQ(service.patients()[0].uhid, "UHID-2026-104");
    EXPECT_EQ(service.patients()[1].uhid, "UHID-2026-103");
    EXPECT_EQ(spy.count(), 2);
}

TEST_F(SectorServiceTest, SavingPrescriptionCompletesOnlyThatPatient) {
    Prescription rx;
    rx.uhid = "UHID-2026-082";
    rx.patientName = service.patients()[1].name;
    rx.diagnosis = "";
    service.savePrescription(rx);
    EXPECT_EQ(spy.count(), 1);
    ASSERT_EQ(service.prescriptions().size(), 2);
    EXPECT_EQ(service.prescriptions().first(), rx);
    EXPECT_EQ(service.patients()[0].status, "In Consult");
    EXPECT_EQ(service.patients()[1].status, "Completed");
    EXPECT_EQ(service.patients()[2].status, "Waiting");
}

TEST_F(SectorServiceTest, PrescriptionForUnknownUhidIsStillSaved) {
    const auto before = service.patients();
    Prescription rx;
    rx.uhid = "UHID-2026-999";
    service.savePrescription(rx);
    EXPECT_EQ(service.prescriptions().first().uhid, "UHID-2026-999");
    EXPECT_EQ(service.patients(), before);
    EXPECT_EQ(spy.count(), 1);
}

// ---- restaurant ---------------------------------------------------------------------------

TEST_F(SectorServiceTest, KotOrderMatchesTableIgnoringCase) {
    const QList<KotItem> items{{"Masala Dosa", 2, "Full", 120, QStringLiteral("No onion")}};
    const KotTicket k = service.addKotOrder(QStringLiteral("Fast please"), items, "t-04");

    EXPECT_EQ(k.id, "KOT-" + QString::number(seededAt.millis()).right(5));
    EXPECT_EQ(k.tableId, "t-04");
    EXPECT_EQ(k.captain, "Captain Counter");
    EXPECT_EQ(k.items, items);
    EXPECT_EQ(k.status, KotStatus::pending);
    EXPECT_EQ(k.notes, QStringLiteral("Fast please"));
    EXPECT_EQ(k.createdAt, seededAt);
    EXPECT_EQ(service.kots().size(), 3);
    EXPECT_EQ(service.kots().first(), k);

    const auto& t04 = tableById(service, "T-04").activeOrders;
    ASSERT_EQ(t04.size(), 5);
    EXPECT_EQ(t04.last(), items.first());
    EXPECT_EQ(tableById(service, "T-02").activeOrders.size(), 3);
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(SectorServiceTest, KotOrderForUnknownTableChangesNoTable) {
    const auto tablesBefore = service.tables();
    service.addKotOrder(std::nullopt, {{"Chai", 2, "Regular", 20, std::nullopt}}, "Rooftop-9");
    EXPECT_EQ(service.kots().size(), 3);
    EXPECT_EQ(service.kots().first().tableId, "Rooftop-9");
    EXPECT_FALSE(service.kots().first().notes.has_value());
    EXPECT_EQ(service.tables(), tablesBefore);
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(SectorServiceTest, KotIdKeepsLeadingZerosOfTheLastFiveDigits) {
    env.clock().set(Timestamp::fromMillis(1773570600042));
    EXPECT_EQ(service.addKotOrder(std::nullopt, {}, "T-01").id, "KOT-00042");
}

TEST_F(SectorServiceTest, KotIdsStayUniqueWhenTheClockRepeats) {
    // The fixed test clock never moves: every ticket would get the same five
    // digits, and a status change would land on the wrong ticket.
    const QString a = service.addKotOrder(std::nullopt, {}, "T-01").id;
    const QString b = service.addKotOrder(std::nullopt, {}, "T-03").id;
    env.clock().advanceMillis(100000);  // five digits wrap after 100 seconds
    const QString c = service.addKotOrder(std::nullopt, {}, "T-05").id;
    EXPECT_NE(a, b);
    EXPECT_NE(a, c);
    EXPECT_NE(b, c);
    for (const QString& id : {a, b, c}) EXPECT_TRUE(QRegularExpression("^KOT-\\d{5}$").match(id).hasMatch()) << id.toStdString();

    ASSERT_TRUE(service.updateKotStatus(a, KotStatus::served));
    EXPECT_EQ(service.kots()[2].id, a);
    EXPECT_EQ(service.kots()[2].status, KotStatus::served);
    EXPECT_EQ(service.kots()[0].status, KotStatus::pending);
    EXPECT_EQ(service.kots()[1].status, KotStatus::pending);
}

TEST_F(SectorServiceTest, UpdateKotStatusChangesOnlyThatTicket) {
    EXPECT_TRUE(service.updateKotStatus("KOT-102", KotStatus::served));
    EXPECT_EQ(service.kots()[1].status, KotStatus::served);
    EXPECT_EQ(service.kots()[0].status, KotStatus::cooking);
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(SectorServiceTest, UpdateKotStatusWithUnknownIdChangesNothing) {
    const auto before = service.kots();
    EXPECT_FALSE(service.updateKotStatus("KOT-999", KotStatus::served));
    EXPECT_EQ(service.kots(), before);
    EXPECT_EQ(spy.count(), 0);
}

// ---- workshop ---------------------------------------------------------------------------

TEST_F(SectorServiceTest, AddJobCardGoesFirst) {
    JobCard card{"JC-2026-103", "Pooja", "9000000002", "Honda Activa", "Standard Service", "Ramesh",
                 JobStatus::received, 300, 200, 500, "Brake noise"};
    service.addJobCard(card);
    EXPECT_EQ(service.jobCards().size(), 4);
    EXPECT_EQ(service.jobCards().first(), card);
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(SectorServiceTest, UpdateJobStatusDeliversThatCard) {
    EXPECT_TRUE(service.updateJobStatus("JC-2026-042"));
    EXPECT_EQ(service.jobCards()[1].status, JobStatus::delivered);
    EXPECT_EQ(service.jobCards()[0].status, JobStatus::inProgress);
    EXPECT_EQ(service.jobCards()[2].status, JobStatus::received);
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(SectorServiceTest, UpdateJobStatusWithUnknownIdChangesNothing) {
    const auto before = service.jobCards();
    EXPECT_FALSE(service.updateJobStatus("JC-2026-999"));
    EXPECT_EQ(service.jobCards(), before);
    EXPECT_EQ(spy.count(), 0);
}

// ---- active sector ------------------------------------------------------------------------

TEST_F(SectorServiceTest, SetActiveSectorNotifiesAndPersists) {
    service.setActiveSector(BusinessSector::pharmacy);
    EXPECT_EQ(service.sector(), BusinessSector::pharmacy);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(env.prefs().getString(SectorService::kSectorKey), QStringLiteral("pharmacy"));

    SectorService restarted;
    EXPECT_EQ(restarted.sector(), BusinessSector::retail);
    restarted.load();
    EXPECT_EQ(restarted.sector(), BusinessSector::pharmacy);
}

TEST_F(SectorServiceTest, SettingTheActiveSectorAgainDoesNothing) {
    service.setActiveSector(BusinessSector::retail);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_FALSE(env.prefs().contains(SectorService::kSectorKey));

    service.setActiveSector(BusinessSector::hospital);
    env.prefs().remove(SectorService::kSectorKey);
    service.setActiveSector(BusinessSector::hospital);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_FALSE(env.prefs().contains(SectorService::kSectorKey));
}

TEST_F(SectorServiceTest, LoadReadsStoredNameWithoutNotifying) {
    struct Case { QVariant stored; BusinessSector expected; };
    const Case cases[] = {
        {QStringLiteral("restaurant"), BusinessSector::restaurant},
        {QStringLiteral("services"), BusinessSector::services},
        {QStringLiteral("bakery"), BusinessSector::retail},
        {QStringLiteral(""), BusinessSector::retail},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        service.setActiveSector(BusinessSector::hospital);
        env.prefs().setValue(SectorService::kSectorKey, c.stored);
        spy.clear();
        service.load();
        EXPECT_EQ(service.sector(), c.expected);
        EXPECT_EQ(spy.count(), 0);
    }
}

TEST_F(SectorServiceTest, LoadWithNothingStoredKeepsTheSector) {
    service.setActiveSector(BusinessSector::hospital);
    env.prefs().remove(SectorService::kSectorKey);
    service.load();
    EXPECT_EQ(service.sector(), BusinessSector::hospital);
}

TEST_F(SectorServiceTest, FailingStoreIsIgnored) {
    Platform::setPrefs(std::make_shared<testing::FailingPreferencesStore>());
    service.load();
    EXPECT_EQ(service.sector(), BusinessSector::retail);
    service.setActiveSector(BusinessSector::services);
    EXPECT_EQ(service.sector(), BusinessSector::services);
    EXPECT_EQ(spy.count(), 1);
    service.load();
    EXPECT_EQ(service.sector(), BusinessSector::services);
}

// ---- lifetime -----------------------------------------------------------------------------

TEST_F(SectorServiceTest, NewServiceBringsBackExactlyTheSampleRows) {
    SectorService pristine;
    service.addKotOrder(std::nullopt, {{"Lassi", 1, "Regular", 60, std::nullopt}}, "T-02");
    service.registerOpdPatient(40, "Cold", "General OPD", "Male", "Hari", "", {});
    service.updateJobStatus("JC-2026-041");
    service.addMedicineBatch({});

    SectorService restarted;
    EXPECT_EQ(restarted.tables(), pristine.tables());
    EXPECT_EQ(restarted.kots(), pristine.kots());
    EXPECT_EQ(restarted.patients(), pristine.patients());
    EXPECT_EQ(restarted.jobCards(), pristine.jobCards());
    EXPECT_EQ(restarted.batches(), pristine.batches());
    EXPECT_NE(service.tables(), restarted.tables());
}

}  // namespace
}  // namespace tijorix
