#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>
#include <stdexcept>

namespace tijorix {

// A database row: column name -> text, number or absent (missing key or null).
using Row = QVariantMap;

// A row that cannot become a record: a required column is missing, or a value
// has the wrong kind. Names the column.
class RowConversionError : public std::runtime_error {
public:
    RowConversionError(const QString& column, const QString& reason);
    const QString& column() const { return column_; }

private:
    QString column_;
};

namespace rowread {

bool has(const Row& row, const QString& column);
// Text columns accept numbers and render them as text (ids stored as numbers).
std::optional<QString> optText(const Row& row, const QString& column);
QString text(const Row& row, const QString& column, const QString& fallback);
QString requiredText(const Row& row, const QString& column);
// Number columns accept numbers and text that is entirely a decimal number;
// anything else fails naming the column.
std::optional<double> optNumber(const Row& row, const QString& column);
double number(const Row& row, const QString& column, double fallback = 0);
double requiredNumber(const Row& row, const QString& column);

}  // namespace rowread

namespace rowwrite {
// An absent optional value is written as NULL.
inline QVariant opt(const std::optional<QString>& v) { return v ? QVariant(*v) : QVariant(); }
}  // namespace rowwrite

}  // namespace tijorix
