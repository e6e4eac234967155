/*
 * Converts between an item and the texts of its form. fieldsFor() fills the fields from a stored
 * item or with the defaults of a new one; build() reads them back and gives an item, an error, or
 * neither. All checks in build() share one error string and the first problem wins: once it is
 * set, readNumber stops reading and the barcode check is skipped.
 */
#include "inventory/item_form.h"

#include "foundation/amount_limits.h"
#include "foundation/ids.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace tijorix {

namespace {

using amounts::Sign;

enum class Kind { Money, Quantity, GstRate };

// A number field: its default when blank or without any digit, else the
// number it reads as, checked; the problem goes to `error`.
double readNumber(const QString& text, double fallback, const QString& label, Kind kind, QString& error) {
    if (!error.isEmpty()) return fallback;
    const QString t = text.trimmed();
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok) {
        // Text without a digit is no number at all and takes the default;
        // digits that do not make one, or an infinity or NaN spelt out, are
        // a number the owner meant and cannot be stored.
        const QString lower = t.toLower();
        const bool meantNumber = std::any_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); }) ||
                                 lower.contains(QLatin1String("inf")) || lower.contains(QLatin1String("nan"));
        if (meantNumber) error = label + QStringLiteral(": sahi number likhiye (jaise 120 ya 12.5).");
        return fallback;
    }
    QString problem;
    switch (kind) {
    case Kind::Money: problem = amounts::moneyProblem(v, Sign::NonNegative); break;
    case Kind::Quantity: problem = amounts::quantityProblem(v, Sign::NonNegative); break;
    case Kind::GstRate: problem = amounts::gstRateProblem(v); break;
    }
    if (!problem.isEmpty()) error = label + QStringLiteral(": ") + problem;
    // A refused number is still returned; build() drops the item whenever an error is set.
    return v;
}

std::optional<QString> trimmedOrNone(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    return t;
}

}  // namespace

QString ItemForm::numberText(double value) {
    if (!std::isfinite(value)) return QString::number(value);
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

ItemFormFields ItemForm::fieldsFor(const std::optional<Item>& item) {
    ItemFormFields f;
    if (!item) {
        // The prices stay empty and read as 0 in build(). The 18, 5 and "pc" here are repeated
        // there as fallbacks, so change them together.
        f.stock = QStringLiteral("0");
        f.unit = QStringLiteral("pc");
        f.gstRate = QStringLiteral("18");
        f.alertLevel = QStringLiteral("5");
        return f;
    }
    f.name = item->name;
    f.rate = numberText(item->rate);
    f.purchaseRate = numberText(item->purchaseRate);
    f.stock = numberText(item->stock);
    f.unit = item->unit;
    // An absent code shows as blank, and trimmedOrNone turns blank back into absent, so an
    // unchanged field survives a round trip.
    f.hsn = item->hsn.value_or(QString());
    f.gstRate = numberText(item->gstRate);
    f.alertLevel = numberText(item->reorderThreshold);
    f.barcode = item->barcode.value_or(QString());
    return f;
}

ItemForm::Result ItemForm::build(const ItemFormFields& f, const std::optional<Item>& editing,
                                 const QString& businessId, const QList<Item>& shopItems) {
    Result out;
    const QString name = f.name.trimmed();
    if (name.isEmpty()) return out;
    Item i;
    // An edited item keeps its id, which also lets the barcode check below pass over its own
    // entry.
    i.id = editing ? editing->id : ids::micro(QString::fromLatin1(ids::kItem));
    i.businessId = businessId.isEmpty() ? QStringLiteral("my_business") : businessId;
    i.name = name;
    i.hsn = trimmedOrNone(f.hsn);
    // An alias into the result, so the order of the calls below decides which problem the owner
    // sees.
    QString& error = out.error;
    i.rate = readNumber(f.rate, 0, QStringLiteral("Selling Price"), Kind::Money, error);
    i.purchaseRate = readNumber(f.purchaseRate, 0, QStringLiteral("Purchase Price"), Kind::Money, error);
    i.stock = readNumber(f.stock, 0, QStringLiteral("Current Stock"), Kind::Quantity, error);
    i.gstRate = readNumber(f.gstRate, 18, QStringLiteral("GST Rate"), Kind::GstRate, error);
    i.reorderThreshold = readNumber(f.alertLevel, 5, QStringLiteral("Low-Stock Alert Level"), Kind::Quantity, error);
    i.unit = f.unit.trimmed().isEmpty() ? QStringLiteral("pc") : f.unit.trimmed();
    i.barcode = trimmedOrNone(f.barcode);
    // Runs only with a barcode present: two empty optionals compare equal, so items without one
    // would otherwise clash with each other.
    if (error.isEmpty() && i.barcode)
        for (const Item& other : shopItems)
            if (other.id != i.id && other.barcode == i.barcode) {
                error = barcodeTakenText(other.name);
                break;
            }
    // Set only without an error, so a result never carries both.
    if (error.isEmpty()) out.item = i;
    return out;
}

}  // namespace tijorix
