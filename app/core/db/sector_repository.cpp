/*
 * Moves the records of the sector counters between their C++ structs and SQLite rows. Plain fields
 * map to columns, while nested lists are folded into one JSON text column by the helpers at the
 * top and unfolded by their counterparts, so the two halves of a pair must agree on their keys.
 * One read() call gathers a whole business into a SectorRecords; the add methods insert a row, and
 * the set methods go through runUpdate, which turns an update that matched nothing into an
 * exception. No method opens a transaction, so a caller whose calls must succeed or fail together
 * has to wrap them in SqliteConnection::transaction.
 */
#include "db/sector_repository.h"

#include "db/sqlite_connection.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <stdexcept>

namespace tijorix {

namespace {

// An empty array becomes the text [] rather than NULL or an empty string, so an empty list is
// stored as an explicit value.
QString toJson(const QJsonArray& a) { return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact)); }

// Text that is empty, malformed or holds something other than an array gives an empty array. A
// damaged nested column therefore costs its own list and does not stop the read of the record
// around it.
QJsonArray arrayOf(const QString& json) {
    const QJsonDocument d = QJsonDocument::fromJson(json.toUtf8());
    return d.isArray() ? d.array() : QJsonArray();
}

// The four keys are the ones medicinesFromJson looks up. Renaming one here alone would make the
// rows already stored, or the new ones, read back with blanks.
QString medicinesJson(const QList<PrescriptionMedicine>& list) {
    QJsonArray a;
    for (const auto& m : list)
        a.append(QJsonObject{{QStringLiteral("name"), m.name},
                             {QStringLiteral("dosage"), m.dosage},
                             {QStringLiteral("timing"), m.timing},
                             {QStringLiteral("days"), m.days}});
    return toJson(a);
}

// A missing key gives an empty string, or 0 for days. An element that is not an object still
// yields a blank medicine, because toObject() returns an empty object for it, so the list keeps
// its length.
QList<PrescriptionMedicine> medicinesFromJson(const QString& json) {
    QList<PrescriptionMedicine> out;
    for (const auto& v : arrayOf(json)) {
        const QJsonObject o = v.toObject();
        out << PrescriptionMedicine{o.value(QStringLiteral("name")).toString(), o.value(QStringLiteral("dosage")).toString(),
                                    o.value(QStringLiteral("timing")).toString(), o.value(QStringLiteral("days")).toInt()};
    }
    return out;
}

QString textsJson(const QStringList& list) { return toJson(QJsonArray::fromStringList(list)); }

// An element that is not a string turns into an empty string instead of being dropped, so the
// later entries keep their positions.
QStringList textsFromJson(const QString& json) {
    QStringList out;
    for (const auto& v : arrayOf(json)) out << v.toString();
    return out;
}

// Quantity and rate are stored as JSON numbers, since partsFromJson would replace a quantity
// written as text with its default.
QString partsJson(const QList<JobPart>& parts) {
    QJsonArray a;
    for (const auto& p : parts)
        a.append(QJsonObject{{QStringLiteral("name"), p.name},
                             {QStringLiteral("quantity"), p.quantity},
                             {QStringLiteral("rate"), p.rate}});
    return toJson(a);
}

// The defaults differ by field: a quantity that is absent or not a number counts as 1, a rate as
// 0. For example {"name":"Filter","rate":250} reads as one Filter at 250.
QList<JobPart> partsFromJson(const QString& json) {
    QList<JobPart> out;
    for (const auto& v : arrayOf(json)) {
        const QJsonObject o = v.toObject();
        out << JobPart{o.value(QStringLiteral("name")).toString(), o.value(QStringLiteral("quantity")).toDouble(1),
                       o.value(QStringLiteral("rate")).toDouble()};
    }
    return out;
}

// Text that does not parse gives a default Timestamp, so one bad time does not end the whole read.
// Callers cannot tell that case from a stored default value.
Timestamp timeOf(const QString& text) { return Timestamp::parse(text).value_or(Timestamp{}); }

