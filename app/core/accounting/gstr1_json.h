#pragma once

#include "accounting/report_period.h"
#include "foundation/ordered_json.h"
#include "records/business.h"

#include <QStringList>

namespace tijorix {

class DbService;

// A month's GSTR-1 in the shape the GST portal's offline tool reads, so the
// accountant uploads it instead of retyping:
//   gstin, fp (MMYYYY), version, hash;
//   b2b: registered buyers (a GSTIN that passes its check), grouped by ctin;
//   b2cl: inter-state invoices to unregistered buyers above the limit of
//         their date (₹1,00,000 from August 2024, ₹2,50,000 before),
//         grouped by place of supply;
//   b2cs: every other sale to unregistered buyers, one row per place of
//         supply and rate (INTRA when the place is the shop's own state);
//   hsn: rows per HSN, unit and rate — from May 2025 split into hsn_b2b and
//        hsn_b2c, before that one list under data;
//   doc_issue: the ranges of invoice numbers issued in the month.
// Every amount is rounded to 2 decimals. An invoice stored before the place
// of supply was kept takes the state of its buyer's GSTIN when it charged
// IGST, else the shop's state; `warnings` names the invoices for which the
// place could not be known.
struct Gstr1Json {
    OrderedJson json;
    QStringList warnings;

    static Gstr1Json build(DbService& db, const Business& business, const ReportPeriod& month);
    // "MMYYYY" of a month.
    static QString filingPeriod(const QDate& anyDay);
    // The B2CL limit for an invoice of that date.
    static double b2clLimit(const QDate& invoiceDate);
};

}  // namespace tijorix
