/*
 * Turns the restaurant, pharmacy, clinic and workshop command lines into operations on the sector
 * records and answers with JSON. The leading words pick a branch, which parses its options, opens
 * a Session and then either reads sectorRecords or passes a lambda to runSectorOperation, which
 * hands it the SectorBooks to work on. After a write, the reply is built from the WriteResult,
 * from an out parameter the lambda filled, or from a fresh lookup in the same session's records,
 * so the write has to come first. Malformed input leaves through UsageError, which carries the
 * command's help, or through Failure, which carries just a message.
 */
#include "sector_commands.h"

#include "row_json.h"
#include "session.h"

#include "foundation/money.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "sectors/sector_books.h"
#include "state/app_state.h"

namespace tijorix::cli {

namespace {

// A missing value still gets its key in the output, with an empty OrderedJson in place of the
// text, so readers of the JSON see the same set of keys for each row.
OrderedJson opt(const std::optional<QString>& v) { return v ? OrderedJson(*v) : OrderedJson(); }

OrderedJson dishJson(const KotItem& i) {
    OrderedJson o = OrderedJson::object();
    o.set("name", i.name).set("quantity", i.quantity).set("portion", i.portion).set("price", i.price);
    o.set("note", opt(i.note));
    return o;
}

OrderedJson dishesJson(const QList<KotItem>& items) {
    OrderedJson a = OrderedJson::array();
    for (const auto& i : items) a.append(dishJson(i));
    return a;
}

// The running total is worked out from the active orders on each call rather than read from a
// field, so it follows the dishes printed beside it.
OrderedJson tableJson(const RestaurantTable& t) {
    OrderedJson o = OrderedJson::object();
    o.set("table_id", t.id).set("active_orders", dishesJson(t.activeOrders));
    o.set("running_total", SectorBooks::foodTotals(t.activeOrders).total);
    return o;
}

// The status goes out as the text from kotStatusName, not as the enum's number, so reordering the
// enum does not change the output.
OrderedJson kotJson(const KotTicket& k) {
    OrderedJson o = OrderedJson::object();
    o.set("id", k.id).set("table_id", k.tableId).set("captain", k.captain).set("items", dishesJson(k.items));
    o.set("status", kotStatusName(k.status)).set("notes", opt(k.notes)).set("created_at", k.createdAt.toString());
    o.set("invoice_id", opt(k.invoiceId));
    return o;
}

OrderedJson batchJson(const MedicineBatch& b) {
    OrderedJson o = OrderedJson::object();
    o.set("id", b.id).set("name", b.name).set("salt", b.salt).set("batch_no", b.batchNo);
    o.set("expiry", b.expiry.dateString()).set("strip_mrp", b.stripMrp).set("stock", b.stock);
    o.set("strip_size", b.stripSize).set("loose_tablets", b.looseTablets).set("schedule_h", b.scheduleH);
    // These two come from calls on the batch, not from stored fields, so the same batch can print
    // differently on another day.
    o.set("days_until_expiry", b.daysUntilExpiry()).set("near_expiry", b.isNearExpiry());
    return o;
}

OrderedJson scheduleHJson(const ScheduleHEntry& e) {
    OrderedJson o = OrderedJson::object();
    o.set("medicine_name", e.medicineName).set("batch_no", e.batchNo).set("patient_name", e.patientName);
    o.set("doctor_name", e.doctorName).set("doctor_reg_no", e.doctorRegNo).set("quantity", e.quantity);
    o.set("time", e.time.toString()).set("invoice_id", opt(e.invoiceId));
    return o;
}

OrderedJson patientJson(const Patient& p) {
    OrderedJson o = OrderedJson::object();
    o.set("uhid", p.uhid).set("name", p.name).set("age", p.age).set("gender", p.gender).set("phone", p.phone);
    o.set("blood_group", opt(p.bloodGroup)).set("department", p.department).set("complaint", p.complaint);
    OrderedJson v = OrderedJson::object();
    v.set("bp", opt(p.vitals.bp));
    // The numeric vitals are spelled out one by one because opt takes an optional QString; the
    // test before the dereference is needed, as a measure that was not taken holds no value.
    v.set("pulse", p.vitals.pulse ? OrderedJson(*p.vitals.pulse) : OrderedJson());
    v.set("temperature", p.vitals.temperature ? OrderedJson(*p.vitals.temperature) : OrderedJson());
    v.set("spo2", p.vitals.spo2 ? OrderedJson(*p.vitals.spo2) : OrderedJson());
    v.set("weight", p.vitals.weight ? OrderedJson(*p.vitals.weight) : OrderedJson());
    o.set("vitals", v).set("token", p.token).set("status", p.status).set("fee_invoice_id", opt(p.feeInvoiceId));
    return o;
}

OrderedJson prescriptionJson(const Prescription& rx) {
    OrderedJson o = OrderedJson::object();
    o.set("uhid", rx.uhid).set("patient_name", rx.patientName).set("doctor", rx.doctor).set("diagnosis", rx.diagnosis);
    OrderedJson meds = OrderedJson::array();
    for (const auto& m : rx.medicines) {
        OrderedJson mo = OrderedJson::object();
        mo.set("name", m.name).set("dosage", m.dosage).set("timing", m.timing).set("days", m.days);
        meds.append(mo);
    }
    // Lab tests are plain strings and go in directly, while medicines need an object each. With no
    // entries, both keys still appear, as empty arrays.
    OrderedJson labs = OrderedJson::array();
    for (const auto& t : rx.labTests) labs.append(t);
    o.set("medicines", meds).set("lab_tests", labs).set("advice", rx.advice);
    return o;
}

OrderedJson bedJson(const HospitalBed& b) {
    OrderedJson o = OrderedJson::object();
    o.set("ward", b.ward).set("bed_no", b.bedNo).set("status", bedStatusName(b.status)).set("daily_rate", b.dailyRate);
    o.set("patient_name", opt(b.patientName)).set("patient_uhid", opt(b.patientUhid));
    return o;
}

OrderedJson jobJson(const JobCard& c) {
    OrderedJson o = OrderedJson::object();
    o.set("id", c.id).set("customer_name", c.customerName).set("phone", c.phone).set("vehicle", c.vehicle);
    o.set("service", c.service).set("technician", c.technician).set("status", jobStatusName(c.status));
    // The total is printed as the card holds it. It is not added up here from the parts and labor
    // costs, nor from the part lines below.
    o.set("parts_cost", c.partsCost).set("labor_cost", c.laborCost).set("total", c.total).set("complaint", c.complaint);
    OrderedJson parts = OrderedJson::array();
    for (const auto& p : c.parts) {
        OrderedJson po = OrderedJson::object();
        po.set("name", p.name).set("quantity", p.quantity).set("rate", p.rate);
        parts.append(po);
    }
    o.set("parts", parts).set("invoice_id", opt(c.invoiceId));
    return o;
}

// Applies one of the row functions above to a whole list, keeping its order; an empty list gives
// an empty array. T is deduced from the list, so the callable must accept a const T&.
template <class T, class F>
OrderedJson arrayOf(const QList<T>& list, F toJsonFn) {
    OrderedJson a = OrderedJson::array();
    for (const T& t : list) a.append(toJsonFn(t));
    return a;
}

// What a settlement wrote: the sale and its invoice.
OrderedJson saleJson(const WriteResult& w) {
    // Either half may be absent from the WriteResult, so each is tested before it is dereferenced
    // and otherwise printed as an empty value.
    OrderedJson o = OrderedJson::object();
    o.set("sale", w.entry ? toJson(*w.entry) : OrderedJson());
    o.set("invoice", w.invoice ? toJson(*w.invoice) : OrderedJson());
    return o;
}

// Reads the payment mode that the settling commands require. Text that payModeFromName does not
// know ends in a Failure quoting it, so callers get a valid mode or an exception.
PayMode modeOption(const Args& a, const QString& cmd) {
    const QString text = required(a, QStringLiteral("--mode"), cmd);
    const auto mode = payModeFromName(text);
    if (!mode) throw Failure(QStringLiteral("--mode: \"") + text + QStringLiteral("\" is not cash or upi"));
    return *mode;
}

// Strict integer parsing: " 12 " gives 12, while "", "2.5" and "3000000000" (beyond int) throw a
// Failure that names the field through what. The sign is not checked, so a range rule belongs to
// the caller or the operation.
int wholeNumber(const QString& text, const QString& what) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok) throw Failure(what + QStringLiteral(": \"") + text + QStringLiteral("\" is not a whole number"));
    return n;
}

