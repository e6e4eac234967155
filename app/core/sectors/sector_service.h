#pragma once

#include "records/enums.h"
#include "sectors/sector_models.h"
#include "sectors/sector_settings.h"

#include <QObject>
#include <memory>

namespace tijorix {

// The active business sector and the working data of the sector counters:
// restaurant tables and kitchen tickets, medicine batches and the Schedule H
// register, out-patients, doctors, prescriptions and beds, workshop job cards.
//
// Everything except the active sector lives in memory only: it is rebuilt from
// the built-in sample rows whenever a service is constructed and is never
// written to the database or the cloud. The active sector's name is kept in the
// preferences store under "active_business_sector".
//
// Every change emits changed(); screens re-read the lists then. Lists keep
// the order the counters show: new tickets, batches, patients, prescriptions
// and job cards go to the front.
class SectorService : public QObject {
    Q_OBJECT

public:
    static constexpr const char* kSectorKey = SectorSettings::kActiveSector;  // see SectorSettings
    static constexpr const char* kCounterCaptain = "Captain Counter";

    // Seeds the sample rows, with times relative to the registered clock. The
    // sector starts as retail; call load() to pick up the stored one.
    explicit SectorService(QObject* parent = nullptr);
    ~SectorService() override;


    // ---- state -------------------------------------------------------------------
    BusinessSector sector() const { return sector_; }
    const QList<RestaurantTable>& tables() const { return tables_; }
    const QList<KotTicket>& kots() const { return kots_; }
    const QList<Patient>& patients() const { return patients_; }
    const QList<Doctor>& doctors() const { return doctors_; }
    const QList<Prescription>& prescriptions() const { return prescriptions_; }
    const QList<HospitalBed>& beds() const { return beds_; }
    const QList<MedicineBatch>& batches() const { return batches_; }
    const QList<ScheduleHEntry>& scheduleH() const { return scheduleH_; }
    const QList<JobCard>& jobCards() const { return jobCards_; }

    // ---- sector ------------------------------------------------------------------
    // Reads "active_business_sector"; when present, the sector of that name
    // becomes active (retail for a name no sector has). Emits nothing. A failing
    // preferences store leaves the sector as it was.
    void load();
    // When `sector` differs from the active one: make it active, emit changed(),
    // then store its name (a failure to store is ignored). Equal: nothing.
    void setActiveSector(BusinessSector sector);

    // ---- restaurant --------------------------------------------------------------
    // Creates a pending ticket for `tableId` taken by "Captain Counter" at the
    // current time and puts it first. Its id is "KOT-" and the last five digits
    // of the current time in milliseconds; when a listed ticket already has that
    // id, the number is stepped on until it is free, so every ticket can be
    // found again by its id. The items are also appended to the running order
    // of the table whose id equals `tableId` ignoring case (no table changes
    // when none does). Emits changed(). Returns the new ticket.
    KotTicket addKotOrder(const std::optional<QString>& notes, const QList<KotItem>& items,
                          const QString& tableId);
    // Sets the status of the ticket with that id and emits changed(). Returns
    // false, changing nothing and emitting nothing, when no ticket has the id.
    bool updateKotStatus(const QString& ticketId, KotStatus status);

    // ---- pharmacy ----------------------------------------------------------------
    // Puts the batch first; emits changed().
    void addMedicineBatch(const MedicineBatch& batch);
    // Batches that are not expired and have 90 days or fewer left, in list order.
    QList<MedicineBatch> nearExpiryMedicines() const;
    // Batches whose salt or name contains the query, ignoring case, in list
    // order. An empty query matches every batch.
    QList<MedicineBatch> findSubstitutesBySalt(const QString& query) const;

    // ---- clinic ------------------------------------------------------------------
    // With n patients listed before the call: registers a patient with UHID
    // "UHID-2026-" followed by n + 100, token n + 14, no blood group and status
    // "Waiting", puts it first and emits changed(). Returns the new patient.
    Patient registerOpdPatient(int age, const QString& complaint, const QString& department,
                               const QString& gender, const QString& name, const QString& phone,
                               const PatientVitals& vitals);
    // Puts the prescription first and marks the patient with the same UHID (if
    // any) "Completed"; emits changed().
    void savePrescription(const Prescription& prescription);

    // ---- workshop ----------------------------------------------------------------
    // Puts the card first; emits changed().
    void addJobCard(const JobCard& card);
    // Marks the card with that id delivered and emits changed(). Returns false,
    // changing nothing and emitting nothing, when no card has the id.
    bool updateJobStatus(const QString& jobCardId);

Q_SIGNALS:
    void changed();

private:
    void _initSectorData();
    void _initRestaurant(const Timestamp& now);
    void _initHospital();
    void _initPharmacy(const Timestamp& now);
    void _initServices();
    QString nextKotId(qint64 millis) const;

    BusinessSector sector_ = BusinessSector::retail;
    QList<RestaurantTable> tables_;
    QList<KotTicket> kots_;
    QList<Patient> patients_;
    QList<Doctor> doctors_;
    QList<Prescription> prescriptions_;
    QList<HospitalBed> beds_;
    QList<MedicineBatch> batches_;
    QList<ScheduleHEntry> scheduleH_;
    QList<JobCard> jobCards_;
};

}  // namespace tijorix
