// The command line's invoice lines, "NAME|QTY|RATE|GST%" (one per input
// line): each is refused with a Failure or read into a line with a name, a
// positive rate and a GST rate from 0 to 100; the bill form's line and the
// totals are then made from what was read, as `invoice save` does.

#include "billing/invoice_math.h"
#include "cli_support.h"
#include "foundation/money.h"
#include "support/fuzz_support.h"

#include <cmath>

using namespace tijorix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString input = fuzz::text(data, size);
    const bool intraState = size > 0 && (data[0] & 1);
    InvoiceLines lines;
    const QStringList texts = input.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < texts.size() && i < 32; ++i) {
        try {
            const BillLine l = cli::parseLine(texts.at(i));
            fuzz::check(!l.item.trimmed().isEmpty(), "a line has a name", texts.at(i));
            fuzz::check(l.rate > 0 && std::isfinite(l.rate), "a line has a positive rate", texts.at(i));
            fuzz::check(l.gstRate >= 0 && l.gstRate <= 100, "a GST rate from 0 to 100", texts.at(i));
            fuzz::check(std::isfinite(l.qty), "a finite quantity", texts.at(i));
            lines << invoicemath::makeLine(l.item, l.qty, l.rate, l.gstRate, intraState);
        } catch (const cli::Failure& f) {
            fuzz::check(f.what()[0] != '\0', "a refusal says why", texts.at(i));
        }
    }
    const invoicemath::Totals t = invoicemath::computeTotals(lines, intraState);
    (void)money::inr(t.total, 2);
    (void)money::rs(t.taxable);
    return 0;
}
