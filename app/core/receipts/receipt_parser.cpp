/*
 * Finds the shop, bill number, date, taxes, total and items of a bill in its text lines, using
 * regular expressions and keyword tests. Taxes and subtotal are read before the total, because
 * their sum stands in when no line names a total; the largest plausible amount is the last resort.
 * Apart from the item lines, amounts are found by one shared pattern. Nothing is kept between
 * calls except the compiled patterns and constant texts.
 */
#include "receipts/receipt_parser.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace tijorix {

namespace {

using RE = QRegularExpression;

// The patterns hold signs outside ASCII, such as ₹ and №, which need the conversion from UTF-8.
QString u(const char* text) { return QString::fromUtf8(text); }

// An amount with an optional currency word before it. Thousands separators in
// western (1,250,000) and Indian (12,50,000) grouping belong to the number.
const RE& amountPattern() {
    // The grouped form comes first, so "12,50,000.00" is one number: 12, then ,50, then ,000 and
    // the decimals. The look-ahead demands that a group of three ends there; otherwise the plain
    // form takes the digits up to the comma. [0-9] is used because with Unicode properties \d
    // would match Devanagari digits as well. Group 1 is the number without the currency word.
    static const RE re(u("(?:₹|rs\\.?|inr|rupees?)?\\s*"
                         "([0-9]{1,3}(?:,[0-9]{2})*(?:,[0-9]{3}(?![0-9]))+(?:\\.[0-9]{1,2})?|[0-9]+(?:\\.[0-9]{1,2})?)"),
                       RE::CaseInsensitiveOption | RE::UseUnicodePropertiesOption);
    return re;
}

const RE& gstinPattern() {
    // Fifteen characters without a gap, the letters in capitals only; a number printed with spaces
    // does not match.
    static const RE re(u("[0-9]{2}[A-Z]{5}[0-9]{4}[A-Z]{1}[1-9A-Z]{1}Z[0-9A-Z]{1}"));
    return re;
}

const RE& billNumberPattern() {
    // "Bill No: INV/2024/17" gives "INV/2024/17" in group 1. Fewer than three characters after the
    // keyword do not count as a number.
    static const RE re(u("(?:invoice(?:\\s*no)?|inv(?:\\s*no)?|bill(?:\\s*no)?|cash\\s*memo|receipt(?:\\s*no)?|"
                         "slip(?:\\s*no)?|tax\\s*invoice\\s*no)[\\s.:#№\\/\\\\-]*([A-Za-z0-9\\/\\\\-]{3,20})"),
                       RE::CaseInsensitiveOption);
    return re;
}

const RE& datePattern() {
    // Matches 05/11/2024 as well as 5 Nov, 2024. The text is used as printed and not turned into a
    // date.
    static const RE re(u("(\\b\\d{1,2}[\\/\\-\\.]\\d{1,2}[\\/\\-\\.]\\d{2,4}\\b|"
                         "\\b\\d{1,2}\\s+(?:Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)[a-z]*[\\s,]+\\d{2,4}\\b)"),
                       RE::CaseInsensitiveOption);
    return re;
}

const RE& itemPattern() {
    // The name is matched as short as possible so that the numbers after it fall to the later
    // groups: "Sugar 2 kg 45 90" gives the name Sugar, quantity 2, rate 45 and amount 90. In "Milk
    // 60" the one number goes to the amount, the only part after the name that is required. Units
    // match in lower case only.
    static const RE re(u("^([A-Za-z][A-Za-z0-9\\s\\.\\-\\/&]{1,28}?)\\s+"
                         "(?:(\\d+(?:\\.\\d+)?)\\s*(?:pc|pcs|kg|g|gm|pkt|pack|ltr|lt|ml|bag|box|bori|peti|dzn|dozen)?\\s+)?"
                         "(?:(?:@|x|X|\\*)\\s*)?(?:(\\d+(?:\\.\\d+)?)\\s+)?(?:₹|rs\\.?|inr)?\\s*(\\d+(?:\\.\\d{1,2})?)\\s*$"));
    return re;
}

// "12/09" or "3-4": a day and month, not a bill number.
const RE& dayMonthPattern() {
    static const RE re(u("^\\d{1,2}[\\/\\-\\.]\\d{1,2}$"));
    return re;
}

const RE& leadingDatePattern() {
    static const RE re(u("^\\d{1,2}[\\/\\-\\.]\\d{1,2}[\\/\\-\\.]\\d{2,4}"));
    return re;
}

bool containsAny(const QString& lower, std::initializer_list<const char*> words) {
    // The words must be lower case ASCII. They also count inside longer words: "total" is found in
    // "subtotal".
    for (const char* w : words)
        if (lower.contains(QLatin1String(w))) return true;
    return false;
}

bool onlyChars(const QString& text, const QString& allowed) {
    // An empty text passes.
    for (const QChar c : text)
        if (!allowed.contains(c)) return false;
    return true;
}

bool hasLetter(const QString& text) {
    // Letters of other scripts count too, so a name in Devanagari has letters.
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

// Values of the amount pattern's matches between the bounds (exclusive),
// skipping bare numbers of 4, 6 or 8 digits (years, PIN codes, packed dates).
std::optional<double> maxOver(const QStringList& lines, qsizetype from, double above, double below) {
    std::optional<double> best;
    for (qsizetype i = from; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (ReceiptParser::_isMetadata(line)) continue;
        auto it = amountPattern().globalMatch(line);
        while (it.hasNext()) {
            const QString number = it.next().captured(1);
            QString plain = number;
            plain.remove(QLatin1Char(','));
            // The commas are gone by now, so "1,250" counts as four digits and is skipped, like
            // 560001; "1250.00" stays because of its decimal point.
            if (!plain.contains(QLatin1Char('.')) && (plain.size() == 4 || plain.size() == 6 || plain.size() == 8))
                continue;
            const double v = ReceiptParser::_toDouble(number);
            if (v > above && v < below && (!best || v > *best)) best = v;
        }
    }
    return best;
}

}  // namespace

double ReceiptParser::_toDouble(const QString& number) {
    QString plain = number;
    plain.remove(QLatin1Char(','));
    bool ok = false;
    const double v = plain.toDouble(&ok);
    // 0 stands for a text that is no finite number; callers looking for an amount accept only
    // values above 0.
    return ok && std::isfinite(v) ? v : 0.0;
}

QList<double> ReceiptParser::amountsOn(const QString& line) {
    QList<double> out;
    // The order is left to right, with quantities and percentages among the values: "CGST 9%
    // 45.00" gives 9 and 45.
    auto it = amountPattern().globalMatch(line);
    while (it.hasNext()) out << _toDouble(it.next().captured(1));
    return out;
}

std::optional<double> ReceiptParser::_extractLastAmount(const QString& line) {
    const QList<double> all = amountsOn(line);
    if (all.isEmpty()) return std::nullopt;
    // Bills usually print the amount in the last column, so the last number is preferred to a rate
    // or quantity before it.
    return all.last();
}

std::optional<double> ReceiptParser::_amountFromPureNumberLine(const QString& line) {
    std::optional<double> best;
    // The line may hold other text too; the largest amount below ten million is taken.
    for (const double v : amountsOn(line))
        if (v > 0 && v < 10'000'000 && (!best || v > *best)) best = v;
    return best;
}

std::optional<double> ReceiptParser::_amountOnLineOrNext(const QStringList& lines, int i) {
    // A zero on the line itself counts as no amount, so the next line is asked then as well. The
    // index i must be valid.
    if (const auto v = _extractLastAmount(lines.at(i)); v && *v > 0) return v;
    if (i + 1 < lines.size()) return _amountFromPureNumberLine(lines.at(i + 1));
    return std::nullopt;
}

bool ReceiptParser::_isMetadata(const QString& line) {
    // The fallback searches skip such lines so that a phone number or PIN code is not taken for
    // the total. "gst" also covers CGST, SGST and IGST lines.
    return containsAny(line.toLower(),
                       {"phone", "mobile", "pin", "pincode", "gst", "cin", "www", "@", "email", "thank", "welcome"});
}

std::optional<double> ReceiptParser::_maxAmount(const QStringList& lines) { return maxOver(lines, 0, 0, 2'000'000); }

std::optional<double> ReceiptParser::_maxAmountNearBottom(const QStringList& lines) {
    // Starts two thirds down, cut to a whole index: with 10 lines that is index 6, so the last
    // four are searched.
    return maxOver(lines, 2 * lines.size() / 3, 1, 2'000'000);
}

int ReceiptParser::totalScore(const QString& line) {
    const QString l = line.toLower();
    // A subtotal is the taxable value, never the amount the bill comes to:
    // "Sub Total:" would otherwise tie with "Total:" and, standing above it,
    // win.
    if (l.contains(QLatin1String("sub"))) return 0;
    if (containsAny(l, {"grand total", "net payable", "total amount", "final amount", "net amt", "amount payable",
                        "total payable", "invoice total", "total due", "amount due", "payable amount", "to pay"}))
        return 100;
    if (containsAny(l, {"bill total", "total:", "total :", "total rs", "total amt", "net total"}) ||
        l.contains(u("total ₹")))
        return 90;
    // Tested before the plain "total", so "Total paid 500" scores 60 and not 40. It ranks below a
    // named total because cash handed over can be more than the bill.
    if (containsAny(l, {"paid", "cash", "upi", "card"})) return 60;
    // "Total items 5" and "Total tax 45" score 0, as they give a count or a part of the bill.
    if (l.contains(QLatin1String("total")) && !containsAny(l, {"tax", "sub", "item", "discount"})) return 40;
    return 0;
}

ReceiptResult ReceiptParser::parseLines(const QStringList& lines) {
    ReceiptResult r;
    // Without lines the result has a total of 0, the default store name and no items.
    r.rawText = lines.join(QLatin1Char('\n'));
    const int n = static_cast<int>(lines.size());

    // 1. GSTIN.
    if (const auto m = gstinPattern().match(r.rawText); m.hasMatch()) r.gstin = m.captured(0);

    // 2. Bill number and date.
    for (const QString& line : lines) {
        if (!r.billNumber) {
            const auto m = billNumberPattern().match(line);
            if (m.hasMatch()) {
                const QString no = m.captured(1).trimmed();
                const QString lower = no.toLower();
                // A number has a digit: the heading "TAX INVOICE" would
                // otherwise give "OICE" (after "inv").
                const bool hasDigit = std::any_of(no.begin(), no.end(), [](QChar c) { return c.isDigit(); });
                // A refused match does not end the search, and later lines are still tried. "Bill
                // 12/09" is refused here as a day and month.
                if (hasDigit && !lower.contains(QLatin1String("date")) && !lower.contains(QLatin1String("gst")) &&
                    !dayMonthPattern().match(no).hasMatch())
                    r.billNumber = no;
            }
        }
        if (!r.date) {
            const auto m = datePattern().match(line);
            if (m.hasMatch()) r.date = m.captured(0);
        }
        if (r.billNumber && r.date) break;
    }

    // 3. Tax lines and the taxable value.
    std::optional<double> cgst, sgst, igst;
    for (int i = 0; i < n; ++i) {
        const QString l = lines.at(i).toLower();
        std::optional<double>* slot = nullptr;
        if (l.contains(QLatin1String("cgst")))
            slot = &cgst;
        else if (l.contains(QLatin1String("sgst")))
            slot = &sgst;
        else if (l.contains(QLatin1String("igst")))
            slot = &igst;
        else if (containsAny(l, {"subtotal", "sub total", "taxable value"}))
            slot = &r.subtotal;
        if (!slot) continue;
        // When neither this line nor the next has an amount, an earlier value stays; otherwise the
        // later line replaces it.
        if (const auto v = _amountOnLineOrNext(lines, i)) *slot = v;
    }
    // Set as soon as one of the three was found, with a missing one adding 0: CGST 45 and SGST 45
    // give 90.
    if (cgst || sgst || igst) r.taxTotal = cgst.value_or(0) + sgst.value_or(0) + igst.value_or(0);

    // 4. The total by score; among equal scores the first line wins.
    int bestScore = 0;
    std::optional<double> total;
    for (int i = 0; i < n; ++i) {
        const QString& line = lines.at(i);
        // Looks for "gstin" and not "gst", so "Total incl. GST 500" can still name the total,
        // although _isMetadata would drop that line.
        if (containsAny(line.toLower(), {"phone", "mob", "gstin", "cin", "www", "@", "email"})) continue;
        const int score = totalScore(line);
        if (score == 0) continue;
        std::optional<double> v = _extractLastAmount(line);
        // The next line is asked only when this one has no amount at all; unlike in
        // _amountOnLineOrNext, a 0 on the line itself does not lead there.
        if (!v && i + 1 < n) v = _amountFromPureNumberLine(lines.at(i + 1));
        // After "Grand Total 590.00" (score 100) a later "Cash 600.00" (60) changes nothing. An
        // amount out of range leaves bestScore alone, so a weaker line can still give the total.
        if (v && *v > 0 && *v < 10'000'000 && score > bestScore) {
            bestScore = score;
            total = v;
        }
    }

    // 5.-6. Fallbacks.
    if (!total && r.subtotal && r.taxTotal) total = *r.subtotal + *r.taxTotal;
    // Totals usually stand near the end, so the last third is searched first and a larger figure
    // further up cannot win while it holds an amount.
    if (!total) total = _maxAmountNearBottom(lines);
    if (!total) total = _maxAmount(lines);
    // 0 tells the caller that no total was found; the offline scan takes it as the sign to try the
    // Hindi data.
    r.total = total.value_or(0);

    // 7. Store name.
    r.storeName = defaultStoreName();
    static const QString numberish = QStringLiteral("0123456789 ./-");
    static const RE blankRun(QStringLiteral("\\s{2,}"));
    for (int i = 0; i < std::min(n, 6); ++i) {
        const QString t = lines.at(i).trimmed();
        if (t.size() <= 5 || !hasLetter(t) || onlyChars(t, numberish)) continue;
        if (containsAny(t.toLower(), {"tax invoice", "cash memo", "bill", "gst", "phone", "tel", "mob", "date", "time",
                                      "welcome", "retail", "address", "road", "nagar", "pincode", "www", "@", "since"}))
            continue;
        const auto m = blankRun.match(t);
        // A wide gap often separates columns: "Gupta Traders   Delhi" gives "Gupta Traders". As t
        // is trimmed, the gap is never at its start and the name never empty.
        r.storeName = m.hasMatch() ? t.left(m.capturedStart()) : t;
        break;
    }

    // 8. Item lines.
    static const QString plainNumbers = QStringLiteral("0123456789 +-");
    for (const QString& line : lines) {
        const QString l = line.toLower();
        if (containsAny(l, {"total", "tax", "gst", "invoice", "subtotal", "discount", "round", "balance", "change", "cgst",
                            "sgst", "igst"}))
            continue;
        if (leadingDatePattern().match(line).hasMatch()) continue;
        if (onlyChars(line, plainNumbers)) continue;
        // The pattern starts at a letter, so a line with blanks in front does not match; linesOf
        // has already trimmed the cloud's lines.
        const auto m = itemPattern().match(line);
        if (!m.hasMatch()) continue;
        ReceiptLineItem item;
        item.name = m.captured(1).trimmed();
        // Group 2 takes no part in a line like "Milk 60", and the quantity is then 1.
        item.quantity = m.hasCaptured(2) ? _toDouble(m.captured(2)) : 1.0;
        item.amount = m.hasCaptured(4) ? _toDouble(m.captured(4)) : 0.0;
        // A name needs four characters, so "Tea 10" is left out, as are amounts of 0 and those
        // from 500,000 up.
        if (item.amount > 0 && item.amount < 500'000 && item.name.size() >= 4) r.items << item;
    }
    return r;
}

}  // namespace tijorix