// Keeps NULL apart from zero. Query::int64 would return its fallback for a NULL, and a pulse that
// was not taken would then look like a measured number.
std::optional<int> optInt(const Query& q, int col) {
    if (q.isNull(col)) return std::nullopt;
    return int(q.int64(col));
}

// Runs an UPDATE ... RETURNING 1 and refuses one that named no row.
void runUpdate(Query& q, const char* what) {
    // RETURNING yields a row for each row changed, so a first next() of false means the WHERE
    // clause matched nothing. One step is enough: SQLite makes all changes of such a statement
    // before it hands out the first row.
    if (!q.next()) throw std::invalid_argument(std::string("no such ") + what);
}

}  // namespace

// The item format shared by a table's open orders and a ticket's items; kotItemsFromJson is its
// reverse.
QString SectorRepository::kotItemsJson(const QList<KotItem>& items) {
    QJsonArray a;
    for (const auto& i : items) {
        QJsonObject o{{QStringLiteral("name"), i.name},
                      {QStringLiteral("quantity"), i.quantity},
                      {QStringLiteral("portion"), i.portion},
                      {QStringLiteral("price"), i.price}};
        // The key is written only when a note is set. The reader tests for the key, so an item
        // without a note and an item with an empty note stay different after a round trip.
        if (i.note) o.insert(QStringLiteral("note"), *i.note);
        a.append(o);
    }
    return toJson(a);
}

// Rebuilds the items in stored order, and text that holds no array gives an empty list.
QList<KotItem> SectorRepository::kotItemsFromJson(const QString& json) {
    QList<KotItem> out;
    for (const auto& v : arrayOf(json)) {
        const QJsonObject o = v.toObject();
        KotItem i;
        i.name = o.value(QStringLiteral("name")).toString();
        // toInt falls back to 1 when the value is absent, is not a number or is not whole, so 3
        // reads as 3 but 2.5 reads as 1.
        i.quantity = o.value(QStringLiteral("quantity")).toInt(1);
        i.portion = o.value(QStringLiteral("portion")).toString();
        i.price = o.value(QStringLiteral("price")).toDouble();
        // Presence of the key decides, not its content; testing for an empty string would lose an
        // empty note.
        if (o.contains(QStringLiteral("note"))) i.note = o.value(QStringLiteral("note")).toString();
        out << i;
    }
    return out;
}