// "NAME|QTY|PRICE[|PORTION]"
KotItem parseDish(const QString& text) {
    // split keeps empty fields, so the count shows how many bars were typed. "Dal|2|180" has three
    // fields and gets the portion Regular; "Dal|2|180|Half" has four and gets Half; "Dal|2" has
    // two and is refused.
    const QStringList f = text.split(QLatin1Char('|'));
    if (f.size() < 3 || f.size() > 4 || f.at(0).trimmed().isEmpty())
        throw Failure(QStringLiteral("--dish: expected \"NAME|QTY|PRICE[|PORTION]\", got \"") + text + QLatin1Char('"'));
    KotItem i;
    i.name = f.at(0).trimmed();
    i.quantity = wholeNumber(f.at(1), QStringLiteral("--dish quantity"));
    i.price = parseNumber(f.at(2), QStringLiteral("--dish price"));
    // A fourth field that is present but blank, as in "Dal|2|180|", counts as not given and also
    // becomes Regular. The size test has to stay first, because at(3) is out of range for three
    // fields.
    i.portion = f.size() == 4 && !f.at(3).trimmed().isEmpty() ? f.at(3).trimmed() : QStringLiteral("Regular");
    return i;
}

// The option may be repeated, one dish per occurrence, in the order typed. Without it the list is
// empty and no error is raised here, so a caller that needs a dish must see to that itself.
QList<KotItem> dishes(const Args& a) {
    QList<KotItem> out;
    for (const QString& d : a.options.value(QStringLiteral("--dish"))) out << parseDish(d);
    return out;
}

