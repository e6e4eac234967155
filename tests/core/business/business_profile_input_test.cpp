/*
 * Tests the input of the business profile form before it is saved. check() returns the first
 * problem with the field to fix, or nothing when the input can be saved; resolvedStateCode() picks
 * the state from the GSTIN or the user's choice; toDetails() gives the trimmed values to store.
 * The tests build inputs from one valid base and change a single thing at a time, so that the
 * outcome can be traced to it.
 */
#include "business/business_profile_input.h"

#include <gtest/gtest.h>

namespace tijorix {
namespace {

using Field = BusinessProfileInput::Field;

// By default there is no GSTIN and the state is 27, a known one, so a name alone makes a valid
// input and each case can break one field.
BusinessProfileInput input(const QString& name, const QString& gstin = {}, const QString& state = QStringLiteral("27")) {
    BusinessProfileInput in;
    in.name = name;
    in.gstin = gstin;
    in.chosenStateCode = state;
    return in;
}

TEST(BusinessProfileInput, RefusesWhatCannotBeSavedWithTheFieldToFix) {
    const QString huge(10000, QLatin1Char('x'));
    struct Case {
        const char* what;
        BusinessProfileInput in;
        Field field;
    };
    // Takes the input by value and returns the changed copy, so a case can set a further field
    // inside the table's initialiser.
    auto with = [](BusinessProfileInput in, auto set) {
        set(in);
        return in;
    };
    // Length and form are both covered: the long GSTIN has 16 characters instead of 15, one PIN
    // holds the letter O in place of a zero, and one FSSAI number has 14 digits but a blank among
    // them. In the last case the GSTIN "ABC" yields no state and none is chosen, so the state is
    // the field reported, not the GSTIN.
    const Case cases[] = {
        {"blank name", input(QStringLiteral("   ")), Field::name},
        {"empty name", input({}), Field::name},
        {"10,000-char name", input(huge), Field::name},
        {"long GSTIN", input(QStringLiteral("Shop"), QStringLiteral("29ABCDE1234F1Z5X")), Field::gstin},
        {"long phone", with(input(QStringLiteral("Shop")), [&](auto& i) { i.phone = huge; }), Field::phone},
        {"long address", with(input(QStringLiteral("Shop")), [&](auto& i) { i.address = huge; }), Field::address},
        {"long UPI", with(input(QStringLiteral("Shop")), [&](auto& i) { i.upiId = huge; }), Field::upiId},
        {"long city", with(input(QStringLiteral("Shop")), [&](auto& i) { i.city = huge; }), Field::city},
        {"5-digit PIN", with(input(QStringLiteral("Shop")), [](auto& i) { i.pinCode = QStringLiteral("41100"); }),
         Field::pinCode},
        {"PIN from 0", with(input(QStringLiteral("Shop")), [](auto& i) { i.pinCode = QStringLiteral("011001"); }),
         Field::pinCode},
        {"PIN with letters", with(input(QStringLiteral("Shop")), [](auto& i) { i.pinCode = QStringLiteral("4110O1"); }),
         Field::pinCode},
        {"13-digit FSSAI", with(input(QStringLiteral("Shop")), [](auto& i) { i.fssaiNo = QStringLiteral("1152199900012"); }),
         Field::fssaiNo},
        {"FSSAI with blanks",
         with(input(QStringLiteral("Shop")), [](auto& i) { i.fssaiNo = QStringLiteral("11521 999000123"); }),
         Field::fssaiNo},
        {"no state", input(QStringLiteral("Shop"), {}, {}), Field::state},
        {"unknown state", input(QStringLiteral("Shop"), {}, QStringLiteral("99")), Field::state},
        {"invalid GSTIN, no state", input(QStringLiteral("Shop"), QStringLiteral("ABC"), {}), Field::state},
    };
    for (const Case& c : cases) {
        const auto p = c.in.check();
        // Must stop the test here, since p is dereferenced on the next lines.
        ASSERT_TRUE(p.has_value()) << c.what;
        EXPECT_EQ(p->field, c.field) << c.what;
        EXPECT_FALSE(p->message.isEmpty()) << c.what;
    }
}

TEST(BusinessProfileInput, AcceptsDevanagariEmojiAndNamesAtTheLimit) {
    // 100 emoji are 200 UTF-16 units but 100 characters.
    QString emoji100;
    // Each emoji is a surrogate pair, so a limit counted with QString::size() would see 200 and
    // refuse the name.
    for (int i = 0; i < 100; ++i) emoji100 += QStringLiteral("🛒");
    for (const QString& name : {QStringLiteral("शर्मा जनरल स्टोर"), QStringLiteral("Ram 🛒 Kirana"), emoji100,
                                QString(100, QLatin1Char('a'))})
        EXPECT_FALSE(input(name).check().has_value()) << name.toStdString();
    // The 101st emoji goes over the limit of 100 characters.
    EXPECT_TRUE(input(emoji100 + QStringLiteral("🛒")).check().has_value());
}

// A GSTIN decides the state only when it is valid as a whole and its first two digits are a known
// state code. It then wins over the choice: 29 beats the chosen 27. With 99 in front or with only
// 11 characters, the choice counts. With neither, there is no state.
TEST(BusinessProfileInput, StateComesFromAValidGstinElseFromTheChoice) {
    struct Case {
        QString gstin, chosen;
        std::optional<QString> state;
        bool fromGstin;
    };
    const Case cases[] = {
        {QStringLiteral("29ABCDE1234F1Z5"), QStringLiteral("27"), QStringLiteral("29"), true},
        {QStringLiteral(" 33abcde1234f1z5 "), {}, QStringLiteral("33"), true},  // trimmed, capitals
        {QStringLiteral("99ABCDE1234F1Z5"), QStringLiteral("07"), QStringLiteral("07"), false},  // no such state
        {QStringLiteral("29ABCDE1234"), QStringLiteral("24"), QStringLiteral("24"), false},
        {{}, QStringLiteral("36"), QStringLiteral("36"), false},
        {{}, {}, std::nullopt, false},
    };
    for (const Case& c : cases) {
        const auto in = input(QStringLiteral("Shop"), c.gstin, c.chosen);
        EXPECT_EQ(in.resolvedStateCode(), c.state) << c.gstin.toStdString();
        // Tells where the state came from, which the code alone cannot show when the choice and
        // the GSTIN agree.
        EXPECT_EQ(in.stateFromGstin(), c.fromGstin) << c.gstin.toStdString();
    }
}

TEST(BusinessProfileInput, DetailsAreTrimmedAndEmptyFieldsBecomeNone) {
    // The GSTIN is only blanks, so it is stored as none and the state has to come from the chosen
    // 09.
    BusinessProfileInput in = input(QStringLiteral("  Sharma Kirana  "), QStringLiteral("  "), QStringLiteral("09"));
    in.phone = QStringLiteral(" 98765 43210 ");
    // A lone tab counts as blank, just as spaces do.
    in.address = QStringLiteral("\t");
    in.upiId = QStringLiteral(" sharma@upi ");
    in.sector = BusinessSector::pharmacy;
    const auto d = in.toDetails();
    EXPECT_EQ(d.name, QStringLiteral("Sharma Kirana"));
    EXPECT_FALSE(d.gstin.has_value());
    EXPECT_FALSE(d.address.has_value());
    // Only the ends are trimmed; the space inside the number stays.
    EXPECT_EQ(d.phone, QStringLiteral("98765 43210"));
    EXPECT_EQ(d.upiId, QStringLiteral("sharma@upi"));
    EXPECT_EQ(d.stateCode, QStringLiteral("09"));
    EXPECT_EQ(d.sector, BusinessSector::pharmacy);
    // The shop's place and licence: optional, trimmed, none when blank.
    EXPECT_FALSE(d.city.has_value());
    EXPECT_FALSE(d.pinCode.has_value());
    EXPECT_FALSE(d.fssaiNo.has_value());
    in.city = QStringLiteral(" Nashik ");
    in.pinCode = QStringLiteral(" 422001 ");
    in.fssaiNo = QStringLiteral("11521999000123 ");
    // The PIN and the FSSAI number still carry their outer spaces here, so the check has to judge
    // the trimmed values: six digits and fourteen digits.
    ASSERT_FALSE(in.check().has_value());
    // The earlier details are a separate value and do not follow later changes to the input, so
    // they are built again.
    const auto filled = in.toDetails();
    EXPECT_EQ(filled.city, QStringLiteral("Nashik"));
    EXPECT_EQ(filled.pinCode, QStringLiteral("422001"));
    EXPECT_EQ(filled.fssaiNo, QStringLiteral("11521999000123"));
}

}  // namespace
}  // namespace tijorix