// Each block scopes its own Query, so the statement is reset and handed back to the cache before
// the next one starts. Tables, doctors and beds come in ascending rowid order, normally the order
// they were added; the other lists are descending, newest first. An exception in any block
// discards everything gathered so far.
SectorRecords SectorRepository::read(const QString& bid) {
    SectorRecords r;
    {
        // Bind positions count from 1 but the columns read below count from 0. The reads go by
        // position, so a change to a SELECT list has to be carried into the indexes that follow
        // it, here and in the other blocks.
        Query q = conn_.query(QStringLiteral("readSectorTables"),
                              "SELECT table_id, active_orders FROM restaurant_tables WHERE business_id = ? ORDER BY rowid");
        q.bind(1, bid);
        while (q.next()) r.tables << RestaurantTable{q.requiredText(0), kotItemsFromJson(q.text(1))};
    }
    {
        Query q = conn_.query(QStringLiteral("readKots"),
                              "SELECT id, table_id, captain, items, status, notes, created_at, invoice_id FROM kot_tickets "
                              "WHERE business_id = ? ORDER BY rowid DESC");
        q.bind(1, bid);
        while (q.next()) {
            KotTicket k;
            // A NULL id throws RowConversionError and ends the whole read, whereas the softer
            // columns below fall back to empty text or a default.
            k.id = q.requiredText(0);
            k.tableId = q.text(1);
            k.captain = q.text(2);
            k.items = kotItemsFromJson(q.text(3));
            // A status name that is not recognised shows the ticket as pending rather than hiding
            // it or failing.
            k.status = kotStatusFromName(q.text(4)).value_or(KotStatus::pending);
            k.notes = q.optText(5);
            k.createdAt = timeOf(q.text(6));
            // No value means no invoice has been attached yet, the same NULL that setKotInvoice
            // tests for.
            k.invoiceId = q.optText(7);
            r.kots << k;
        }
    }
    {
        Query q = conn_.query(QStringLiteral("readBatches"),
                              "SELECT id, name, salt, batch_no, expiry, strip_mrp, stock, strip_size, schedule_h, "
                              "loose_tablets FROM medicine_batches WHERE business_id = ? ORDER BY rowid DESC");
        q.bind(1, bid);
        while (q.next()) {
            MedicineBatch b;
            b.id = q.requiredText(0);
            b.name = q.text(1);
            b.salt = q.text(2);
            b.batchNo = q.text(3);
            b.expiry = timeOf(q.text(4));
            b.stripMrp = q.real(5);
            b.stock = int(q.int64(6));
            // The fallback of 1 applies only to NULL; a stored 0 stays 0.
            b.stripSize = int(q.int64(7, 1));
            // Any nonzero number counts as true; addBatch writes 1 or 0.
            b.scheduleH = q.int64(8) != 0;
            b.looseTablets = int(q.int64(9));
            r.batches << b;
        }
    }
    {
        Query q = conn_.query(QStringLiteral("readScheduleH"),
                              "SELECT medicine_name, batch_no, patient_name, doctor_name, doctor_reg_no, quantity, time, "
                              "invoice_id FROM schedule_h_register WHERE business_id = ? ORDER BY rowid DESC");
        q.bind(1, bid);
        while (q.next()) {
            ScheduleHEntry e;
            // No column of this register is required, so a NULL text reads as empty and the entry
            // is still listed.
            e.medicineName = q.text(0);
            e.batchNo = q.text(1);
            e.patientName = q.text(2);
            e.doctorName = q.text(3);
            e.doctorRegNo = q.text(4);
            e.quantity = int(q.int64(5));
            e.time = timeOf(q.text(6));
            e.invoiceId = q.optText(7);
            r.scheduleH << e;
        }
    }
    {
        Query q = conn_.query(QStringLiteral("readPatients"),
                              "SELECT uhid, name, age, gender, phone, blood_group, department, complaint, bp, pulse, "
                              "temperature, spo2, weight, token, status, fee_invoice_id FROM opd_patients "
                              "WHERE business_id = ? ORDER BY rowid DESC");
        q.bind(1, bid);
        while (q.next()) {
            Patient p;
            p.uhid = q.requiredText(0);
            p.name = q.text(1);
            p.age = int(q.int64(2));
            p.gender = q.text(3);
            p.phone = q.text(4);
            p.bloodGroup = q.optText(5);
            p.department = q.text(6);
            p.complaint = q.text(7);
            // The vitals stay optional, so that a value not taken reaches the caller as absent
            // instead of as zero or empty text.
            p.vitals.bp = q.optText(8);
            p.vitals.pulse = optInt(q, 9);
            // Text that is not a number makes optReal throw, while the integer vitals go through
            // SQLite's own conversion and do not.
            p.vitals.temperature = q.optReal(10);
            p.vitals.spo2 = optInt(q, 11);
            p.vitals.weight = q.optReal(12);
            p.token = int(q.int64(13));
            p.status = q.text(14);
            p.feeInvoiceId = q.optText(15);
            r.patients << p;
        }
    }
    {
        Query q = conn_.query(QStringLiteral("readDoctors"),
                              "SELECT name, department FROM clinic_doctors WHERE business_id = ? ORDER BY rowid");
        q.bind(1, bid);
        while (q.next()) r.doctors << Doctor{q.text(0), q.text(1)};
    }
    {
        Query q = conn_.query(QStringLiteral("readPrescriptions"),
                              "SELECT uhid, patient_name, doctor, diagnosis, medicines, lab_tests, advice FROM prescriptions "
                              "WHERE business_id = ? ORDER BY rowid DESC");
        q.bind(1, bid);
        // The created_at column that addPrescription fills is not selected here, so the
        // newest-first order rests on rowid alone.
        while (q.next())
            r.prescriptions << Prescription{q.text(0), q.text(1), q.text(2), q.text(3),
                                            medicinesFromJson(q.text(4)), textsFromJson(q.text(5)), q.text(6)};
    }
    {
        Query q = conn_.query(QStringLiteral("readBeds"),
                              "SELECT ward, bed_no, status, daily_rate, patient_name, patient_uhid FROM hospital_beds "
                              "WHERE business_id = ? ORDER BY rowid");
        q.bind(1, bid);
        while (q.next()) {
            HospitalBed b;
            b.ward = q.text(0);
            b.bedNo = q.text(1);
            // Only the exact text occupied counts. Anything else, NULL included, reads as
            // available, even if patient columns are filled.
            b.status = q.text(2) == QLatin1String("occupied") ? BedStatus::occupied : BedStatus::available;
            b.dailyRate = q.real(3);
            b.patientName = q.optText(4);
            b.patientUhid = q.optText(5);
            r.beds << b;
        }
    }
    {
        Query q = conn_.query(QStringLiteral("readJobCards"),
                              "SELECT id, customer_name, phone, vehicle, service, technician, status, parts_cost, "
                              "labor_cost, total, complaint, parts, invoice_id FROM job_cards WHERE business_id = ? "
                              "ORDER BY rowid DESC");
        q.bind(1, bid);
        while (q.next()) {
            JobCard c;
            c.id = q.requiredText(0);
            c.customerName = q.text(1);
            c.phone = q.text(2);
            c.vehicle = q.text(3);
            c.service = q.text(4);
            c.technician = q.text(5);
            // An unknown status name puts the card back at received, the fallback for this list.
            c.status = jobStatusFromName(q.text(6)).value_or(JobStatus::received);
            c.partsCost = q.real(7);
            c.laborCost = q.real(8);
            // The total is taken as stored and is not recomputed from the parts and labor columns,
            // so whoever writes a card must keep the three in step.
            c.total = q.real(9);
            c.complaint = q.text(10);
            c.parts = partsFromJson(q.text(11));
            c.invoiceId = q.optText(12);
            r.jobCards << c;
        }
    }
    return r;
}