// value(i) returns an empty string past the end of the list, so a missing word and a blank one
// take the same path to the usage error. Callers get trimmed, non-empty text.
QString positional(const Args& a, int i, const char* what, const QString& cmd) {
    const QString v = a.positional.value(i).trimmed();
    if (v.isEmpty()) throw UsageError(QString::fromLatin1(what) + QStringLiteral(" is required"), commandHelp(cmd));
    return v;
}

}  // namespace

// ---- restaurant ----------------------------------------------------------------------------

CommandResult restaurantCommand(AppServices& services, const QStringList& raw) {
    // The name is kept in one place because the parsing helpers and commandHelp both need it to
    // show the right help text.
    const QString cmd = QStringLiteral("restaurant");
    // value(0) yields an empty string when no subcommand was typed, which matches no branch and
    // falls through to the usage error at the end.
    const QString sub = raw.value(0);
    if (sub == QLatin1String("list")) {
        const Args a = parseArgs(raw.mid(1), {}, cmd);
        expectPositional(a, 0, cmd);
        Session s(services);
        OrderedJson o = OrderedJson::object();
        o.set("tables", arrayOf(s.state->sectorRecords().tables, tableJson));
        o.set("kots", arrayOf(s.state->sectorRecords().kots, kotJson));
        return o;
    }
    if (sub == QLatin1String("table")) {
        const Args a = parseArgs(raw.mid(1), {}, cmd);
        // The word "add" is itself the first positional, so the table id is looked up at index 1.
        if (a.positional.value(0) != QLatin1String("add"))
            throw UsageError(QStringLiteral("expected: restaurant table add ID"), commandHelp(cmd));
        const QString id = positional(a, 1, "ID", cmd);
        Session s(services);
        s.state->runSectorOperation([&](SectorBooks& b) { return b.addTable(id); });
        // The dereference relies on the operation having stored the table under exactly this id.
        // If addTable ever changed the id it was given, this lookup would have to use the changed
        // one.
        return tableJson(*s.state->sectorRecords().table(id));
    }
    if (sub == QLatin1String("order")) {
        const Args a = parseArgs(raw.mid(1), {"--table", "--dish", "--notes"}, cmd);
        expectPositional(a, 0, cmd);
        const QString table = required(a, "--table", "restaurant");
        // The dishes are parsed before the session opens, so a mistyped line ends the command
        // before any state is touched.
        const QList<KotItem> items = dishes(a);
        Session s(services);
        KotTicket t;
        // placeOrder fills t through the pointer, and the lambda holds references to these locals.
        // The operation must therefore have finished before t is turned into JSON below.
        s.state->runSectorOperation([&](SectorBooks& b) { return b.placeOrder(a.optional("--notes"), items, table, &t); });
        OrderedJson o = OrderedJson::object();
        // The table is read after the order is placed, so its active orders and running total are
        // those left by the operation.
        o.set("kot", kotJson(t)).set("table", tableJson(*s.state->sectorRecords().table(table)));
        return o;
    }
    if (sub == QLatin1String("settle")) {
        const Args a = parseArgs(raw.mid(1), {"--table", "--token", "--dish", "--notes", "--mode"}, cmd);
        expectPositional(a, 0, cmd);
        const PayMode mode = modeOption(a, cmd);
        const bool counter = a.has("--dish");
        // Exactly one of the two must be given, and one comparison catches both wrong cases: with
        // neither option it is false == false, with both it is true == true, and each throws.
        if (counter == a.has("--table"))
            throw UsageError(QStringLiteral("give either --table (its running order) or --dish lines (a counter order)"),
                             commandHelp(cmd));
        Session s(services);
        if (!counter) {
            const QString table = a.value("--table");
            // settleTable takes no dishes, since what is billed is the order already held for the
            // table. The table is looked up again afterwards to show its state once settled.
            const WriteResult w = s.state->runSectorOperation([&](SectorBooks& b) { return b.settleTable(table, mode); });
            OrderedJson o = saleJson(w);
            o.set("table", tableJson(*s.state->sectorRecords().table(table)));
            return o;
        }
        const QList<KotItem> items = dishes(a);
        KotTicket t;
        // A counter order has no table to look up afterwards, so its ticket comes back through t
        // and is printed under "kot" next to the sale.
        const WriteResult w = s.state->runSectorOperation([&](SectorBooks& b) {
            return b.settleCounterOrder(a.optional("--notes"), items, a.value("--token"), mode, &t);
        });
        OrderedJson o = saleJson(w);
        o.set("kot", kotJson(t));
        return o;
    }
    if (sub == QLatin1String("kot-status")) {
        const Args a = parseArgs(raw.mid(1), {}, cmd);
        const QString id = positional(a, 0, "KOT-ID", cmd);
        const QString statusText = positional(a, 1, "STATUS", cmd);
        // The text is lowercased before the lookup, so "READY" and "ready" are treated alike; the
        // error message quotes what was typed.
        const auto status = kotStatusFromName(statusText.toLower());
        if (!status) throw Failure(QStringLiteral("STATUS: \"") + statusText + QStringLiteral("\" (pending, cooking, ready, served)"));
        Session s(services);
        s.state->runSectorOperation([&](SectorBooks& b) { return b.updateKotStatus(id, *status); });
        return kotJson(*s.state->sectorRecords().kot(id));
    }
    throw UsageError(QStringLiteral("expected: restaurant list|table|order|settle|kot-status"), commandHelp(cmd));
}

