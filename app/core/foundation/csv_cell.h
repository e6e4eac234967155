#pragma once

#include <QString>
#include <QStringList>

namespace tijorix::csv {

// A text cell as a spreadsheet must not run it: a cell that starts with
// "=", "+", "-" or "@" gets a leading apostrophe, which spreadsheets show as
// text. Numbers are written by the caller and never pass through here.
QString guardText(const QString& text);

// One field of a CSV row: enclosed in double quotes (inner quotes doubled)
// when it holds a comma, a double quote, a carriage return or a line feed;
// as it is otherwise.
QString field(const QString& text);

// A text field: guarded, then quoted as needed.
inline QString textField(const QString& text) { return field(guardText(text)); }

// Fields joined by commas.
QString row(const QStringList& fields);

}  // namespace tijorix::csv
