/*
 * Rounds amounts of money and turns them into text. Rounding goes through roundScaled(), and
 * fixed() builds on it; grouped() adds the Indian commas to the result of fixed(), and inr() and
 * rs() put a currency sign in front. shortestWithFraction() stands apart: it does not round to a
 * set number of decimals.
 */
#include "util/money.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tijorix::money {

namespace {

// Scaled rounding with a tiny nudge so that binary fractions just below a half
// (1.005 is stored as 1.00499999...) still round the way a person expects.
double roundScaled(double value, double scale) {
    if (!std::isfinite(value)) return value;
    const double scaled = value * scale;
    // For 1.005 at scale 100 the nudge is about 0.0000001, which lifts 100.49999999999999 over the
    // half: 101, so 1.01.
    const double nudge = 1e-9 * std::max(1.0, std::fabs(scaled));
    const double r = std::round(scaled + (scaled >= 0 ? nudge : -nudge));
    return r / scale;
}

// Takes bare digits, without sign or point: "1234567" splits into "1234" and "567", and the result
// is "12,34,567".
QString groupIndian(const QString& digits) {
    if (digits.size() <= 3) return digits;
    QString head = digits.left(digits.size() - 3);
    const QString tail = digits.right(3);
    QString out;
    while (head.size() > 2) {
        out.prepend(QLatin1Char(',') + head.right(2));
        head.chop(2);
    }
    // One or two digits are left here, never none.
    out.prepend(head);
    return out + QLatin1Char(',') + tail;
}

}  // namespace

double roundPaise(double rupees) { return roundScaled(rupees, 100.0); }
double roundRupee(double rupees) { return roundScaled(rupees, 1.0); }

QString fixed(double amount, int decimals) {
    const double scale = std::pow(10.0, decimals);
    double r = roundScaled(amount, scale);
    // -0.0 also equals 0, so the assignment drops its sign.
    if (r == 0) r = 0;  // no "-0.00"
    return QString::number(r, 'f', decimals);
}

QString grouped(double amount, int decimals) {
    if (!std::isfinite(amount)) return QString::number(amount);
    QString text = fixed(amount, decimals);
    // groupIndian() counts characters, so sign and fraction come off first and go back on
    // afterwards.
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative) text.remove(0, 1);
    const int dot = text.indexOf(QLatin1Char('.'));
    const QString intPart = dot < 0 ? text : text.left(dot);
    const QString frac = dot < 0 ? QString() : text.mid(dot);
    return (negative ? QStringLiteral("-") : QString()) + groupIndian(intPart) + frac;
}

QString inr(double amount, int decimals) {
    QString g = grouped(amount, decimals);
    // The minus goes before the symbol: "-₹1,250.50".
    if (g.startsWith(QLatin1Char('-'))) return QStringLiteral("-₹") + g.mid(1);
    return QStringLiteral("₹") + g;
}

QString rs(double amount) { return QStringLiteral("Rs. ") + grouped(amount, 2); }

QString shortestWithFraction(double value) {
    if (!std::isfinite(value)) return QString::number(value);
    // Shortest round-trip representation.
    char buf[64];
    // 17 significant digits bring back any finite double, so the loop ends with a match.
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, value);
        if (std::strtod(buf, nullptr) == value) break;
    }
    QString s = QString::fromLatin1(buf);
    // Plain round numbers come here too: 100 already matches at one digit as "1e+02" and leaves as
    // "100.0".
    if (s.contains(QLatin1Char('e'))) {
        // Large or tiny magnitudes: write them out in full.
        s = QString::number(value, 'f', value == std::floor(value) ? 1 : 10);
        while (s.endsWith(QLatin1Char('0')) && !s.endsWith(QStringLiteral(".0"))) s.chop(1);
        return s;
    }
    if (!s.contains(QLatin1Char('.'))) s += QStringLiteral(".0");
    return s;
}

QString whole(double value) { return fixed(value, 0); }

}  // namespace tijorix::money
