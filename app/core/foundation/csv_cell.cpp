/*
 * Turns texts into CSV cells; guardText has to run before field, because the enclosing quote that
 * field adds would hide a leading formula sign from it.
 */
#include "foundation/csv_cell.h"

namespace tijorix::csv {

QString guardText(const QString& text) {
    if (text.isEmpty()) return text;
    const QChar first = text.front();
    if (first == QLatin1Char('=') || first == QLatin1Char('+') || first == QLatin1Char('-') ||
        first == QLatin1Char('@'))
        return QLatin1Char('\'') + text;
    return text;
}

QString field(const QString& text) {
    const bool quote = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) ||
                       text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
    if (!quote) return text;
    QString out = text;
    // Inner quotes are doubled before the enclosing pair goes on, since that pair must stay
    // single.
    out.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

QString row(const QStringList& fields) { return fields.join(QLatin1Char(',')); }

}  // namespace tijorix::csv