// ---- pharmacy ------------------------------------------------------------------------------

CommandResult pharmacyCommand(AppServices& services, const QStringList& raw) {
    const QString cmd = QStringLiteral("pharmacy");
    const QString sub = raw.value(0);
    if (sub == QLatin1String("list")) {
        QStringList rest = raw.mid(1);
        // The flag is taken out before parseArgs, which is given just the options that carry a
        // value. removeAll returns the number removed, so the flag may stand anywhere and
        // repeating it does no harm.
        const bool nearOnly = rest.removeAll(QStringLiteral("--near-expiry")) > 0;  // a flag without a value
        const Args a = parseArgs(rest, {"--search"}, cmd);
        expectPositional(a, 0, cmd);
        Session s(services);
        // This is a copy, so the two filters below narrow the printed list and leave the session's
        // records as they are.
        QList<MedicineBatch> list = s.state->sectorRecords().batches;
        if (a.has("--search")) list = findSubstitutesBySalt(list, a.value("--search").trimmed());
        // Runs on what the search left, so giving both options prints batches that pass both
        // tests. The time comes from the platform clock, as the default expiry of a new batch
        // does.
        if (nearOnly) list = nearExpiryMedicines(list, Platform::clock().now());
        return arrayOf(list, batchJson);
    }
    if (sub == QLatin1String("schedule-h")) {
        const Args a = parseArgs(raw.mid(1), {}, cmd);
        expectPositional(a, 0, cmd);
        Session s(services);
        return arrayOf(s.state->sectorRecords().scheduleH, scheduleHJson);
    }
    if (sub == QLatin1String("batch")) {
        QStringList rest = raw.mid(1);
        const bool scheduleH = rest.removeAll(QStringLiteral("--schedule-h")) > 0;  // a flag without a value
        const Args a = parseArgs(rest, {"--name", "--salt", "--batch", "--expiry", "--mrp", "--stock", "--strip-size"}, cmd);
        // "add" must be the sole positional. A stray word, for instance from a name typed without
        // quotes, is refused instead of being dropped.
        if (a.positional.value(0) != QLatin1String("add") || a.positional.size() != 1)
            throw UsageError(QStringLiteral("expected: pharmacy batch add --name N ..."), commandHelp(cmd));
        MedicineBatch b;
        b.name = required(a, "--name", "pharmacy");
        b.salt = a.value("--salt").trimmed();
        // The test follows the trimming, so an option given as blanks gets the default just like
        // one left out. The batch number below works the same way.
        if (b.salt.isEmpty()) b.salt = QStringLiteral("General Formulation");
        b.batchNo = a.value("--batch").trimmed();
        if (b.batchNo.isEmpty()) b.batchNo = QStringLiteral("BT-001");
        // A day is 86,400,000,000 microseconds, more than a 32-bit int can hold. The first factor
        // is a qint64 so that the whole product is computed in 64 bits.
        constexpr qint64 kDayMicros = qint64(24) * 60 * 60 * 1000 * 1000;
        if (a.has("--expiry")) {
            const auto t = Timestamp::parse(a.value("--expiry").trimmed());
            if (!t) throw Failure(QStringLiteral("--expiry: expected YYYY-MM-DD, got \"") + a.value("--expiry") + QLatin1Char('"'));
            b.expiry = *t;
        } else {
            // Without --expiry the batch expires 365 days from now, which adds 31,536,000,000,000
            // microseconds and keeps the current time of day.
            b.expiry = Timestamp::fromMicros(Platform::clock().now().micros() + 365 * kDayMicros);
        }
        b.stripMrp = parseNumber(required(a, "--mrp", "pharmacy"), QStringLiteral("--mrp"));
        // The defaults are written as text so that they pass through the same parser as typed
        // values: 50 in stock and 10 to a strip.
        b.stock = wholeNumber(a.value("--stock", QStringLiteral("50")), QStringLiteral("--stock"));
        b.stripSize = wholeNumber(a.value("--strip-size", QStringLiteral("10")), QStringLiteral("--strip-size"));
        b.scheduleH = scheduleH;
        Session s(services);
        MedicineBatch stored;
        // b is the request and has no id set here; the reply is built from stored, the copy that
        // addMedicineBatch hands back.
        s.state->runSectorOperation([&](SectorBooks& books) { return books.addMedicineBatch(b, &stored); });
        return batchJson(stored);
    }
    if (sub == QLatin1String("sell")) {
        const Args a = parseArgs(raw.mid(1), {"--line", "--mode", "--patient", "--doctor", "--reg"}, cmd);
        expectPositional(a, 0, cmd);
        const PayMode mode = modeOption(a, cmd);
        QList<SectorBooks::MedicineLine> lines;
        for (const QString& l : a.options.value(QStringLiteral("--line"))) {
            const QStringList f = l.split(QLatin1Char('|'));
            if (f.size() < 2 || f.size() > 3 || f.at(0).trimmed().isEmpty())
                throw Failure(QStringLiteral("--line: expected \"BATCH_ID|STRIPS[|TABLETS]\", got \"") + l + QLatin1Char('"'));
            SectorBooks::MedicineLine line;
            line.batchId = f.at(0).trimmed();
            // The strips field may be left blank to sell loose tablets: "B7||4" is zero strips and
            // four tablets, and "B7|2" is two strips and no tablets.
            line.strips = f.at(1).trimmed().isEmpty() ? 0 : wholeNumber(f.at(1), QStringLiteral("--line strips"));
            line.tablets = f.size() == 3 && !f.at(2).trimmed().isEmpty() ? wholeNumber(f.at(2), QStringLiteral("--line tablets")) : 0;
            lines << line;
        }
        if (lines.isEmpty()) throw UsageError(QStringLiteral("at least one --line is required"), commandHelp(cmd));
        // One of the three options is enough to create a prescriber, and the others may then be
        // blank. With none of them it stays empty, so sellMedicines can tell "not given" from
        // "partly given".
        std::optional<SectorBooks::Prescriber> prescriber;
        if (a.has("--patient") || a.has("--doctor") || a.has("--reg"))
            prescriber = SectorBooks::Prescriber{a.value("--patient"), a.value("--doctor"), a.value("--reg")};
        Session s(services);
        const WriteResult w = s.state->runSectorOperation([&](SectorBooks& b) { return b.sellMedicines(lines, mode, prescriber); });
        OrderedJson o = saleJson(w);
        OrderedJson batches = OrderedJson::array();
        // The batches are looked up after the sale, in the order of the lines. A batch named on
        // two lines is printed twice, and one that is not found is skipped.
        for (const auto& l : lines)
            if (const MedicineBatch* b = s.state->sectorRecords().batch(l.batchId)) batches.append(batchJson(*b));
        o.set("batches", batches);
        return o;
    }
    throw UsageError(QStringLiteral("expected: pharmacy list|schedule-h|batch add|sell"), commandHelp(cmd));
}

