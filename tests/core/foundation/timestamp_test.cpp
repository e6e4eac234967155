/*
 * Checks the conversion between a Timestamp, which counts microseconds since the epoch, and its
 * text in local wall-clock time. The TimestampText tests build moments from known local dates and
 * compare the written form, and several parse it again to show that no microsecond is lost. The
 * TimestampParse tests go the other way, from accepted and rejected strings to a count or to no
 * value. Expected values come from localMicros or QDateTime, so they follow the time zone of the
 * machine that runs the tests.
 */
#include "foundation/timestamp.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace tijorix {
namespace {

// Microseconds since the epoch of a local wall-clock moment.
qint64 localMicros(int y, int mo, int d, int h, int mi, int s, qint64 fracMicros = 0) {
    // QDateTime resolves only milliseconds, so the count is scaled by 1000 first and the fraction
    // is added afterwards as plain microseconds. A QDateTime built without a zone is in local
    // time.
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s)).toMSecsSinceEpoch() * 1000 + fracMicros;
}

TEST(TimestampText, MillisecondsAlwaysWrittenMicrosOnlyWhenNotZero) {
    struct Case {
        qint64 fracMicros;
        const char* text;
    };
    // The fraction is split into whole milliseconds and a remainder. 7000 is 7 ms with remainder
    // 0, giving ".007", while 40 is 0 ms with remainder 40, giving ".000040" with both halves
    // padded to three digits.
    const Case cases[] = {
        {0, "2025-03-05T14:05:09.000"},
        {7000, "2025-03-05T14:05:09.007"},
        {123000, "2025-03-05T14:05:09.123"},
        {123456, "2025-03-05T14:05:09.123456"},
        {1, "2025-03-05T14:05:09.000001"},
        {999999, "2025-03-05T14:05:09.999999"},
        {40, "2025-03-05T14:05:09.000040"},
    };
    for (const Case& c : cases) {
        const Timestamp t = Timestamp::fromMicros(localMicros(2025, 3, 5, 14, 5, 9, c.fracMicros));
        EXPECT_EQ(t.toString(), QString::fromLatin1(c.text)) << c.fracMicros;
        EXPECT_EQ(t.dateString(), QStringLiteral("2025-03-05"));
        // The text form reads back to the same moment.
        const auto back = Timestamp::parse(t.toString());
        // The assertion has to stop the test here, because the next line dereferences the
        // optional.
        ASSERT_TRUE(back.has_value()) << c.text;
        EXPECT_EQ(back->micros(), t.micros()) << c.text;
    }
}

TEST(TimestampText, NoZoneSuffixAndPaddedFields) {
    const Timestamp t = Timestamp::fromMicros(localMicros(2026, 1, 2, 3, 4, 5));
    EXPECT_EQ(t.toString(), QStringLiteral("2026-01-02T03:04:05.000"));
    // Ten characters of date, the T and twelve of time make 23. An offset or a Z at the end would
    // make the text longer.
    EXPECT_EQ(t.toString().size(), 23);
}

// Whatever the year, the text is QDateTime's own rendering of the local
// moment (with the microseconds after it when there are any).
TEST(TimestampText, SameAsQDateTimeFormatInEveryYearRange) {
    const struct {
        int year;
        qint64 fracMicros;
    } cases[] = {{999, 0}, {1000, 5}, {1970, 0}, {2026, 999999}, {9999, 123000}, {10000, 0}, {200, 40}};
    for (const auto& c : cases) {
        const QDateTime local(QDate(c.year, 12, 31), QTime(23, 59, 58));
        const Timestamp t = Timestamp::fromMicros(local.toMSecsSinceEpoch() * 1000 + c.fracMicros);
        // The expected text starts from t.millis(), so both sides turn the same millisecond count
        // into local time. Years such as 200 and 10000 are then held to whatever QDateTime prints
        // for them, not to a hand-written string.
        QString expected = QDateTime::fromMSecsSinceEpoch(t.millis()).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
        // Only the part below a millisecond is appended, padded to three digits: 5 adds "005",
        // 999999 adds "999" after the ".999" already there, and 123000 adds nothing.
        if (c.fracMicros % 1000 != 0) expected += QStringLiteral("%1").arg(c.fracMicros % 1000, 3, 10, QLatin1Char('0'));
        EXPECT_EQ(t.toString(), expected) << c.year;
    }
}

