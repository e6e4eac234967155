#pragma once

#include "sectors/sector_models.h"

#include <QString>

namespace tijorix {

class SqliteConnection;

// The tables of the sector counters (restaurant_tables, kot_tickets,
// medicine_batches, schedule_h_register, opd_patients, clinic_doctors,
// prescriptions, hospital_beds, job_cards), every row filed under its
// business. Values are bound, never spliced into SQL. An update that names
// no stored row throws std::invalid_argument, so an operation over a record
// another writer removed fails whole instead of writing half.
class SectorRepository {
public:
    explicit SectorRepository(SqliteConnection& conn) : conn_(conn) {}

    // Everything of one business, in the order the counters show it.
    SectorRecords read(const QString& businessId);

    // ---- restaurant --------------------------------------------------------
    void addTable(const QString& businessId, const RestaurantTable& table);
    void setTableOrders(const QString& businessId, const QString& tableId, const QList<KotItem>& orders);
    void addKot(const QString& businessId, const KotTicket& ticket);
    void setKotStatus(const QString& businessId, const QString& id, KotStatus status);
    void setKotInvoice(const QString& businessId, const QString& id, const QString& invoiceId);
    bool kotExists(const QString& businessId, const QString& id);

    // ---- pharmacy ----------------------------------------------------------
    void addBatch(const QString& businessId, const MedicineBatch& batch);
    // Stock and loose tablets as given; refuses values below zero.
    void setBatchStock(const QString& businessId, const QString& id, int stock, int looseTablets);
    void addScheduleH(const QString& businessId, const ScheduleHEntry& entry);

    // ---- clinic ------------------------------------------------------------
    void addPatient(const QString& businessId, const Patient& patient);
    void setPatientStatus(const QString& businessId, const QString& uhid, const QString& status);
    void setPatientFee(const QString& businessId, const QString& uhid, const QString& invoiceId);
    void addDoctor(const QString& businessId, const Doctor& doctor);
    void addPrescription(const QString& businessId, const Prescription& prescription, const QString& createdAt);
    void addBed(const QString& businessId, const HospitalBed& bed);
    void setBed(const QString& businessId, const HospitalBed& bed);

    // ---- workshop ----------------------------------------------------------
    void addJobCard(const QString& businessId, const JobCard& card);
    void setJobDelivered(const QString& businessId, const QString& id, const QString& invoiceId);

    // The nested lists as stored (JSON text), for tests and tools.
    static QString kotItemsJson(const QList<KotItem>& items);
    static QList<KotItem> kotItemsFromJson(const QString& json);

private:
    SqliteConnection& conn_;
};

}  // namespace tijorix
