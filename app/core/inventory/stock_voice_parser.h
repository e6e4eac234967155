#pragma once

#include "inventory/stock_voice_part.h"

#include <QList>
#include <QString>

namespace tijorix {

// Turns a spoken or typed stock count ("arre bhai atta 5 bori aur dal das
// kilo dalo") into item-quantity-unit lines. A pure function of the text:
//   1. normalizeTranscript: lower case, filler words out, number words to
//      digits, unit synonyms to short codes (kilo -> kg, bori -> bag, ...),
//      the particles ka/ki/ke/ko/se out, white space collapsed;
//   2. parseParts: the normalised text split at commas, semicolons, the
//      danda, line breaks and the words aur/and/phir, each chunk read as
//      "<qty><unit> <name>" or "<name> <qty><unit>"; when no chunk reads, a
//      scan of the whole text for "<word> <qty><unit>".
// Word boundaries, digits and white space are those of JavaScript regular
// expressions (ASCII word characters and digits; Unicode spaces). Every step
// is linear in the length of the text: a transcript of megabytes is read in
// well under a second.
class StockVoiceParser {
public:
    static QString normalizeTranscript(const QString& text);
    static QList<StockVoicePart> parseParts(const QString& text);
};

}  // namespace tijorix
