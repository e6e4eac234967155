/*
 * Reads a stock count by rewriting it into a small regular form and then matching patterns against
 * it. parseParts() passes the text through normalizeTranscript(), splits the result into chunks
 * and tries two patterns on each. What matches goes to addPart(), which drops lines without a name
 * or a positive quantity. Only when the list is still empty does scanWholeText() go over the same
 * normalised text. The patterns are built once, on first use, and are only read after that, so no
 * call depends on an earlier one.
 */
#include "inventory/stock_voice_parser.h"

#include <QHash>
#include <QRegularExpression>

#include <cmath>
#include <utility>
#include <vector>

namespace tijorix {

namespace {

// White space as JavaScript's \s knows it (ASCII blanks and the Unicode
// space separators), so that a transcript pasted from elsewhere splits the
// same way; any character but a line break, as its '.' knows it.
#define TJX_SPACE u"[\\t\\n\\x{0B}\\f\\r \\x{A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}\\x{202F}\\x{205F}\\x{3000}\\x{FEFF}]"
#define TJX_ANY u"[^\\n\\r\\x{2028}\\x{2029}]"
#define TJX_LETTERS u"[a-zA-Z\\x{0900}-\\x{097F}]"
// Brings its own capture group, which is group 1 in quantityFirst and group 2 in nameFirst.
// Another capturing group in here would shift the captured() indexes used in parseParts().
#define TJX_NUMBER u"(\\d+(?:\\.\\d+)?)"

// Has to accept the same characters as TJX_SPACE, so that scanWholeText() and the patterns agree
// on where a word ends.
bool isSpace(QChar c) {
    const char16_t u = c.unicode();
    return u == u' ' || (u >= 0x09 && u <= 0x0D) || u == 0xA0 || u == 0x1680 || (u >= 0x2000 && u <= 0x200A) ||
           u == 0x2028 || u == 0x2029 || u == 0x202F || u == 0x205F || u == 0x3000 || u == 0xFEFF;
}

// The same set as TJX_LETTERS; change both together.
bool isLetter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= 0x0900 && u <= 0x097F);
}

bool isDigit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }

// The fillers, removed in this order, each where it stands as whole words.
const char16_t* const kFillers[] = {
    u"arre bhai", u"aree bhai", u"suno na", u"likh lo", u"likh do", u"dal do", u"dal dena", u"add karo",
    u"add kar do", u"stock mein", u"stock me", u"inventory me", u"invetory mein", u"khata mein", u"aur suno",
    u"hai re", u"hai na", u"arre", u"aree", u"bhaiya", u"bhai", u"suno", u"sun", u"dekho", u"likho", u"dalo",
    u"daalo", u"rakho", u"rakh do", u"chahiye", u"chahie", u"hain", u"hai", u"hoga", u"kardo", u"kar do",
    u"please", u"kripya",
};

