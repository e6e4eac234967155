#include "foundation/gstin.h"

namespace tijorix::gstin {

namespace {

int codeOf(QChar c) {
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) return c.unicode() - '0';
    if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) return c.unicode() - 'A' + 10;
    return -1;
}

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool isLetter(QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('Z'); }

}  // namespace

QChar checkCharacter(QStringView first14) {
    if (first14.size() != 14) return {};
    // Base-36 Luhn: every second character's code is doubled, and the two
    // base-36 digits of each product are added.
    int sum = 0;
    for (int i = 0; i < 14; ++i) {
        const int code = codeOf(first14[i]);
        if (code < 0) return {};
        const int product = code * (i % 2 == 0 ? 1 : 2);
        sum += product / 36 + product % 36;
    }
    const int check = (36 - sum % 36) % 36;
    return check < 10 ? QChar(u'0' + check) : QChar(u'A' + (check - 10));
}

bool isValid(const QString& text) {
    const QString g = text.trimmed();
    if (g.size() != 15) return false;
    // State code 01-38 (97 for other territory, 99 for centre jurisdiction).
    if (!isDigit(g[0]) || !isDigit(g[1])) return false;
    // PAN: five letters, four digits, one letter.
    for (int i = 2; i < 7; ++i)
        if (!isLetter(g[i])) return false;
    for (int i = 7; i < 11; ++i)
        if (!isDigit(g[i])) return false;
    if (!isLetter(g[11])) return false;
    if (codeOf(g[12]) <= 0) return false;  // entity number 1-9, A-Z
    if (codeOf(g[13]) < 0) return false;
    return checkCharacter(QStringView(g).left(14)) == g[14];
}

}  // namespace tijorix::gstin