TEST(TimestampText, BeforeTheEpochKeepsMicrosInRange) {
    // A negative count of microseconds must not borrow a wrong millisecond.
    const qint64 base = localMicros(1969, 12, 31, 23, 59, 59);
    // In UTC the base is -1000000, so this moment is -499750. Division that truncates toward zero
    // would give -499 ms and a remainder of -750; rounding down gives -500 ms and 250, which is
    // the split that prints as ".500250".
    const Timestamp t = Timestamp::fromMicros(base + 500250);
    const auto back = Timestamp::parse(t.toString());
    ASSERT_TRUE(back.has_value()) << t.toString().toStdString();
    EXPECT_EQ(back->micros(), t.micros());
    EXPECT_TRUE(t.toString().endsWith(QStringLiteral(".500250"))) << t.toString().toStdString();
}

TEST(TimestampText, MillisAndDateConversions) {
    const Timestamp t = Timestamp::fromMicros(localMicros(2025, 3, 5, 14, 5, 9, 123456));
    // millis() drops the digits below a millisecond, here 456 of the fraction 123456, so adding
    // them back must restore the full count.
    EXPECT_EQ(t.millis() * 1000 + 456, t.micros());
    EXPECT_EQ(t.date(), QDate(2025, 3, 5));
    // A date alone stands for local midnight at its start.
    EXPECT_EQ(Timestamp::fromDate(QDate(2025, 3, 5)).toString(), QStringLiteral("2025-03-05T00:00:00.000"));
    EXPECT_EQ(Timestamp::fromMillis(t.millis()).toString(), QStringLiteral("2025-03-05T14:05:09.123"));
}