// ---- clinic --------------------------------------------------------------------------------

CommandResult clinicCommand(AppServices& services, const QStringList& raw) {
    const QString cmd = QStringLiteral("clinic");
    const QString sub = raw.value(0);
    if (sub == QLatin1String("list")) {
        const Args a = parseArgs(raw.mid(1), {}, cmd);
        expectPositional(a, 0, cmd);
        Session s(services);
        // A reference, not a copy: it reads from the session's state, so s has to outlive it.
        const SectorRecords& r = s.state->sectorRecords();
        OrderedJson o = OrderedJson::object();
        o.set("patients", arrayOf(r.patients, patientJson));
        o.set("prescriptions", arrayOf(r.prescriptions, prescriptionJson));
        o.set("beds", arrayOf(r.beds, bedJson));
        // Doctors are built inline, as no other command here prints them.
        OrderedJson doctors = OrderedJson::array();
        for (const Doctor& d : r.doctors) {
            OrderedJson d_ = OrderedJson::object();
            d_.set("name", d.name).set("department", d.department);
            doctors.append(d_);
        }
        o.set("doctors", doctors);
        return o;
    }
    if (sub == QLatin1String("register")) {
        const Args a = parseArgs(raw.mid(1), {"--name", "--age", "--gender", "--phone", "--department", "--complaint",
                                              "--bp", "--pulse", "--temp"},
                                 cmd);
        expectPositional(a, 0, cmd);
        const QString name = required(a, "--name", "clinic");
        const int age = wholeNumber(required(a, "--age", "clinic"), QStringLiteral("--age"));
        // Just the measures that were typed are set; the rest stay empty, so a reading that was
        // not taken can be told from a reading of zero. No option here fills spo2 or weight.
        PatientVitals v;
        if (a.has("--bp")) v.bp = a.value("--bp").trimmed();
        if (a.has("--pulse")) v.pulse = wholeNumber(a.value("--pulse"), QStringLiteral("--pulse"));
        if (a.has("--temp")) v.temperature = parseNumber(a.value("--temp"), QStringLiteral("--temp"));
        Session s(services);
        Patient p;
        // Five of the neighbouring arguments are strings (complaint, department, gender, name,
        // phone), so swapping two of them would still compile. Check the order against
        // registerOpdPatient when changing this call.
        s.state->runSectorOperation([&](SectorBooks& b) {
            return b.registerOpdPatient(age, a.value("--complaint"), a.value("--department", QStringLiteral("General OPD")),
                                        a.value("--gender", QStringLiteral("Male")), name, a.value("--phone"), v, &p);
        });
        return patientJson(p);
    }
    if (sub == QLatin1String("prescribe")) {
        const Args a = parseArgs(raw.mid(1), {"--doctor", "--diagnosis", "--medicine", "--lab", "--advice"}, cmd);
        const QString uhid = positional(a, 0, "UHID", cmd);
        Session s(services);
        // p points into the session's records. What is needed is copied into rx before
        // savePrescription runs, because a change to the records may leave the pointer invalid.
        const Patient* p = s.state->sectorRecords().patient(uhid);
        if (!p) throw Failure(QStringLiteral("no patient ") + uhid);
        Prescription rx;
        rx.uhid = p->uhid;
        // The name comes from the patient's record and not from the command line, so the
        // prescription agrees with the UHID it is filed under.
        rx.patientName = p->name;
        rx.doctor = required(a, "--doctor", "clinic");
        rx.diagnosis = a.value("--diagnosis").trimmed();
        for (const QString& m : a.options.value(QStringLiteral("--medicine"))) {
            const QStringList f = m.split(QLatin1Char('|'));
            // Exactly four fields are needed, as in "Tablet A|1-0-1|after food|5", which gives 5
            // days. Dose and timing may be blank, but a blank name or a non-integer day count is
            // refused.
            if (f.size() != 4 || f.at(0).trimmed().isEmpty())
                throw Failure(QStringLiteral("--medicine: expected \"NAME|DOSE|TIMING|DAYS\", got \"") + m + QLatin1Char('"'));
            rx.medicines << PrescriptionMedicine{f.at(0).trimmed(), f.at(1).trimmed(), f.at(2).trimmed(),
                                                 wholeNumber(f.at(3), QStringLiteral("--medicine days"))};
        }
        rx.labTests = a.options.value(QStringLiteral("--lab"));
        rx.advice = a.value("--advice").trimmed();
        s.state->runSectorOperation([&](SectorBooks& b) { return b.savePrescription(rx); });
        // Reads the front of the list, so it relies on savePrescription placing the new entry
        // there. Appending instead would make this print an older prescription.
        return prescriptionJson(s.state->sectorRecords().prescriptions.first());
    }
    if (sub == QLatin1String("fee")) {
        const Args a = parseArgs(raw.mid(1), {"--mode", "--amount"}, cmd);
        const QString uhid = positional(a, 0, "UHID", cmd);
        const PayMode mode = modeOption(a, cmd);
        // Without --amount the fee is SectorBooks::kOpdFee, so the standard charge is kept with
        // the books and not repeated here.
        const double amount = numberOption(a, "--amount", SectorBooks::kOpdFee);
        Session s(services);
        const WriteResult w = s.state->runSectorOperation([&](SectorBooks& b) { return b.collectOpdFee(uhid, mode, amount); });
        OrderedJson o = saleJson(w);
        // Looked up after the fee is collected, so the patient is printed as the operation left
        // the record, including fee_invoice_id.
        o.set("patient", patientJson(*s.state->sectorRecords().patient(uhid)));
        return o;
    }
    if (sub == QLatin1String("bed")) {
        const Args a = parseArgs(raw.mid(1), {"--ward", "--rate", "--patient", "--uhid"}, cmd);
        const QString action = a.positional.value(0);
        // The bed number is checked before the action, so "clinic bed" alone reports that BED is
        // required; an unknown action is refused further down.
        const QString bedNo = positional(a, 1, "BED", cmd);
        Session s(services);
        if (action == QLatin1String("add")) {
            HospitalBed b;
            b.ward = required(a, "--ward", "clinic");
            b.bedNo = bedNo;
            b.dailyRate = numberOption(a, "--rate", 0);
            s.state->runSectorOperation([&](SectorBooks& books) { return books.addBed(b); });
        } else if (action == QLatin1String("admit")) {
            // The patient's name is required, while --uhid may be left out, so a bed can be given
            // to someone named by text alone.
            const QString patient = required(a, "--patient", "clinic");
            s.state->runSectorOperation([&](SectorBooks& b) { return b.admitToBed(bedNo, patient, a.value("--uhid")); });
        } else {
            throw UsageError(QStringLiteral("expected: clinic bed add|admit BED"), commandHelp(cmd));
        }
        // Both actions end here and print the bed from the records, which is why the bed number
        // must match the stored one exactly.
        return bedJson(*s.state->sectorRecords().bed(bedNo));
    }
    throw UsageError(QStringLiteral("expected: clinic list|register|prescribe|fee|bed"), commandHelp(cmd));
}