// The values are digit texts, not numbers, because they go back into the transcript: "aadha kilo
// cheeni" becomes "0.5 kg cheeni" and is then read like typed digits.
const std::pair<const char16_t*, const char16_t*> kNumberWords[] = {
    {u"aadha", u"0.5"}, {u"adha", u"0.5"}, {u"half", u"0.5"},
    {u"ek", u"1"}, {u"one", u"1"}, {u"do", u"2"}, {u"two", u"2"},
    {u"teen", u"3"}, {u"three", u"3"}, {u"chaar", u"4"}, {u"char", u"4"}, {u"four", u"4"},
    {u"paanch", u"5"}, {u"panch", u"5"}, {u"five", u"5"}, {u"chhe", u"6"}, {u"che", u"6"}, {u"six", u"6"},
    {u"saat", u"7"}, {u"seven", u"7"}, {u"aath", u"8"}, {u"ath", u"8"}, {u"eight", u"8"},
    {u"nau", u"9"}, {u"no", u"9"}, {u"nine", u"9"}, {u"das", u"10"}, {u"dus", u"10"}, {u"ten", u"10"},
    {u"gyaarah", u"11"}, {u"gyarah", u"11"}, {u"baarah", u"12"}, {u"barah", u"12"}, {u"terah", u"13"},
    {u"chaudah", u"14"}, {u"pandrah", u"15"}, {u"solah", u"16"}, {u"satrah", u"17"}, {u"athaarah", u"18"},
    {u"unnis", u"19"}, {u"bees", u"20"}, {u"twenty", u"20"}, {u"ikkees", u"21"}, {u"ikkis", u"21"},
    {u"baais", u"22"}, {u"teis", u"23"}, {u"chaubees", u"24"}, {u"pachees", u"25"}, {u"pachis", u"25"},
    {u"chhabees", u"26"}, {u"sattais", u"27"}, {u"atthaees", u"28"}, {u"untees", u"29"},
    {u"tees", u"30"}, {u"thirty", u"30"}, {u"pentees", u"35"}, {u"paintis", u"35"},
    {u"chaalis", u"40"}, {u"chalis", u"40"}, {u"forty", u"40"}, {u"paintalis", u"45"},
    {u"pachaas", u"50"}, {u"pachas", u"50"}, {u"fifty", u"50"}, {u"saath", u"60"}, {u"sath", u"60"},
    {u"sixty", u"60"}, {u"sattar", u"70"}, {u"seventy", u"70"}, {u"assi", u"80"}, {u"eighty", u"80"},
    {u"nabbe", u"90"}, {u"ninety", u"90"}, {u"sau", u"100"}, {u"hundred", u"100"},
    {u"hazaar", u"1000"}, {u"hazar", u"1000"}, {u"thousand", u"1000"},
};

// Unit words without a row stay as they were spoken and can still be captured as the unit of a
// line.
const std::pair<const char16_t*, const char16_t*> kUnitWords[] = {
    {u"kilo", u"kg"}, {u"kilos", u"kg"}, {u"kilogram", u"kg"},
    {u"packet", u"pkt"}, {u"packets", u"pkt"}, {u"pouch", u"pkt"}, {u"pouches", u"pkt"}, {u"pkt", u"pkt"},
    {u"bori", u"bag"}, {u"bora", u"bag"}, {u"baste", u"bag"}, {u"basta", u"bag"}, {u"bags", u"bag"},
    {u"dabba", u"box"}, {u"dabbe", u"box"}, {u"boxes", u"box"},
    {u"peti", u"carton"}, {u"cartons", u"carton"},
    {u"liter", u"ltr"}, {u"liters", u"ltr"}, {u"litre", u"ltr"}, {u"litres", u"ltr"},
    {u"piece", u"pc"}, {u"pieces", u"pc"}, {u"nag", u"pc"}, {u"pcs", u"pc"}, {u"peece", u"pc"},
};

// A table of whole words and what each becomes, as one pattern. Whole words
// of one table never overlap, so one pass over the text replaces each word
// exactly as a pass per word would.
struct WordTable {
    QRegularExpression pattern;
    QHash<QString, QString> to;

    template <std::size_t N>
    explicit WordTable(const std::pair<const char16_t*, const char16_t*> (&rows)[N]) {
        QStringList words;
        for (const auto& [word, replacement] : rows) {
            words << QString::fromUtf16(word);
            to.insert(words.last(), QString::fromUtf16(replacement));
        }
        // The words go in unescaped, so a row may hold letters only. Their order does not matter:
        // on "saath" the branch "saat" fails at the closing \b and the search goes on to "saath",
        // giving 60 and not 7.
        pattern = QRegularExpression(QStringLiteral("\\b(?:") + words.join(QLatin1Char('|')) +
                                     QStringLiteral(")\\b"));
    }

    // Copies the stretch before each match, then the replacement, then the tail after the last
    // match. The lookup is case-sensitive, so the text must already be in lower case.
    QString apply(const QString& text) const {
        QString out;
        qsizetype from = 0;
        auto it = pattern.globalMatch(text);
        if (!it.hasNext()) return text;
        out.reserve(text.size());
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            out += QStringView(text).mid(from, m.capturedStart() - from);
            out += to.value(m.captured());
            from = m.capturedEnd();
        }
        out += QStringView(text).mid(from);
        return out;
    }
};

