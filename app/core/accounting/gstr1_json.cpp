/*
 * Builds the GSTR-1 return of one month as ordered JSON, with warnings about invoices whose place
 * of supply had to be assumed. build first loads the invoices, then adds their lines to per-rate
 * taxes on each invoice and to HSN tables, and last writes the sections from those in-memory sums.
 * Whether the buyer's GSTIN is valid steers an invoice to b2b or to the consumer sections, and its
 * lines to the matching HSN table. The invoice pass must come first, because the line pass looks
 * up its invoice. Sums stay unrounded until they are written.
 */
#include "accounting/gstr1_json.h"

#include "accounting/unit_codes.h"
#include "db/db_service.h"
#include "db/sqlite_connection.h"
#include "foundation/gstin.h"
#include "foundation/money.h"

#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <map>

namespace tijorix {

namespace {

double r2(double v) { return money::roundPaise(v); }

// Taxable value with IGST, CGST and SGST, summed without rounding. The field order matters, since
// build fills it by position.
struct Tax {
    double txval = 0, iamt = 0, camt = 0, samt = 0;
    void add(const Tax& o) {
        txval += o.txval;
        iamt += o.iamt;
        camt += o.camt;
        samt += o.samt;
    }
};

// One invoice as the sections need it. The registered flag and pos, both settled while loading,
// decide where it is listed; byRate is filled later from its lines.
struct Invoice1 {
    QString id, number, gstin, pos;
    QDate date;
    double value = 0;
    bool registered = false;
    std::map<double, Tax> byRate;  // rate -> taxes, in rising order
};

// Identifies one row of the HSN table. The same HSN sold at 5 and at 18, or in two units, makes
// separate rows. The comparison also sets the output order: HSN, then unit, then rate.
struct HsnKey {
    QString hsn, uqc;
    double rate;
    bool operator<(const HsnKey& o) const {
        return std::tie(hsn, uqc, rate) < std::tie(o.hsn, o.uqc, o.rate);
    }
};

struct HsnRow {
    QString desc;
    double qty = 0;
    Tax tax;
};

// With withIntra false, camt and samt are left out altogether, not written as 0. The b2cl section
// uses that form because its invoices are inter-state.
OrderedJson itemDetail(double rate, const Tax& t, bool withIntra) {
    OrderedJson d = OrderedJson::object();
    d.set("rt", rate);
    d.set("txval", r2(t.txval));
    d.set("iamt", r2(t.iamt));
    if (withIntra) {
        d.set("camt", r2(t.camt));
        d.set("samt", r2(t.samt));
    }
    d.set("csamt", 0.0);
    return d;
}

// Numbers the rates of an invoice from 1 in rising order: lines at 18, 5 and 18 give item 1 for
// rate 5 and item 2 for rate 18, the latter with both lines summed.
OrderedJson itemsOf(const Invoice1& inv, bool withIntra) {
    OrderedJson items = OrderedJson::array();
    int num = 1;
    for (const auto& [rate, tax] : inv.byRate) {
        OrderedJson it = OrderedJson::object();
        it.set("num", num++);
        it.set("itm_det", itemDetail(rate, tax, withIntra));
        items.append(std::move(it));
    }
    return items;
}

// The numbering restarts at 1 on each call, so the business and consumer tables are counted
// separately.
OrderedJson hsnRows(const std::map<HsnKey, HsnRow>& rows) {
    OrderedJson out = OrderedJson::array();
    int num = 1;
    for (const auto& [key, row] : rows) {
        OrderedJson o = OrderedJson::object();
        o.set("num", num++);
        o.set("hsn_sc", key.hsn);
        // Descriptions are cut to 30 characters here, at output, so the stored row keeps the full
        // text.
        o.set("desc", row.desc.left(30));
        o.set("uqc", key.uqc);
        // A row whose unit code is "NA" reports quantity 0 whatever was summed.
        o.set("qty", key.uqc == QLatin1String("NA") ? 0.0 : r2(row.qty));
        o.set("rt", key.rate);
        o.set("txval", r2(row.tax.txval));
        o.set("iamt", r2(row.tax.iamt));
        o.set("camt", r2(row.tax.camt));
        o.set("samt", r2(row.tax.samt));
        o.set("csamt", 0.0);
        out.append(std::move(o));
    }
    return out;
}

// "26-27/0042" -> ("26-27/", 42, 4 digits); a number without trailing
// digits is a series of its own.
struct Serial {
    QString prefix;
    qint64 seq = -1;
    int width = 0;
};
// Splits a number into prefix and trailing digits so that doc_issue can group invoices into
// series. A seq of -1 marks a number that belongs to no series.
Serial serialOf(const QString& number) {
    // The lazy prefix leaves the whole trailing digit run to the second group: "INV007" gives
    // "INV" and "007". A greedy prefix would take "INV00" and leave just "7".
    static const QRegularExpression re(QStringLiteral("^(.*?)(\\d+)$"));
    const auto m = re.match(number);
    // At most 15 digits are taken as a sequence, which fits easily in a qint64. A longer run is
    // kept whole as a number of its own.
    if (!m.hasMatch() || m.captured(2).size() > 15) return {number, -1, 0};
    return {m.captured(1), m.captured(2).toLongLong(), int(m.captured(2).size())};
}

}  // namespace

// Month in two digits, then the year: a day in April 2025 gives "042025".
QString Gstr1Json::filingPeriod(const QDate& anyDay) {
    return QStringLiteral("%1%2").arg(anyDay.month(), 2, 10, QLatin1Char('0')).arg(anyDay.year());
}

// The value above which an inter-state invoice to an unregistered buyer is listed singly. It
// depends on the invoice's own date, not on the return's month.
double Gstr1Json::b2clLimit(const QDate& invoiceDate) {
    return invoiceDate >= QDate(2024, 8, 1) ? 100000.0 : 250000.0;
}

// The filing period and the HSN layout are both taken from month.from, so the period passed in
// should be a single calendar month.
Gstr1Json Gstr1Json::build(DbService& db, const Business& business, const ReportPeriod& month) {
    Gstr1Json out;
    const QString shopState = business.stateCode.trimmed();
    SqliteConnection& conn = db.connection();
    const QString from = month.from.toString(Qt::ISODate);
    const QString end = month.end().toString(Qt::ISODate);

    QList<Invoice1> invoices;
    QHash<QString, qsizetype> byId;
    {
        Query q = conn.query(QStringLiteral("gstr1JsonInvoices"),
                             "SELECT id, invoice_no, invoice_date, customer_gstin, total, igst, place_of_supply "
                             "FROM invoices WHERE business_id = ? AND created_at >= ? AND created_at < ? "
                             "ORDER BY created_at, rowid");
        q.bind(1, business.id).bind(2, from).bind(3, end);
        while (q.next()) {
            Invoice1 inv;
            inv.id = q.text(0);
            inv.number = q.text(1);
            inv.date = QDate::fromString(q.text(2).left(10), Qt::ISODate);
            // Trimming and upper-casing make differently typed copies of one GSTIN equal, so the
            // b2b section groups them under one buyer.
            inv.gstin = q.text(3).trimmed().toUpper();
            inv.value = q.real(4);
            inv.registered = gstin::isValid(inv.gstin);
            const bool igst = q.real(5) > 0;
            inv.pos = q.text(6).trimmed();
            // A recorded place of supply wins. Otherwise an invoice without IGST belongs to the
            // shop's state, and one with IGST takes the state code that starts the buyer's GSTIN:
            // shop 27 and a GSTIN starting 29 give 29. If that code is missing or equals the
            // shop's own, the shop's state is used with a warning.
            if (inv.pos.isEmpty()) {
                if (!igst) inv.pos = shopState;
                else if (inv.gstin.size() >= 2 && inv.gstin.left(2) != shopState) inv.pos = inv.gstin.left(2);
                else {
                    inv.pos = shopState;
                    out.warnings << QStringLiteral("Invoice %1: IGST charged but the place of supply is not "
                                                   "recorded; listed under the shop's state")
                                        .arg(inv.number);
                }
            }
            // Recorded before the append, while the size still equals the index the invoice is
            // about to get.
            byId.insert(inv.id, invoices.size());
            invoices << inv;
        }
    }

    std::map<HsnKey, HsnRow> hsnB2b, hsnB2c;
    {
        Query q = conn.query(
            QStringLiteral("gstr1JsonLines"),
            "SELECT ii.invoice_id, ii.hsn, ii.item_name, ii.qty, ii.unit, ii.gst_rate, ii.amount, ii.cgst, ii.sgst, "
            "ii.igst FROM invoices i JOIN invoice_items ii ON ii.invoice_id = i.id "
            "WHERE i.business_id = ? AND i.created_at >= ? AND i.created_at < ? ORDER BY i.created_at, i.rowid, ii.rowid");
        q.bind(1, business.id).bind(2, from).bind(3, end);
        while (q.next()) {
            const qsizetype at = byId.value(q.text(0), -1);
            if (at < 0) continue;
            Invoice1& inv = invoices[at];
            const double rate = q.real(5, 18.0);
            // Given in the order of Tax's fields, not of the SELECT list: amount, IGST, CGST,
            // SGST.
            const Tax t{q.real(6), q.real(9), q.real(7), q.real(8)};
            inv.byRate[rate].add(t);
            QString hsn = q.text(1).trimmed();
            if (hsn.isEmpty()) hsn = QStringLiteral("9983");
            const HsnKey key{hsn, unitcodes::uqcFor(q.text(4), hsn), rate};
            // Each line goes to one of the two tables, by its invoice's buyer, so adding the
            // tables together later counts nothing twice.
            HsnRow& row = (inv.registered ? hsnB2b : hsnB2c)[key];
            // The first non-blank item name stays, which is the one from the earliest invoice, as
            // the lines are read oldest first.
            if (row.desc.isEmpty()) row.desc = q.text(2).trimmed();
            row.qty += q.real(3, 1.0);
            row.tax.add(t);
        }
    }

    OrderedJson& j = out.json;
    j = OrderedJson::object();
    j.set("gstin", business.gstin.value_or(QString()).trimmed().toUpper());
    j.set("fp", filingPeriod(month.from));
    j.set("version", "GST3.1.6");
    j.set("hash", "hash");

    // b2b, grouped by buyer in the order they first appear.
    {
        // The hash has no order of its own, so this list remembers the order in which buyers
        // appear.
        QStringList buyers;
        QHash<QString, OrderedJson> invs;
        for (const Invoice1& inv : invoices) {
            if (!inv.registered) continue;
            if (!invs.contains(inv.gstin)) {
                buyers << inv.gstin;
                invs.insert(inv.gstin, OrderedJson::array());
            }
            OrderedJson o = OrderedJson::object();
            o.set("inum", inv.number);
            o.set("idt", inv.date.toString(QStringLiteral("dd-MM-yyyy")));
            o.set("val", r2(inv.value));
            o.set("pos", inv.pos);
            o.set("rchrg", "N");
            o.set("inv_typ", "R");
            o.set("itms", itemsOf(inv, true));
            invs[inv.gstin].append(std::move(o));
        }
        OrderedJson b2b = OrderedJson::array();
        for (const QString& ctin : buyers) {
            OrderedJson g = OrderedJson::object();
            g.set("ctin", ctin);
            g.set("inv", invs.value(ctin));
            b2b.append(std::move(g));
        }
        j.set("b2b", std::move(b2b));
    }

    // b2cl and b2cs.
    {
        QMap<QString, OrderedJson> large;  // pos -> invoices
        std::map<std::pair<QString, double>, Tax> small;
        for (const Invoice1& inv : invoices) {
            if (inv.registered) continue;
            // Decided by place of supply against the shop's state, so the fallback chosen while
            // loading also steers this split.
            const bool inter = inv.pos != shopState;
            // An invoice exactly at the limit is not large. With a limit of 100000, one of 120000
            // to another state is listed singly; the same sale within the state goes to the
            // summary.
            if (inter && inv.value > b2clLimit(inv.date)) {
                OrderedJson o = OrderedJson::object();
                o.set("inum", inv.number);
                o.set("idt", inv.date.toString(QStringLiteral("dd-MM-yyyy")));
                o.set("val", r2(inv.value));
                o.set("itms", itemsOf(inv, false));
                large[inv.pos].append(std::move(o));
                // Without this the invoice would also be added to the b2cs sums and be reported
                // twice.
                continue;
            }
            // Small invoices lose their identity here: what remains is one sum per place of supply
            // and rate.
            for (const auto& [rate, tax] : inv.byRate) small[{inv.pos, rate}].add(tax);
        }
        OrderedJson b2cl = OrderedJson::array();
        for (auto it = large.cbegin(); it != large.cend(); ++it) {
            OrderedJson g = OrderedJson::object();
            g.set("pos", it.key());
            g.set("inv", it.value());
            b2cl.append(std::move(g));
        }
        j.set("b2cl", std::move(b2cl));
        OrderedJson b2cs = OrderedJson::array();
        for (const auto& [key, tax] : small) {
            OrderedJson o = OrderedJson::object();
            o.set("sply_ty", key.first == shopState ? "INTRA" : "INTER");
            o.set("pos", key.first);
            o.set("typ", "OE");
            o.set("rt", key.second);
            o.set("txval", r2(tax.txval));
            o.set("iamt", r2(tax.iamt));
            o.set("camt", r2(tax.camt));
            o.set("samt", r2(tax.samt));
            o.set("csamt", 0.0);
            b2cs.append(std::move(o));
        }
        j.set("b2cs", std::move(b2cs));
    }

    // hsn: split by buyer kind from the May 2025 return on.
    {
        OrderedJson hsn = OrderedJson::object();
        if (month.from >= QDate(2025, 5, 1)) {
            hsn.set("hsn_b2b", hsnRows(hsnB2b));
            hsn.set("hsn_b2c", hsnRows(hsnB2c));
        } else {
            // Before the split, both tables merge into one. Starting from a copy of the business
            // table, rows with equal keys are added together and the business description is kept
            // unless it is blank.
            std::map<HsnKey, HsnRow> all = hsnB2b;
            for (const auto& [key, row] : hsnB2c) {
                HsnRow& r = all[key];
                if (r.desc.isEmpty()) r.desc = row.desc;
                r.qty += row.qty;
                r.tax.add(row.tax);
            }
            hsn.set("data", hsnRows(all));
        }
        j.set("hsn", std::move(hsn));
    }

    // doc_issue: one range per number series, gaps counted as cancelled.
    {
        // A series of invoice numbers with one prefix, from lo to hi, where count is how many
        // invoices were really found. For a number outside any series, the text is in only and the
        // other fields except count stay empty.
        struct Range {
            QString prefix;
            qint64 lo = 0, hi = 0;
            int width = 0, count = 0;
            QString only;  // a number outside any series
        };
        QList<Range> ranges;
        for (const Invoice1& inv : invoices) {
            const Serial s = serialOf(inv.number);
            if (s.seq < 0) {
                ranges << Range{QString(), 0, 0, 0, 1, inv.number};
                continue;
            }
            // The test on only is needed because single numbers also have an empty prefix. Without
            // it, a plain "17" would join the range made for a number such as "ABC".
            auto it = std::find_if(ranges.begin(), ranges.end(),
                                   [&](const Range& r) { return r.only.isEmpty() && r.prefix == s.prefix; });
            if (it == ranges.end()) {
                ranges << Range{s.prefix, s.seq, s.seq, s.width, 1, QString()};
            } else {
                // Invoices come in time order, which need not be number order, so both ends may
                // move.
                it->lo = std::min(it->lo, s.seq);
                it->hi = std::max(it->hi, s.seq);
                it->width = std::max(it->width, s.width);
                ++it->count;
            }
        }
        OrderedJson docs = OrderedJson::array();
        int num = 1;
        for (const Range& r : ranges) {
            // A QString, not a string builder that would outlive the temporary it joins.
            const auto numberOf = [&](qint64 seq) -> QString {
                // Pads with zeros back to the width seen in the series: prefix "26-27/", 42 and
                // width 4 give "26-27/0042".
                return r.prefix + QStringLiteral("%1").arg(seq, r.width, 10, QLatin1Char('0'));
            };
            // Numbers 0001, 0002 and 0005 give a range of 5 with 3 found, so totnum is 5, cancel 2
            // and net_issue 3.
            const qint64 total = r.only.isEmpty() ? r.hi - r.lo + 1 : 1;
            OrderedJson d = OrderedJson::object();
            d.set("num", num++);
            d.set("from", r.only.isEmpty() ? numberOf(r.lo) : r.only);
            d.set("to", r.only.isEmpty() ? numberOf(r.hi) : r.only);
            d.set("totnum", total);
            d.set("cancel", total - r.count);
            d.set("net_issue", r.count);
            docs.append(std::move(d));
        }
        OrderedJson det = OrderedJson::object();
        det.set("doc_num", 1);
        det.set("doc_typ", "Invoices for outward supply");
        det.set("docs", std::move(docs));
        OrderedJson list = OrderedJson::array();
        // A month without invoices writes an empty doc_det list instead of an entry with no
        // ranges.
        if (!invoices.isEmpty()) list.append(std::move(det));
        OrderedJson issue = OrderedJson::object();
        issue.set("doc_det", std::move(list));
        j.set("doc_issue", std::move(issue));
    }
    return out;
}

}  // namespace tijorix
