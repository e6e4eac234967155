/*
 * Reads typed values out of loosely typed database rows. optText and optNumber do the work: they
 * ask has whether the column holds a value, then convert it by its stored type or throw an error
 * naming the column. The fallback and required variants only decide what absence means.
 */
#include "records/row.h"

namespace tijorix {

RowConversionError::RowConversionError(const QString& column, const QString& reason)
    : std::runtime_error(QStringLiteral("column \"%1\": %2").arg(column, reason).toStdString()),
      column_(column) {}

namespace rowread {

namespace {
bool isNumberType(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}
}  // namespace

// A missing key, an invalid QVariant and a null one all count as absent, so readers need not tell
// NULL from a column left out.
bool has(const Row& row, const QString& column) {
    auto it = row.constFind(column);
    return it != row.constEnd() && it->isValid() && !it->isNull();
}

std::optional<QString> optText(const Row& row, const QString& column) {
    if (!has(row, column)) return std::nullopt;
    const QVariant& v = *row.constFind(column);
    if (v.typeId() == QMetaType::QString) return v.toString();
    // Seventeen significant digits let the text be read back as the same double; a whole one such
    // as 42.0 still becomes "42".
    if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble(), 'g', 17);
    if (isNumberType(v)) return QString::number(v.toLongLong());
    if (v.typeId() == QMetaType::QByteArray) return QString::fromUtf8(v.toByteArray());
    if (v.canConvert<QString>()) return v.toString();
    throw RowConversionError(column, QStringLiteral("expected text"));
}

// The fallback covers absence only: a value of the wrong kind still throws.
QString text(const Row& row, const QString& column, const QString& fallback) {
    return optText(row, column).value_or(fallback);
}

QString requiredText(const Row& row, const QString& column) {
    auto v = optText(row, column);
    if (!v) throw RowConversionError(column, QStringLiteral("required value is missing"));
    return *v;
}

std::optional<double> optNumber(const Row& row, const QString& column) {
    if (!has(row, column)) return std::nullopt;
    const QVariant& v = *row.constFind(column);
    if (isNumberType(v)) return v.toDouble();
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        // Surrounding spaces are allowed, so " 12.5 " gives 12.5, but empty text and "1,200" fail
        // and reach the throw.
        const double d = v.toString().trimmed().toDouble(&ok);
        if (ok) return d;
    }
    throw RowConversionError(column, QStringLiteral("expected a number"));
}

double number(const Row& row, const QString& column, double fallback) {
    return optNumber(row, column).value_or(fallback);
}

double requiredNumber(const Row& row, const QString& column) {
    auto v = optNumber(row, column);
    if (!v) throw RowConversionError(column, QStringLiteral("required value is missing"));
    return *v;
}

}  // namespace rowread
}  // namespace tijorix
