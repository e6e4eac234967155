#pragma once

#include "billing/document_error.h"
#include "records/business.h"
#include "records/invoice.h"

#include <QString>

namespace tijorix {

// The A4 tax-invoice PDF: the shop's header band with
// "TAX INVOICE", a rule, "Bill To:", the item table under an indigo header
// row, the totals block with the tax percentages (by rate when the lines'
// rates differ), the signature block ("For <shop>" over "Authorised
// Signatory"), and the terms at the foot. "Bill To:" names the place of
// supply (state and code).
// Money reads "Rs. 1,18,000.00" (the standard fonts have no rupee sign).
//
// A bill that does not fit one page carries its table over to further
// pages, each repeating the header row; the totals follow the last line and
// every page ends with the terms (and "Page i of n" when there are several).
// Texts of any script are kept (Devanagari prints through a fallback font);
// pictographs (emoji) are left out, as a PDF cannot show their colour
// glyphs. Drawing needs a QGuiApplication (fonts).
class InvoiceDocument {
public:
    // A4 portrait in points, 32-point margins.
    static constexpr double kPageWidth = 595.28;
    static constexpr double kPageHeight = 841.89;
    static constexpr double kMargin = 32;

    InvoiceDocument(Business business, Invoice invoice, InvoiceLines lines);

    // "invoice_" + a short safe form of the business id + "_" + the invoice
    // number with "/" turned into "-" + ".pdf": invoice 25-26/0007 of
    // biz_local_user is "invoice_local_user_25-26-0007.pdf". Only letters,
    // digits, "-" and "_" survive; any other character (a path separator, a
    // dot, a space, non-Latin letters) and over-long parts are replaced in a
    // way that still tells different ids and numbers apart (a short hash), so
    // the name never leaves the folder and never collides for another shop.
    static QString fileName(const QString& businessId, const QString& invoiceNo);
    // "Tijorix Invoice #" + the number, unchanged.
    static QString shareCaption(const QString& invoiceNo);
    // A tax's percentage of the taxable amount for the totals labels: "0"
    // when taxable is not above zero; else without decimals when whole (to a
    // tolerance, so 6.000000000000001 is "6") and with one decimal otherwise.
    static QString percentLabel(double tax, double taxable);

    // The tax rows of the totals block, in order. When every taxed line
    // carries the same GST rate (or there are no lines to tell), one row per
    // tax: "CGST (2.5%):", "SGST (2.5%):", "IGST (18%):". Lines of different
    // rates give one row per tax and rate instead ("CGST @ 2.5%:",
    // "CGST @ 9%:", ...), each the tax on that rate's taxable value; any
    // paisa of rounding between the rows and the invoice's own figure goes
    // to the largest row, so the rows always add up to the invoice's tax.
    struct TaxRow {
        QString label;
        double amount = 0;
    };
    static QList<TaxRow> taxRows(const Invoice& invoice, const InvoiceLines& lines);

    // "Place of Supply: Karnataka (29)" for the state the invoice was made
    // out for; empty when it cannot be told.
    static QString placeOfSupplyText(const Business& business, const Invoice& invoice);

    // Writes the PDF to `path`, replacing an existing file only once the new
    // one is complete; makes the folder when missing. Returns the path
    // written (absolute) and, when asked, the number of pages. Throws
    // DocumentError naming the file when it cannot be written.
    QString writeTo(const QString& path, int* pages = nullptr) const;
    // Writes into the documents folder (Platform::paths().documentsDir())
    // under fileName() and returns the path. Throws DocumentError.
    QString writeToDocuments() const;

    const Business& business() const { return business_; }
    const Invoice& invoice() const { return invoice_; }
    const InvoiceLines& lines() const { return lines_; }

private:
    Business business_;
    Invoice invoice_;
    InvoiceLines lines_;
};

}  // namespace tijorix
