#include "foundation/money.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tijorix::money {

namespace {

// Rounds value * scale to a whole number, halves away from zero. A product
// that lands a hair below a half only through binary representation (1.005
// is stored as 1.00499999...) counts as the half a person wrote. The
// tolerance is relative and tiny, and is used only while it stays far below
// half a unit, so large amounts keep their exact paise.
double roundScaled(double value, double scale) {
    if (!std::isfinite(value)) return value;
    const double scaled = std::fabs(value) * scale;
    // Past the largest double the value is a whole number long since (every
    // double above 2^52 is), so it comes back as it is instead of infinite.
    if (!std::isfinite(scaled)) return value;
    double whole;
    if (scaled < 0x1p37) {
        whole = std::floor(scaled);
        const double frac = scaled - whole;  // exact
        if (frac >= 0.5 - 1e-12 * std::max(1.0, scaled)) whole += 1;
    } else {
        whole = std::round(scaled);  // no representation slack left to forgive
    }
    return std::copysign(whole / scale, value);
}

QString groupIndian(const QString& digits) {
    if (digits.size() <= 3) return digits;
    QString head = digits.left(digits.size() - 3);
    const QString tail = digits.right(3);
    QString out;
    while (head.size() > 2) {
        out.prepend(QLatin1Char(',') + head.right(2));
        head.chop(2);
    }
    out.prepend(head);
    return out + QLatin1Char(',') + tail;
}

}  // namespace

double roundPaise(double rupees) { return roundScaled(rupees, 100.0); }
double roundRupee(double rupees) { return roundScaled(rupees, 1.0); }

QString fixed(double amount, int decimals) {
    const double scale = std::pow(10.0, decimals);
    double r = roundScaled(amount, scale);
    if (r == 0) r = 0;  // no "-0.00"
    return QString::number(r, 'f', decimals);
}

QString grouped(double amount, int decimals) {
    if (!std::isfinite(amount)) return QString::number(amount);
    QString text = fixed(amount, decimals);
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative) text.remove(0, 1);
    const int dot = text.indexOf(QLatin1Char('.'));
    const QString intPart = dot < 0 ? text : text.left(dot);
    const QString frac = dot < 0 ? QString() : text.mid(dot);
    return (negative ? QStringLiteral("-") : QString()) + groupIndian(intPart) + frac;
}

QString inr(double amount, int decimals) {
    QString g = grouped(amount, decimals);
    if (g.startsWith(QLatin1Char('-'))) return QStringLiteral("-₹") + g.mid(1);
    return QStringLiteral("₹") + g;
}

QString rs(double amount) { return QStringLiteral("Rs. ") + grouped(amount, 2); }

QString shortestWithFraction(double value) {
    if (!std::isfinite(value)) return QString::number(value);
    // The shortest plain (not exponent) form that reads back to the same number.
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    QString s = QString::fromLatin1(buf, res.ptr - buf);
    if (!s.contains(QLatin1Char('.'))) s += QStringLiteral(".0");
    return s;
}

QString whole(double value) { return fixed(value, 0); }

}  // namespace tijorix::money