// ---- restaurant --------------------------------------------------------------------------

void SectorRepository::addTable(const QString& bid, const RestaurantTable& t) {
    // The table arrives with whatever orders the struct holds; an empty list is stored as [].
    Query q = conn_.query(QStringLiteral("addSectorTable"),
                          "INSERT INTO restaurant_tables (business_id, table_id, active_orders) VALUES (?,?,?)");
    q.bind(1, bid).bind(2, t.id).bind(3, kotItemsJson(t.activeOrders));
    q.run();
}

// Replaces the whole list instead of adding to it, so the caller passes every order that should
// remain. To add one item to a table with two, pass all three; an empty list clears the table.
void SectorRepository::setTableOrders(const QString& bid, const QString& tableId, const QList<KotItem>& orders) {
    Query q = conn_.query(QStringLiteral("setTableOrders"),
                          "UPDATE restaurant_tables SET active_orders = ? WHERE business_id = ? AND table_id = ? "
                          "RETURNING 1");
    q.bind(1, kotItemsJson(orders)).bind(2, bid).bind(3, tableId);
    runUpdate(q, "table");
}

void SectorRepository::addKot(const QString& bid, const KotTicket& k) {
    Query q = conn_.query(QStringLiteral("addKot"),
                          "INSERT INTO kot_tickets (business_id, id, table_id, captain, items, status, notes, created_at, "
                          "invoice_id) VALUES (?,?,?,?,?,?,?,?,?)");
    // The bind numbers follow the column list of the INSERT across both lines, 1 to 9. Moving a
    // column means renumbering its bind.
    q.bind(1, bid).bind(2, k.id).bind(3, k.tableId).bind(4, k.captain).bind(5, kotItemsJson(k.items));
    // The optional notes and invoice bind NULL when unset, which keeps a new ticket eligible for
    // setKotInvoice.
    q.bind(6, kotStatusName(k.status)).bind(7, k.notes).bind(8, k.createdAt.toString()).bind(9, k.invoiceId);
    q.run();
}

