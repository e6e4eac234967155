/*
 * Checks which number nextInvoiceNo offers, given the date and the numbers already stored. Each
 * table row sets the clock, saves invoices for two businesses and compares the answer for biz_1;
 * two further tests try a long run of numbers and business ids with wildcard characters. The clock
 * picks the year, which starts on 1 April, and the highest number stored under that year's prefix
 * gives the count.
 */
#include "db_test_util.h"

namespace tijorix {
namespace {

using testing::DbTest;

struct NumberCase {
    const char* name;
    const char* now;
    std::vector<const char*> stored;       // numbers of biz_1
    std::vector<const char*> otherStored;  // numbers of biz_2
    const char* expected;
};

class DbInvoiceNumber : public DbTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(DbInvoiceNumber, Next) {
    const NumberCase& c = GetParam();
    env.setNow(QString::fromLatin1(c.now));
    // The counter runs on through both loops, so no two invoices share an id; a repeated id would
    // re-save the earlier invoice and not add one.
    int n = 0;
    for (const char* no : c.stored)
        db().saveInvoice(invoice(QStringLiteral("inv_%1").arg(++n), "biz_1", QString::fromUtf8(no)), {});
    for (const char* no : c.otherStored)
        db().saveInvoice(invoice(QStringLiteral("inv_%1").arg(++n), "biz_2", QString::fromUtf8(no)), {});
    EXPECT_EQ(db().nextInvoiceNo("biz_1"), QString::fromLatin1(c.expected));
}

// The comparison must be numeric: as text "9999" sorts above "10000", yet the row with both
// expects 10001. Year parts are taken modulo 100 without padding, so March 2100 belongs to the
// year begun in 2099 and gives "99-0/", and April 2000 gives "0-1/".
const NumberCase kCases[] = {
    {"empty", "2026-03-15T10:30:00", {}, {}, "25-26/0001"},
    {"highest_plus_one", "2026-03-15T10:30:00", {"25-26/0007", "25-26/0012"}, {}, "25-26/0013"},
    {"new_year_restarts", "2026-04-01T00:00:00", {"25-26/0007", "25-26/0012"}, {}, "26-27/0001"},
    {"last_day_of_march", "2026-03-31T23:59:59", {"25-26/0012"}, {}, "25-26/0013"},
    {"january_belongs_to_previous_start", "2026-01-01T00:00:00", {"25-26/0003"}, {}, "25-26/0004"},
    {"december", "2025-12-31T12:00:00", {"25-26/0003", "24-25/0900"}, {}, "25-26/0004"},
    {"only_text_number", "2026-03-15T10:30:00", {"25-26/ABC"}, {}, "25-26/0001"},
    {"text_number_above_a_real_one", "2026-03-15T10:30:00", {"25-26/ABC", "25-26/0005"}, {}, "25-26/0006"},
    {"text_numbers_of_every_length", "2026-03-15T10:30:00",
     {"25-26/ZZZZZZ", "25-26/0005", "25-26/ABCD", "25-26/12A4", "25-26/", "25-26/-9999"}, {}, "25-26/0006"},
    {"past_four_digits", "2026-03-15T10:30:00", {"25-26/9999", "25-26/10000"}, {}, "25-26/10001"},
    {"past_four_digits_saved_out_of_order", "2026-03-15T10:30:00",
     {"25-26/10000", "25-26/0002", "25-26/9999", "25-26/10001"}, {}, "25-26/10002"},
    {"leading_zeros_compare_as_numbers", "2026-03-15T10:30:00", {"25-26/00015", "25-26/0012", "25-26/9"}, {},
     "25-26/0016"},
    {"other_business_ignored", "2026-03-15T10:30:00", {"25-26/0002"}, {"25-26/0050", "25-26/10000"}, "25-26/0003"},
    {"only_other_business", "2026-03-15T10:30:00", {}, {"25-26/0050"}, "25-26/0001"},
    {"other_years_ignored", "2026-03-15T10:30:00", {"24-25/0099", "26-27/0005", "25-260/7", "25-2/0042"}, {},
     "25-26/0001"},
    {"other_prefixes_ignored", "2026-03-15T10:30:00", {"INV-001", "X25-26/0040", "25-26/0004"}, {}, "25-26/0005"},
    {"wildcards_are_plain_text", "2026-03-15T10:30:00", {"25-26%0040", "25_26/0041", "25-26/0003"}, {},
     "25-26/0004"},
    {"non_ascii_text_number", "2026-03-15T10:30:00", {"25-26/AB😀CD", "25-26/0012"}, {}, "25-26/0013"},
    {"devanagari_digits_are_not_a_number", "2026-03-15T10:30:00", {"25-26/००९९", "25-26/0012"}, {}, "25-26/0013"},
    {"year_2000_without_leading_zeros", "2000-04-01T00:00:00", {}, {}, "0-1/0001"},
    {"year_2009", "2009-06-01T00:00:00", {"9-10/0001"}, {}, "9-10/0002"},
    {"century_turn", "2100-03-01T00:00:00", {"99-0/0041"}, {}, "99-0/0042"},
};

// The row's name becomes part of the test's name, so it must be unique and hold just letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, DbInvoiceNumber, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

class DbInvoiceNumberMore : public DbTest {};

TEST_F(DbInvoiceNumberMore, ManyNumbersOfTheYear) {
    db().inTransaction([&] {
        // Steps of 7 from 1 end at 10046 (1 + 7 * 1435), as 10053 is past the limit. The run
        // crosses from four digits to five, and the answer must be 10047.
        for (int i = 1; i <= 10050; i += 7)
            db().saveInvoice(invoice(QStringLiteral("inv_%1").arg(i), "biz_1",
                                     QStringLiteral("25-26/%1").arg(i, 4, 10, QLatin1Char('0'))),
                             {});
    });
    EXPECT_EQ(db().nextInvoiceNo("biz_1"), "25-26/10047");
}

TEST_F(DbInvoiceNumberMore, ABusinessIdWithWildcardsMatchesOnlyItself) {
    db().saveInvoice(invoice("inv_1", "biz_%", "25-26/0008"), {});
    db().saveInvoice(invoice("inv_2", "biz_1", "25-26/0030"), {});
    // Used as a LIKE pattern, "biz_%" would also match biz_1, and the answer would be 0031.
    EXPECT_EQ(db().nextInvoiceNo("biz_%"), "25-26/0009");
    // No invoice has this id, so the count starts at 1, though as a pattern it would match both
    // businesses.
    EXPECT_EQ(db().nextInvoiceNo("biz__"), "25-26/0001");
}

}  // namespace
}  // namespace tijorix
