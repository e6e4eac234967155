/*
 * Covers both halves of the legal feature: the stored acceptance and the documents it refers to.
 * The service tests work through the environment's preferences and clock, where an acceptance is a
 * version string and a time under two separate keys. The document tests need no environment; they
 * read the static sections one by one, then the same sections joined into a single text. The
 * version 1.0.0 and the effective date are written out as literals in both halves, so a new
 * edition of the documents has to be followed through several tests.
 */
#include "legal/legal_docs.h"
#include "legal/legal_service.h"

#include "support/test_env.h"

#include <gtest/gtest.h>

namespace tijorix {
namespace {

using LegalServiceTest = testing::EnvTest;

TEST_F(LegalServiceTest, OnlyTheCurrentVersionCountsAsAccepted) {
    auto& legal = env.services().legal();
    EXPECT_FALSE(legal.hasAcceptedCurrent()) << "nothing stored";
    // Near misses of 1.0.0. The one with a trailing blank shows that the stored text is compared
    // exactly, without trimming, and 2.0.0 that a higher version does not cover the current one.
    for (const char* stored : {"0.9.0", "1.0", "1.0.0 ", "2.0.0", ""}) {
        env.prefs().setString(LegalService::kAcceptedVersionKey, QString::fromLatin1(stored));
        EXPECT_FALSE(legal.hasAcceptedCurrent()) << stored;
    }
    // The key normally holds a string, so a bool under it has to read as not accepted.
    env.prefs().setBool(LegalService::kAcceptedVersionKey, true);
    EXPECT_FALSE(legal.hasAcceptedCurrent()) << "a value of another kind";
}

TEST_F(LegalServiceTest, AcceptStoresVersionAndTimeRevokeRemovesBoth) {
    // The clock has to be set before acceptCurrent(), since the stored time is compared down to
    // the millisecond.
    env.setNow(QStringLiteral("2026-09-20T09:15:00.000"));
    auto& legal = env.services().legal();
    legal.acceptCurrent();
    EXPECT_TRUE(legal.hasAcceptedCurrent());
    // The key is spelled out here instead of using kAcceptedVersionKey, so renaming it fails the
    // test: an acceptance already stored under the old name would no longer be found.
    EXPECT_EQ(env.prefs().getString(QStringLiteral("legal_accepted_version")), QStringLiteral("1.0.0"));
    EXPECT_EQ(env.prefs().getString(QStringLiteral("legal_accepted_at")), QStringLiteral("2026-09-20T09:15:00.000"));
    EXPECT_EQ(legal.acceptedAt(), env.clock().now());

    legal.revoke();
    EXPECT_FALSE(legal.hasAcceptedCurrent());
    // contains() tells a removed key from one that was merely set to an empty string.
    EXPECT_FALSE(env.prefs().contains(QStringLiteral("legal_accepted_version")));
    EXPECT_FALSE(env.prefs().contains(QStringLiteral("legal_accepted_at")));
}

TEST(LegalDocs, SevenSectionsInOrderWithTheirHeadings) {
    const struct {
        const char* id;
        const char* title;
        const char* icon;
        // Texts that must occur in the body in this order. Not all are headings: "48 hours" and
        // "never" are phrases that the section has to contain.
        QStringList headings;
    } expected[] = {
        {"privacy", "Privacy Policy", "policy",
         {"1. WHO WE ARE (DATA FIDUCIARY)", "2. WHAT WE COLLECT", "3. WHY WE PROCESS IT (PURPOSE AND LEGAL BASIS)",
          "4. CONSENT, WITHDRAWAL AND YOUR RIGHTS", "5. STORAGE AND SECURITY", "6. SERVICE PROVIDERS (SHARING)",
          "7. RETENTION", "8. CHILDREN", "9. CROSS-BORDER TRANSFER", "10. CHANGES TO THIS POLICY", "11. CONTACT"}},
        {"terms", "Terms of Service", "gavel",
         {"1. WHAT THE APP IS", "2. WHAT THE APP IS NOT", "3. LICENCE AND PERMITTED USE",
          "4. YOUR ACCOUNT AND SECURITY", "5. YOUR DATA AND BACKUPS", "6. FEES, SUBSCRIPTION AND TAXES",
          "7. THIRD-PARTY SERVICES", "8. AI FEATURES — NO GUARANTEE", "9. AVAILABILITY AND CHANGES",
          "10. INTELLECTUAL PROPERTY", "11. SUSPENSION AND TERMINATION", "12. DISCLAIMER OF WARRANTIES",
          "13. LIMITATION OF LIABILITY", "14. INDEMNITY", "15. GOVERNING LAW AND JURISDICTION",
          "16. CHANGES TO THESE TERMS", "17. CONTACT"}},
        {"refund", "Refund & Cancellation", "refund",
         {"1. FREE PORTIONS", "2. PAID SUBSCRIPTIONS (IF/WHEN OFFERED)", "3. HARDWARE AND THIRD-PARTY SERVICES",
          "4. PROCESSING TIME", "5. HOW TO REQUEST", "6. CONSUMER RIGHTS"}},
        {"disclaimer", "Professional Disclaimer", "warning",
         {"1. NO TAX, LEGAL OR ACCOUNTING ADVICE", "2. YOU REMAIN RESPONSIBLE FOR COMPLIANCE",
          "3. NOT A GST SUVIDHA PROVIDER / NOT A FILING INTERMEDIARY", "4. LENDING AND CREDIT FEATURES",
          "5. UPI AND PAYMENTS", "6. OCR, VOICE AND AI OUTPUT", "7. NO GUARANTEE OF RESULTS", "8. THIRD-PARTY NAMES"}},
        {"data", "Your Data: Export & Deletion", "data",
         {"1. EXPORT MY DATA", "2. DELETE MY DATA", "3. WHAT IS DELETED", "4. WHAT MAY BE RETAINED",
          "5. WITHDRAW CONSENT"}},
        {"grievance", "Grievance Redressal", "support",
         {"Information Technology (Intermediary Guidelines and Digital Media Ethics Code) Rules, 2021",
          "Digital Personal Data Protection Act, 2023", "Grievance Officer", "Response timelines", "48 hours",
          "30 days", "How to raise a complaint"}},
        {"permissions", "Permissions & Hardware", "hardware",
         {"CAMERA", "MICROPHONE", "BLUETOOTH", "BIOMETRIC / FACE ID", "INTERNET", "STORAGE / FILES",
          "NOTIFICATIONS", "never"}},
    };
    const auto& sections = LegalDocs::sections();
    // Stops the test on a wrong count, because the loop below indexes both lists up to 6.
    ASSERT_EQ(sections.size(), 7);
    for (int i = 0; i < 7; ++i) {
        const auto& s = sections[i];
        SCOPED_TRACE(s.id.toStdString());
        EXPECT_EQ(s.id, QString::fromUtf8(expected[i].id));
        EXPECT_EQ(s.title, QString::fromUtf8(expected[i].title));
        EXPECT_EQ(s.icon, QString::fromUtf8(expected[i].icon));
        EXPECT_FALSE(s.summary.isEmpty());
        // Starting at -1 lets the first heading sit at position 0 and still count as found, while
        // a failed search, also -1, does not.
        qsizetype at = -1;
        for (const auto& h : expected[i].headings) {
            const qsizetype found = s.body.indexOf(h, at + 1);
            EXPECT_GT(found, at) << "missing or out of order: " << h.toStdString();
            // After a miss the position stays at the last heading found, so one missing heading
            // does not make the later ones fail too.
            if (found > at) at = found;
        }
        EXPECT_FALSE(s.body.contains(QLatin1Char('{'))) << "unfilled placeholder";
        EXPECT_EQ(s.body, s.body.trimmed());
        // Only the first four sections open with a title line and a date line. The title line
        // needs just the first word in capitals, so "Refund & Cancellation" is looked up as
        // REFUND.
        if (i < 4) {
            const QStringList lines = s.body.split(QLatin1Char('\n'));
            EXPECT_TRUE(lines.value(0).contains(s.title.section(QLatin1Char(' '), 0, 0).toUpper()));
            EXPECT_EQ(lines.value(1), QStringLiteral("Effective date: 13 September 2026  ·  Version 1.0.0"));
        }
    }
    // Compares addresses: section() hands out a pointer into the very list that sections()
    // returns, and null for an unknown id.
    EXPECT_EQ(LegalDocs::section(QStringLiteral("refund")), &sections[2]);
    EXPECT_EQ(LegalDocs::section(QStringLiteral("nope")), nullptr);
}

TEST(LegalDocs, CopiedPackHasHeaderAndSevenRuledBlocks) {
    const QString text = LegalDocs::allDocumentsText();
    EXPECT_TRUE(text.startsWith(
        QStringLiteral("Tijorix — Legal Documents (v1.0.0)\nEffective: 13 September 2026\n\n")));
    const QString rule(50, QLatin1Char('='));
    qsizetype at = 0;
    for (const auto& s : LegalDocs::sections()) {
        // One block as it must appear: the title in capitals between two rules, then the body
        // unchanged and a blank line.
        const QString block = rule + '\n' + s.title.toUpper() + '\n' + rule + '\n' + s.body + "\n\n";
        const qsizetype found = text.indexOf(block, at);
        ASSERT_GE(found, at) << s.id.toStdString();
        // Moving past the whole block forces the next one to come later, which checks the order of
        // the sections as well.
        at = found + block.size();
    }
    // The last block has to end the text, so nothing may be appended after it.
    EXPECT_EQ(at, text.size());
    // Seven blocks with two rules each make 14. The newline in the search text ties each match to
    // the end of a rule, so a line of 50 signs counts once.
    EXPECT_EQ(text.count(rule + '\n'), 14);
}

}  // namespace
}  // namespace tijorix