// ---- workshop ------------------------------------------------------------------------------

CommandResult workshopCommand(AppServices& services, const QStringList& raw) {
    const QString cmd = QStringLiteral("workshop");
    // This command has two leading words. In "workshop job add --customer X" the subcommand is at
    // index 1 and the options start at index 2, hence mid(2) in the branches below.
    if (raw.value(0) != QLatin1String("job"))
        throw UsageError(QStringLiteral("expected: workshop job add|deliver|list"), commandHelp(cmd));
    const QString sub = raw.value(1);
    if (sub == QLatin1String("list")) {
        const Args a = parseArgs(raw.mid(2), {}, cmd);
        expectPositional(a, 0, cmd);
        Session s(services);
        return arrayOf(s.state->sectorRecords().jobCards, jobJson);
    }
    if (sub == QLatin1String("add")) {
        const Args a = parseArgs(raw.mid(2), {"--customer", "--phone", "--vehicle", "--service", "--technician",
                                              "--parts-cost", "--labor", "--part", "--complaint"},
                                 cmd);
        expectPositional(a, 0, cmd);
        JobCard c;
        c.customerName = required(a, "--customer", "workshop");
        c.phone = a.value("--phone").trimmed();
        c.vehicle = a.value("--vehicle").trimmed();
        if (c.vehicle.isEmpty()) c.vehicle = QStringLiteral("General Item");
        c.service = a.value("--service").trimmed();
        if (c.service.isEmpty()) c.service = QStringLiteral("Standard Service");
        c.technician = a.value("--technician", QStringLiteral("Senior Tech")).trimmed();
        // The parts cost is a figure of its own; the --part lines below are not summed into it
        // here. The card's total is not set here either, so the reply shows the one in the stored
        // card.
        c.partsCost = numberOption(a, "--parts-cost", 0);
        c.laborCost = numberOption(a, "--labor", 0);
        for (const QString& p : a.options.value(QStringLiteral("--part"))) {
            const QStringList f = p.split(QLatin1Char('|'));
            if (f.size() != 3 || f.at(0).trimmed().isEmpty())
                throw Failure(QStringLiteral("--part: expected \"NAME|QTY|RATE\", got \"") + p + QLatin1Char('"'));
            // The quantity goes through parseNumber and not wholeNumber, so unlike a dish count it
            // is not held to whole numbers here.
            c.parts << JobPart{f.at(0).trimmed(), parseNumber(f.at(1), QStringLiteral("--part quantity")),
                               parseNumber(f.at(2), QStringLiteral("--part rate"))};
        }
        c.complaint = a.value("--complaint").trimmed();
        Session s(services);
        JobCard stored;
        // The reply uses the stored card, since c has neither an id nor a total set at this point.
        s.state->runSectorOperation([&](SectorBooks& b) { return b.addJobCard(c, &stored); });
        return jobJson(stored);
    }
    if (sub == QLatin1String("deliver")) {
        const Args a = parseArgs(raw.mid(2), {"--mode"}, cmd);
        const QString id = positional(a, 0, "JOB-ID", cmd);
        const PayMode mode = modeOption(a, cmd);
        Session s(services);
        // Delivering a job also settles it, which is why a payment mode is required and the reply
        // holds a sale and an invoice beside the job.
        const WriteResult w = s.state->runSectorOperation([&](SectorBooks& b) { return b.deliverJobCard(id, mode); });
        OrderedJson o = saleJson(w);
        o.set("job", jobJson(*s.state->sectorRecords().jobCard(id)));
        return o;
    }
    throw UsageError(QStringLiteral("expected: workshop job add|deliver|list"), commandHelp(cmd));
}

}  // namespace tijorix::cli
