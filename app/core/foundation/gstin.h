#pragma once

#include <QString>

namespace tijorix::gstin {

// A GSTIN as issued: 15 characters (two-digit state code, PAN, entity
// number, "Z" by default, check character), upper case, with a check
// character that matches the other fourteen. Blanks around it are ignored.
bool isValid(const QString& text);

// The check character for the first 14 characters of a GSTIN, or a null
// character when one of them is not 0-9 or A-Z.
QChar checkCharacter(QStringView first14);

}  // namespace tijorix::gstin
