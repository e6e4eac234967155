/*
 * Checks how a spoken stock count, already turned into text, becomes a list of names, quantities
 * and units. normalizeTranscript first lowers the case, drops fillers and replaces number and unit
 * words; parseParts then yields one part for each line it can read. The table compares its results
 * as short strings made by describe, and the later tests cover the order of normalising, oversized
 * numbers and very long input.
 */
#include "inventory/stock_voice_parser.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace tijorix {
namespace {

// "name qty unit" per part, with a '*' after the unit when it was spoken.
QString describe(const QList<StockVoicePart>& parts) {
    // An unspoken unit still shows its default, so "20 biscuit dalo" gives "biscuit|20|pc" and
    // "biscuit 20 pc" gives "biscuit|20|pc*". No parts at all give an empty string.
    QStringList out;
    for (const StockVoicePart& p : parts)
        out << p.name + QLatin1Char('|') + QString::number(p.quantity) + QLatin1Char('|') + p.unit +
                   (p.unitSpoken ? QStringLiteral("*") : QString());
    return out.join(QStringLiteral("; "));
}

// The label becomes part of the test's name, so it must be unique and made of letters and digits.
// The parts are written in the form describe returns.
struct ParseCase {
    const char* label;
    const char* text;
    const char* parts;
};

class StockVoiceParserTable : public ::testing::TestWithParam<ParseCase> {};

TEST_P(StockVoiceParserTable, ReadsTheSpokenLines) {
    const ParseCase& c = GetParam();
    EXPECT_EQ(describe(StockVoiceParser::parseParts(QString::fromUtf8(c.text))), QString::fromUtf8(c.parts))
        << c.text;
}

// Some rows pin down results that may surprise. In "10 basmati chawal" the word right after the
// number is taken as the unit, which leaves "chawal" as the name. In "chini paanch sau" the words
// become 5 and 100; the last number is the quantity and the 5 stays in the name. "5, atta" is
// split at the comma, and neither half has both a name and a number.
INSTANTIATE_TEST_SUITE_P(
    Examples, StockVoiceParserTable,
    ::testing::Values(
        ParseCase{"fillersNumberWordsAndAur", "Arre bhai atta 5 bori aur dal das kilo dalo", "atta|5|bag*; dal|10|kg*"},
        ParseCase{"liter", "oil das liter", "oil|10|ltr*"},
        ParseCase{"packet", "maggi 15 packet", "maggi|15|pkt*"},
        ParseCase{"kilo", "sugar pachees kilo", "sugar|25|kg*"},
        ParseCase{"quantityFirstNoUnit", "20 biscuit dalo", "biscuit|20|pc"},
        ParseCase{"half", "aadha kilo chini", "chini|0.5|kg*"},
        ParseCase{"particleDropped", "atta ka 5 bag", "atta|5|bag*"},
        ParseCase{"lettersAfterNumberAreTheUnit", "10 basmati chawal", "chawal|10|basmati*"},
        ParseCase{"unitThenName", "5 kg basmati chawal", "basmati chawal|5|kg*"},
        ParseCase{"quantityThenName", "5 chawal", "chawal|5|pc"},
        ParseCase{"nameAloneOrNumberAlone", "5, atta", ""},
        ParseCase{"wholeTextScanWhenNoChunkReads", "xyz biscuit 20 pc abc", "biscuit|20|pc*"},
        ParseCase{"separators", "chawal 20 kilo; tel 2 litre, sabun 10 pieces phir maggi 3 packets and ghee 1 dabba",
                  "chawal|20|kg*; tel|2|ltr*; sabun|10|pc*; maggi|3|pkt*; ghee|1|box*"},
        // White space, line breaks included, is one blank before the text is
        // split: a line break alone does not end a line of the count.
        ParseCase{"lineBreakIsABlankByThen", "tel 2 litre\nsabun 10", "tel 2 ltr sabun|10|pc"},
        ParseCase{"danda", "atta 5 bag। dal 2 kg", "atta|5|bag*; dal|2|kg*"},
        ParseCase{"karDoIsAFillerNotTwo", "atta 5 kg kar do", "atta|5|kg*"},
        ParseCase{"doIsTwo", "atta do bori", "atta|2|bag*"},
        ParseCase{"upperCase", "ATTA 5 KILO", "atta|5|kg*"},
        ParseCase{"numberWordsAreNotCombined", "chini paanch sau", "chini 5|100|pc"},
        ParseCase{"devanagariName", "चीनी 5 kg", "चीनी|5|kg*"},
        ParseCase{"unicodeSpaces", "atta\u00a05\u2003kg", "atta|5|kg*"},
        ParseCase{"digitsGlued", "oil 10ltr", "oil|10|ltr*"},
        ParseCase{"zeroYieldsNothing", "atta 0 kg", ""},
        ParseCase{"numberWordInsideWordStays", "dosa 4, tenali 2", "dosa|4|pc; tenali|2|pc"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(StockVoiceParser, NormalisesInTheStatedOrder) {
    // The comma after "bhai" stays although the words before it go, because separators are still
    // needed to split the text later.
    EXPECT_EQ(StockVoiceParser::normalizeTranscript(QStringLiteral(" Arre bhai, ATTA ka 5 Bori!! ")),
              QStringLiteral(", atta 5 bag!!"));
    // Fillers go before number words ("kar do" is not "kar 2"), units after
    // them, the particle "se" last.
    EXPECT_EQ(StockVoiceParser::normalizeTranscript(QStringLiteral("likh lo dal se teen kilo kar do")),
              QStringLiteral("dal 3 kg"));
    EXPECT_EQ(StockVoiceParser::normalizeTranscript(QStringLiteral("\t\n")), QString());
}

// A quantity too long to be a number is no quantity.
TEST(StockVoiceParser, QuantityThatIsNotAFiniteNumberYieldsNothing) {
    // Four hundred nines exceed the largest double, about 1.8e308, so the conversion cannot give a
    // finite value.
    EXPECT_TRUE(StockVoiceParser::parseParts(QStringLiteral("atta ") + QString(400, QLatin1Char('9'))).isEmpty());
    // The extra words give the text the shape of the whole-text scan row in the table, so that
    // path has to refuse the number too.
    EXPECT_TRUE(StockVoiceParser::parseParts(QStringLiteral("xyz atta ") + QString(400, QLatin1Char('9')) +
                                             QStringLiteral(" kg abc"))
                    .isEmpty());
}

// Inputs that make naive patterns backtrack for ever; each must simply
// finish (how fast is measured in bench/).
TEST(StockVoiceParser, MegabyteTranscriptsFinish) {
    const int mb = 1 << 20;
    const QString oneWord(mb, QLatin1Char('a'));
    EXPECT_TRUE(StockVoiceParser::parseParts(oneWord).isEmpty());
    // A digit glued to the end of a word is not a quantity, so even this text yields no part.
    EXPECT_TRUE(StockVoiceParser::parseParts(oneWord + QStringLiteral("1")).isEmpty());
    EXPECT_TRUE(StockVoiceParser::parseParts(QStringLiteral("a ").repeated(mb / 2)).isEmpty());
    // The copies join without a blank, as in "x a 1x a 1", so only the presence of a part is
    // checked, not the number of them.
    EXPECT_FALSE(StockVoiceParser::parseParts(QStringLiteral("x a 1").repeated(mb / 5)).isEmpty());
    EXPECT_TRUE(StockVoiceParser::parseParts(QString(mb, QLatin1Char('1'))).isEmpty());
    EXPECT_TRUE(StockVoiceParser::parseParts(QString(mb, QLatin1Char(' '))).isEmpty());
    // The phrase is 24 characters long, so mb / 24 copies fill about a megabyte, and each copy
    // must yield exactly one part.
    EXPECT_EQ(StockVoiceParser::parseParts(QStringLiteral("arre bhai atta do bori, ").repeated(mb / 24)).size(),
              mb / 24);
    EXPECT_TRUE(StockVoiceParser::parseParts(QStringLiteral("1.").repeated(mb / 2)).isEmpty());
}

}  // namespace
}  // namespace tijorix