TEST(TimestampParse, AcceptedForms) {
    struct Case {
        const char* text;
        qint64 expected;
    };
    // Fraction digits count from the left, as in a decimal: ".1" is 100000 microseconds, not 1. A
    // comma may replace the point, a blank may replace the T, and fields left out are zero.
    const Case cases[] = {
        {"2025-03-05", localMicros(2025, 3, 5, 0, 0, 0)},
        {"2025-03-05T14:05", localMicros(2025, 3, 5, 14, 5, 0)},
        {"2025-03-05 14:05", localMicros(2025, 3, 5, 14, 5, 0)},
        {"2025-03-05T14:05:09", localMicros(2025, 3, 5, 14, 5, 9)},
        {"2025-03-05T14:05:09.1", localMicros(2025, 3, 5, 14, 5, 9, 100000)},
        {"2025-03-05T14:05:09.12", localMicros(2025, 3, 5, 14, 5, 9, 120000)},
        {"2025-03-05T14:05:09.123", localMicros(2025, 3, 5, 14, 5, 9, 123000)},
        {"2025-03-05T14:05:09.123456", localMicros(2025, 3, 5, 14, 5, 9, 123456)},
        {"2025-03-05T14:05:09,5", localMicros(2025, 3, 5, 14, 5, 9, 500000)},
        {"2024-02-29T23:59:59.999999", localMicros(2024, 2, 29, 23, 59, 59, 999999)},
        {"2025-03-05T00:00:00.000", localMicros(2025, 3, 5, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        const auto t = Timestamp::parse(QString::fromLatin1(c.text));
        ASSERT_TRUE(t.has_value()) << c.text;
        EXPECT_EQ(t->micros(), c.expected) << c.text;
    }
}

TEST(TimestampParse, ZoneDesignatorsAreConvertedToLocalTime) {
    // All the forms below name this moment: 14:05 at +05:30 and 03:35 at -05:00 are both 08:35
    // UTC. Comparing counts since the epoch keeps the check independent of the machine's own zone.
    const qint64 utc = QDateTime(QDate(2025, 3, 5), QTime(8, 35), QTimeZone::utc()).toMSecsSinceEpoch() * 1000;
    const char* forms[] = {"2025-03-05T08:35:00Z", "2025-03-05T14:05:00+05:30", "2025-03-05T14:05:00+0530",
                           "2025-03-05T03:35:00-05:00", "2025-03-05T08:35:00.000Z"};
    for (const char* f : forms) {
        const auto t = Timestamp::parse(QString::fromLatin1(f));
        ASSERT_TRUE(t.has_value()) << f;
        EXPECT_EQ(t->micros(), utc) << f;
    }
    const auto withFraction = Timestamp::parse(QStringLiteral("2025-03-05T08:35:00.000250Z"));
    ASSERT_TRUE(withFraction.has_value());
    // Converting the zone must not drop the digits below a millisecond.
    EXPECT_EQ(withFraction->micros(), utc + 250);
}

TEST(TimestampParse, RejectsAnythingElse) {
    // Most entries break one rule each: field width, separator, range, trailing text or ASCII
    // digits. The last two are well formed but leave the years 1 to 9999 once converted; the first
    // of them is already 13:59:59 on 1 January 10000 in UTC.
    const char* rejects[] = {
        "",
        " ",
        "2025",
        "2025-03",
        "2025-3-5",
        "25-03-05",
        "2025/03/05",
        "2025-03-05T",
        "2025-03-05T14",
        "2025-03-05T14:",
        "2025-03-05T14:5",
        "2025-03-05T1405",
        "2025-03-05T14:05:",
        "2025-03-05T14:05:9",
        "2025-03-05T14:05:09.",
        "2025-03-05T14:05:09.1234567",  // more than six fraction digits
        "2025-03-05T14:05:09.12a",
        "2025-03-05T14:05.5",           // a fraction needs seconds
        "2025-13-01",
        "2025-00-10",
        "2025-02-29",                   // not a leap year
        "2025-04-31",
        "2025-03-00",
        "2025-03-05T24:00",
        "2025-03-05T23:60",
        "2025-03-05T23:59:60",
        "2025-03-05X14:05",
        "2025-03-05Z",                  // a zone needs a time
        "2025-03-05T14:05:09z",
        "2025-03-05T14:05:09Z ",
        "2025-03-05T14:05:09ZZ",
        "2025-03-05T14:05:09+05",
        "2025-03-05T14:05:09+5:30",
        "2025-03-05T14:05:09+24:00",
        "2025-03-05T14:05:09+05:60",
        "2025-03-05T14:05:09+05:30:00",
        " 2025-03-05",
        "2025-03-05 ",
        "2025-03-05T14:05:09 ",
        "+2025-03-05",
        "-2025-03-05",
        "0000-01-01",
        "२०२५-०३-०५",                   // Devanagari digits
        "2025-03-05T14:05:09.१२३",
        "not a date",
        "2025-03-05T14:05:09.123456789",
        "9999-12-31T23:59:59-14:00",    // past the year 9999 in local time
        "0001-01-01T00:00:00+14:00",    // before the year 1 in local time
    };
    for (const char* r : rejects) {
        const auto t = Timestamp::parse(QString::fromUtf8(r));
        // The streamed message is evaluated only when the expectation fails, that is when t holds
        // a value, so dereferencing it here is valid.
        EXPECT_FALSE(t.has_value()) << "accepted: \"" << r << "\" as " << t->toString().toStdString();
    }
}

TEST(TimestampParse, OrderingFollowsTime) {
    const auto a = Timestamp::parse(QStringLiteral("2025-03-05T14:05:09.123"));
    // One microsecond later, the text is the earlier one with "001" appended. A string that is a
    // prefix of another sorts before it, so leaving out zero microseconds keeps the text order
    // right.
    const auto b = Timestamp::parse(QStringLiteral("2025-03-05T14:05:09.123001"));
    ASSERT_TRUE(a && b);
    EXPECT_LT(*a, *b);
    // The text form orders the same way as the moments (a property the
    // database relies on when it sorts by created_at).
    EXPECT_LT(a->toString(), b->toString());
}

}  // namespace
}  // namespace tijorix
