/*
 * Checks the table of GST state codes behind invoicemath. One test walks the table from first row
 * to last for shape, uniqueness and order. The other goes through the lookup with single codes,
 * both ones that must be known and ones that must be refused.
 */
#include "billing/invoice_math.h"

#include <QSet>
#include <gtest/gtest.h>

namespace tijorix::testing {
namespace {

TEST(InvoiceStateCodes, EveryGstStateInNumericOrder) {
    const auto& codes = invoicemath::stateCodes();
    ASSERT_EQ(codes.size(), 37);
    QSet<QString> seen;
    for (int i = 0; i < codes.size(); ++i) {
        const auto& c = codes.at(i);
        EXPECT_EQ(c.code.size(), 2) << c.code.toStdString();
        EXPECT_FALSE(c.name.isEmpty());
        // The set catches a repeat wherever it stands in the table; the message names the code at
        // fault.
        EXPECT_FALSE(seen.contains(c.code)) << c.code.toStdString();
        seen.insert(c.code);
        // The first row has no row before it. Only rising order is asked, not steps of one,
        // because the numbering has gaps: 25 and 28 are not codes, and the table ends at 97.
        if (i > 0) {
            EXPECT_LT(codes.at(i - 1).code.toInt(), c.code.toInt()) << c.code.toStdString();
        }
    }
    EXPECT_EQ(codes.first().code, QStringLiteral("01"));
    EXPECT_EQ(codes.last().code, QStringLiteral("97"));
}

TEST(InvoiceStateCodes, TheAddedTerritoriesAndTheRetiredCodes) {
    const QList<std::pair<QString, QString>> added{{"11", "Sikkim"},
                                                   {"26", "Dadra & Nagar Haveli and Daman & Diu"},
                                                   {"31", "Lakshadweep"},
                                                   {"35", "Andaman & Nicobar Islands"},
                                                   {"38", "Ladakh"},
                                                   {"97", "Other Territory"}};
    for (const auto& [code, name] : added) {
        EXPECT_TRUE(invoicemath::isKnownStateCode(code)) << code.toStdString();
        // Stays empty when no row carries the code, so a missing row fails the name comparison
        // below as well as the lookup above.
        QString found;
        for (const auto& c : invoicemath::stateCodes())
            if (c.code == code) found = c.name;
        EXPECT_EQ(found, name);
    }
    // The original table is all still there.
    for (const char* code : {"01", "07", "10", "19", "24", "27", "29", "30", "32", "36", "37"})
        EXPECT_TRUE(invoicemath::isKnownStateCode(QString::fromLatin1(code))) << code;
    // Retired or never-used codes are not offered.
    for (const char* code : {"00", "25", "28", "39", "96", "98", "99", "1", "027", ""})
        EXPECT_FALSE(invoicemath::isKnownStateCode(QString::fromLatin1(code))) << code;
}

}  // namespace
}  // namespace tijorix::testing