const std::vector<QRegularExpression>& fillerPatterns() {
    static const std::vector<QRegularExpression> patterns = [] {
        std::vector<QRegularExpression> out;
        // One pattern per phrase, because the order decides the result: if "suno" went before
        // "suno na", the "na" would stay behind and end up in an item name.
        for (const char16_t* phrase : kFillers)
            out.emplace_back(QStringLiteral("\\b") + QRegularExpression::escape(QString::fromUtf16(phrase)) +
                             QStringLiteral("\\b"));
        return out;
    }();
    return patterns;
}

QString collapseSpaces(const QString& text) {
    QString out;
    out.reserve(text.size());
    bool pendingBlank = false;
    for (const QChar c : text) {
        if (isSpace(c)) {
            // Leading blanks are dropped because nothing has been written yet, and trailing ones
            // because a pending blank is written only before a further character: "  atta   5 "
            // becomes "atta 5".
            pendingBlank = !out.isEmpty();
            continue;
        }
        if (pendingBlank) out += QLatin1Char(' ');
        pendingBlank = false;
        out += c;
    }
    return out;
}

// The value of a quantity's digits; 0 when they do not make a finite number.
double quantityOf(QStringView digits) {
    bool ok = false;
    const double v = digits.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

void addPart(QList<StockVoicePart>& parts, const QString& name, double quantity, const QString& unit) {
    // Written as a negation so that NaN is refused along with zero. Digits that quantityOf()
    // turned into 0 end here too: "atta 0 kg" adds nothing.
    if (!(quantity > 0) || name.isEmpty()) return;
    StockVoicePart p;
    p.name = name;
    p.quantity = quantity;
    // Taken before the default goes in: afterwards "atta 5" and "atta 5 piece" both carry "pc",
    // and only this flag tells them apart.
    p.unitSpoken = !unit.isEmpty();
    p.unit = p.unitSpoken ? unit : QStringLiteral("pc");
    parts << p;
}

// Every "<word> <qty><unit>" of the text, left to right, not overlapping:
// what the pattern ([letters]+)\s+(number)\s*([letters]*) finds, written
// out as a scan, because a pattern engine would try every start inside a
// long word again and take quadratic time.
void scanWholeText(const QString& text, QList<StockVoicePart>& parts) {
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        if (!isLetter(text.at(i))) {
            ++i;
            continue;
        }
        // For "atta 5 kg" the marks are: word from wordStart to e ("atta"), number from f to g
        // ("5"), unit from h to k ("kg").
        const qsizetype wordStart = i;
        qsizetype e = i;
        while (e < n && isLetter(text.at(e))) ++e;
        // A match starting anywhere in this word needs the word to end in
        // white space followed by a digit; else none starts in it.
        qsizetype f = e;
        while (f < n && isSpace(text.at(f))) ++f;
        if (f == e || f >= n || !isDigit(text.at(f))) {
            i = e;
            continue;
        }
        qsizetype g = f;
        while (g < n && isDigit(text.at(g))) ++g;
        // A dot belongs to the number only when a digit follows: "2.5" is read whole, while "5."
        // gives 5.
        if (g + 1 < n && text.at(g) == QLatin1Char('.') && isDigit(text.at(g + 1))) {
            g += 2;
            while (g < n && isDigit(text.at(g))) ++g;
        }
        qsizetype h = g;
        while (h < n && isSpace(text.at(h))) ++h;
        qsizetype k = h;
        while (k < n && isLetter(text.at(k))) ++k;
        addPart(parts, text.mid(wordStart, e - wordStart), quantityOf(QStringView(text).mid(f, g - f)),
                text.mid(h, k - h));
        // Goes on after the unit, so a word taken as a unit is not tried again as the name of the
        // next line. i grows in every round, which ends the loop.
        i = k;
    }
}

}  // namespace