// Any status may replace any other; the order of the kitchen steps is not checked here and is up
// to the caller.
void SectorRepository::setKotStatus(const QString& bid, const QString& id, KotStatus status) {
    Query q = conn_.query(QStringLiteral("setKotStatus"),
                          "UPDATE kot_tickets SET status = ? WHERE business_id = ? AND id = ? RETURNING 1");
    q.bind(1, kotStatusName(status)).bind(2, bid).bind(3, id);
    runUpdate(q, "ticket");
}

// The IS NULL condition puts the check and the write into one statement, so a ticket can take an
// invoice only once. If it already carries INV-1, a call with INV-2 matches no row, throws, and
// leaves INV-1 in place. An unknown id throws the same message.
void SectorRepository::setKotInvoice(const QString& bid, const QString& id, const QString& invoiceId) {
    Query q = conn_.query(QStringLiteral("setKotInvoice"),
                          "UPDATE kot_tickets SET invoice_id = ? WHERE business_id = ? AND id = ? AND invoice_id IS NULL "
                          "RETURNING 1");
    q.bind(1, invoiceId).bind(2, bid).bind(3, id);
    runUpdate(q, "unsettled ticket");
}

// The answer is whether the first step finds a row; the destructor of the Query resets the
// statement.
bool SectorRepository::kotExists(const QString& bid, const QString& id) {
    Query q = conn_.query(QStringLiteral("kotExists"), "SELECT 1 FROM kot_tickets WHERE business_id = ? AND id = ?");
    q.bind(1, bid).bind(2, id);
    return q.next();
}

// ---- pharmacy ----------------------------------------------------------------------------

void SectorRepository::addBatch(const QString& bid, const MedicineBatch& b) {
    Query q = conn_.query(QStringLiteral("addBatch"),
                          "INSERT INTO medicine_batches (business_id, id, name, salt, batch_no, expiry, strip_mrp, stock, "
                          "strip_size, schedule_h, loose_tablets) VALUES (?,?,?,?,?,?,?,?,?,?,?)");
    q.bind(1, bid).bind(2, b.id).bind(3, b.name).bind(4, b.salt).bind(5, b.batchNo).bind(6, b.expiry.toString());
    // The flag is stored as 1 or 0, matching the nonzero test in read().
    q.bind(7, b.stripMrp).bind(8, b.stock).bind(9, b.stripSize).bind(10, b.scheduleH ? 1 : 0).bind(11, b.looseTablets);
    q.run();
}

// The numbers are new totals, not differences: after selling 3 strips out of 10 the caller passes
// 7. Both columns change in one statement, so strips and loose tablets cannot drift apart halfway.
void SectorRepository::setBatchStock(const QString& bid, const QString& id, int stock, int looseTablets) {
    // Checked before the query is made, so a refused call leaves the database untouched. Zero is
    // allowed for both.
    if (stock < 0 || looseTablets < 0) throw std::invalid_argument("stock below zero");
    Query q = conn_.query(QStringLiteral("setBatchStock"),
                          "UPDATE medicine_batches SET stock = ?, loose_tablets = ? WHERE business_id = ? AND id = ? "
                          "RETURNING 1");
    // Binds follow the SQL text, where SET comes before WHERE, so the business is third here and
    // not first as in the inserts.
    q.bind(1, stock).bind(2, looseTablets).bind(3, bid).bind(4, id);
    runUpdate(q, "batch");
}

// Appends one entry; this class has no method that changes or removes an entry afterwards.
void SectorRepository::addScheduleH(const QString& bid, const ScheduleHEntry& e) {
    Query q = conn_.query(QStringLiteral("addScheduleH"),
                          "INSERT INTO schedule_h_register (business_id, medicine_name, batch_no, patient_name, "
                          "doctor_name, doctor_reg_no, quantity, time, invoice_id) VALUES (?,?,?,?,?,?,?,?,?)");
    q.bind(1, bid).bind(2, e.medicineName).bind(3, e.batchNo).bind(4, e.patientName).bind(5, e.doctorName);
    q.bind(6, e.doctorRegNo).bind(7, e.quantity).bind(8, e.time.toString()).bind(9, e.invoiceId);
    q.run();
}

// ---- clinic ------------------------------------------------------------------------------

void SectorRepository::addPatient(const QString& bid, const Patient& p) {
    Query q = conn_.query(QStringLiteral("addPatient"),
                          "INSERT INTO opd_patients (business_id, uhid, name, age, gender, phone, blood_group, department, "
                          "complaint, bp, pulse, temperature, spo2, weight, token, status, fee_invoice_id) "
                          "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    q.bind(1, bid).bind(2, p.uhid).bind(3, p.name).bind(4, p.age).bind(5, p.gender).bind(6, p.phone);
    q.bind(7, p.bloodGroup).bind(8, p.department).bind(9, p.complaint).bind(10, p.vitals.bp);
    // The optional numbers are unwrapped one by one, and an unset one is bound as NULL so that
    // optInt and optReal give back no value on reading.
    if (p.vitals.pulse) q.bind(11, *p.vitals.pulse); else q.bindNull(11);
    if (p.vitals.temperature) q.bind(12, *p.vitals.temperature); else q.bindNull(12);
    if (p.vitals.spo2) q.bind(13, *p.vitals.spo2); else q.bindNull(13);
    if (p.vitals.weight) q.bind(14, *p.vitals.weight); else q.bindNull(14);
    q.bind(15, p.token).bind(16, p.status).bind(17, p.feeInvoiceId);
    q.run();
}

// The status is free text stored exactly as given, unlike the ticket and bed states, which pass
// through an enum. A misspelt value would be kept and read back as it is.
void SectorRepository::setPatientStatus(const QString& bid, const QString& uhid, const QString& status) {
    Query q = conn_.query(QStringLiteral("setPatientStatus"),
                          "UPDATE opd_patients SET status = ? WHERE business_id = ? AND uhid = ? RETURNING 1");
    q.bind(1, status).bind(2, bid).bind(3, uhid);
    runUpdate(q, "patient");
}

// Guarded like setKotInvoice: once a fee invoice is recorded, a second call matches no row and
// throws, so the first invoice stays. The message covers an unknown patient as well.
void SectorRepository::setPatientFee(const QString& bid, const QString& uhid, const QString& invoiceId) {
    Query q = conn_.query(QStringLiteral("setPatientFee"),
                          "UPDATE opd_patients SET fee_invoice_id = ? WHERE business_id = ? AND uhid = ? AND "
                          "fee_invoice_id IS NULL RETURNING 1");
    q.bind(1, invoiceId).bind(2, bid).bind(3, uhid);
    runUpdate(q, "patient with the fee unpaid");
}

void SectorRepository::addDoctor(const QString& bid, const Doctor& d) {
    Query q = conn_.query(QStringLiteral("addDoctor"),
                          "INSERT INTO clinic_doctors (business_id, name, department) VALUES (?,?,?)");
    q.bind(1, bid).bind(2, d.name).bind(3, d.department);
    q.run();
}

// The creation time comes as ready text and is stored unchecked, so its format is the caller's
// duty. Medicines and lab tests go into one JSON column each.
void SectorRepository::addPrescription(const QString& bid, const Prescription& p, const QString& createdAt) {
    Query q = conn_.query(QStringLiteral("addPrescription"),
                          "INSERT INTO prescriptions (business_id, uhid, patient_name, doctor, diagnosis, medicines, "
                          "lab_tests, advice, created_at) VALUES (?,?,?,?,?,?,?,?,?)");
    q.bind(1, bid).bind(2, p.uhid).bind(3, p.patientName).bind(4, p.doctor).bind(5, p.diagnosis);
    q.bind(6, medicinesJson(p.medicines)).bind(7, textsJson(p.labTests)).bind(8, p.advice).bind(9, createdAt);
    q.run();
}

void SectorRepository::addBed(const QString& bid, const HospitalBed& b) {
    Query q = conn_.query(QStringLiteral("addBed"),
                          "INSERT INTO hospital_beds (business_id, bed_no, ward, status, daily_rate, patient_name, "
                          "patient_uhid) VALUES (?,?,?,?,?,?,?)");
    // This INSERT names bed_no before ward, the reverse of the SELECT in read(), and the binds
    // follow the INSERT.
    q.bind(1, bid).bind(2, b.bedNo).bind(3, b.ward).bind(4, bedStatusName(b.status)).bind(5, b.dailyRate);
    q.bind(6, b.patientName).bind(7, b.patientUhid);
    q.run();
}

// Finds the bed by business and bed number and rewrites every other column. The ward can therefore
// change but the number cannot, and a struct with no patient set clears the stored patient.
// Callers should start from the full current bed, not a partly filled one.
void SectorRepository::setBed(const QString& bid, const HospitalBed& b) {
    Query q = conn_.query(QStringLiteral("setBed"),
                          "UPDATE hospital_beds SET ward = ?, status = ?, daily_rate = ?, patient_name = ?, "
                          "patient_uhid = ? WHERE business_id = ? AND bed_no = ? RETURNING 1");
    q.bind(1, b.ward).bind(2, bedStatusName(b.status)).bind(3, b.dailyRate).bind(4, b.patientName);
    q.bind(5, b.patientUhid).bind(6, bid).bind(7, b.bedNo);
    runUpdate(q, "bed");
}

// ---- workshop ----------------------------------------------------------------------------

void SectorRepository::addJobCard(const QString& bid, const JobCard& c) {
    Query q = conn_.query(QStringLiteral("addJobCard"),
                          "INSERT INTO job_cards (business_id, id, customer_name, phone, vehicle, service, technician, "
                          "status, parts_cost, labor_cost, total, complaint, parts, invoice_id) "
                          "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    q.bind(1, bid).bind(2, c.id).bind(3, c.customerName).bind(4, c.phone).bind(5, c.vehicle).bind(6, c.service);
    q.bind(7, c.technician).bind(8, jobStatusName(c.status)).bind(9, c.partsCost).bind(10, c.laborCost);
    // The total is stored as handed in, next to the parts list it may have been worked out from;
    // nothing here compares them.
    q.bind(11, c.total).bind(12, c.complaint).bind(13, partsJson(c.parts)).bind(14, c.invoiceId);
    q.run();
}

// Status and invoice change in one statement, so a card cannot be delivered without its invoice
// being set too. A card already delivered matches no row and throws, which keeps its first
// invoice; a NULL status also fails the comparison. The literal has to stay equal to the text
// jobStatusName stores for that state, or read() would not recognise it.
void SectorRepository::setJobDelivered(const QString& bid, const QString& id, const QString& invoiceId) {
    Query q = conn_.query(QStringLiteral("setJobDelivered"),
                          "UPDATE job_cards SET status = 'delivered', invoice_id = ? WHERE business_id = ? AND id = ? "
                          "AND status <> 'delivered' RETURNING 1");
    q.bind(1, invoiceId).bind(2, bid).bind(3, id);
    runUpdate(q, "job card to deliver");
}

}  // namespace tijorix