// The order of the steps matters. Lower case comes first because the tables match lower case only.
// Fillers go before number words: in "atta 5 kg likh do" the phrase "likh do" must be gone before
// "do" is turned into 2.
QString StockVoiceParser::normalizeTranscript(const QString& text) {
    static const WordTable numbers(kNumberWords);
    static const WordTable units(kUnitWords);
    static const QRegularExpression particles(QStringLiteral("\\b(?:ka|ki|ke|ko|se)\\b"));

    QString t = QLatin1Char(' ') + text.toLower() + QLatin1Char(' ');
    for (const QRegularExpression& filler : fillerPatterns()) t.replace(filler, QStringLiteral(" "));
    t = numbers.apply(t);
    t = units.apply(t);
    // Leaves the blanks from both sides of the particle standing next to each other, which is why
    // collapsing comes last.
    t.remove(particles);
    return collapseSpaces(t);
}

QList<StockVoicePart> StockVoiceParser::parseParts(const QString& text) {
    // The joining words need white space on both sides, so a longer word that merely begins with
    // "aur" does not split a chunk.
    static const QRegularExpression splitter(QStringLiteral("[,;\u0964\\n]+|") + QStringLiteral(TJX_SPACE) +
                                             QStringLiteral("+(?:aur|and|phir)") + QStringLiteral(TJX_SPACE) +
                                             QStringLiteral("+"));
    // Quantity first: "5 kg basmati chawal", "20 biscuit".
    static const QRegularExpression quantityFirst(
        QStringLiteral("^" TJX_NUMBER) + QStringLiteral(TJX_SPACE "*(" TJX_LETTERS "*)" TJX_SPACE "+(" TJX_ANY "+)\\z"));
    // Name first: "atta 5 bag", "oil 10ltr".
    static const QRegularExpression nameFirst(QStringLiteral("^(" TJX_ANY "+?)" TJX_SPACE "+" TJX_NUMBER) +
                                              QStringLiteral(TJX_SPACE "*(" TJX_LETTERS "*)\\z"));

    // "arre bhai atta 5 bori aur dal das kilo dalo" becomes "atta 5 bag aur dal 10 kg", which
    // splits into "atta 5 bag" and "dal 10 kg".
    const QString normalized = normalizeTranscript(text);
    QList<StockVoicePart> parts;
    for (const QString& raw : normalized.split(splitter, Qt::SkipEmptyParts)) {
        const QString chunk = raw.trimmed();
        // Two commas with a blank between them leave a chunk of white space, which SkipEmptyParts
        // does not drop.
        if (chunk.isEmpty()) continue;
        QRegularExpressionMatch m = quantityFirst.match(chunk);
        // In "20 biscuit" the unit group first takes "biscuit", finds no name after it and gives
        // it back, so the unit is empty and the name is "biscuit".
        if (m.hasMatch()) {
            addPart(parts, m.captured(3).trimmed(), quantityOf(m.capturedView(1)), m.captured(2).trimmed());
            // A chunk that matched is finished even if addPart() refused it; nameFirst is not
            // tried on it.
            continue;
        }
        // The name is matched as short as possible but the pattern must reach the end of the
        // chunk: "tel 15 kg 2 bag" gives the name "tel 15 kg" with 2 bag.
        m = nameFirst.match(chunk);
        if (m.hasMatch())
            addPart(parts, m.captured(1).trimmed(), quantityOf(m.capturedView(2)), m.captured(3).trimmed());
    }
    // "atta 5 kg chawal 10 kg mix" fits neither pattern because of the last word; the scan still
    // finds atta 5 kg and chawal 10 kg.
    if (parts.isEmpty()) scanWholeText(normalized, parts);
    return parts;
}

#undef TJX_SPACE
#undef TJX_ANY
#undef TJX_LETTERS
#undef TJX_NUMBER

}  // namespace tijorix
