/*
 * Holds the legal documents as raw text with markers in braces and serves them with the markers
 * filled in. The first call of sections() runs each text through fill(), which takes the values
 * from the LegalDocs accessors, and keeps the finished list for the rest of the program. section()
 * and allDocumentsText() both read that list, so a single document and the joined text show the
 * same wording. A change to an accessor's value therefore reaches every document that uses its
 * marker, without an edit to the texts.
 */
#include "legal/legal_docs.h"

namespace tijorix {

namespace {

// The raw string keeps line breaks, quotes and parentheses as typed and ends only at the closing
// delimiter with TXT. Version and effective date are plain words in this text, as in the terms,
// the refund policy and the disclaimer. fill() does not touch them, so they have to be kept in
// step by hand with version() and effectiveDate(), which allDocumentsText() prints in its heading.
// Section 4 sends the reader to the grievance document by its title.
const char* const kPrivacy = R"TXT(
PRIVACY POLICY — TIJORIX
Effective date: 13 September 2026  ·  Version 1.0.0

1. WHO WE ARE (DATA FIDUCIARY)
Tijorix is offered by {ENTITY}, {ADDRESS} ("we", "us"). For the personal data that we decide to process, we are the Data Fiduciary under the Digital Personal Data Protection Act, 2023 ("DPDP Act"). For the records you keep about your own customers and suppliers, you are the Data Fiduciary and the app is only your tool.

2. WHAT WE COLLECT
(a) Account data: your name, mobile number or e-mail address, and a one-way hash of your password or PIN (never the password itself).
(b) Business data you enter: business name, GSTIN, address, items, stock, invoices, payments, customers, suppliers and their balances.
(c) Device data: app version, operating system and crash or error details needed to fix faults.
(d) Optional inputs, only when you use the feature: photos of bills (receipt scanning), voice recordings (voice entry) and text you send to the AI assistant.
We do not collect your contacts, location, SMS or call logs.

3. WHY WE PROCESS IT (PURPOSE AND LEGAL BASIS)
We process data only to run the features you use: billing, stock, credit (khata), reports, backup and sync, and AI help. The legal basis is your consent given when you accept this policy, and the legitimate uses allowed by Section 7 of the DPDP Act (for example complying with law). We do not sell personal data and do not use it for advertising.

4. CONSENT, WITHDRAWAL AND YOUR RIGHTS
You may withdraw consent at any time from Settings or by writing to {EMAIL}. You have the right to access a summary of your data, to correct or complete it, to have it erased, to nominate another person to exercise these rights, and to have your grievance redressed (see Grievance Redressal). Withdrawing consent stops further processing; it does not undo processing already done lawfully.

5. STORAGE AND SECURITY
Your books are stored first on your own device. The app can be locked with a PIN or your device's biometric lock; PINs and passwords are stored only as slow salted hashes. Cloud backup, when you turn it on, is sent over encrypted connections (HTTPS) to the backup provider. No system is perfectly secure; keep your device, PIN and backups safe.

6. SERVICE PROVIDERS (SHARING)
We share data only with providers that help run the features you choose, under contracts that limit their use of it: cloud hosting and backup, AI model providers (only the text, image or audio you send to an AI feature), messaging apps when you choose to share an invoice, and payment apps when you start a UPI payment. We disclose data to authorities only when the law requires it.

7. RETENTION
Data on your device stays until you delete it or remove the app. Cloud copies are kept while your account is active and are deleted within 30 days of an account deletion request, except records we must keep by law (for example tax records) for the period the law requires.

8. CHILDREN
The app is meant for people aged 18 and above running a business. We do not knowingly process the personal data of children. If you believe a child has given us data, write to us and we will delete it.

9. CROSS-BORDER TRANSFER
Some service providers may process data outside India. We transfer data only to countries not restricted by the Government of India under Section 16 of the DPDP Act, and only with protections equal to this policy.

10. CHANGES TO THIS POLICY
When this policy changes we will show the new version in the app and ask for your acceptance again before you continue. The version number and effective date at the top tell you which version applies.

11. CONTACT
{ENTITY}
{ADDRESS}
E-mail: {EMAIL}
Policy online: {URL}
)TXT";

// Section 6 names the Refund & Cancellation policy by its title, so renaming that document in
// sections() means changing this text too. Section 2, on what the app is not, says much the same
// as sections 1, 3 and 4 of the disclaimer; keep the two in agreement. The markers used are those
// for entity, address and e-mail.
const char* const kTerms = R"TXT(
TERMS OF SERVICE — TIJORIX
Effective date: 13 September 2026  ·  Version 1.0.0

These terms are an agreement between you and {ENTITY}, {ADDRESS}. By using Tijorix you accept them.

1. WHAT THE APP IS
Tijorix is a shop-counter tool for small businesses: billing and invoices, stock, customer and supplier credit, UPI collection, reports, backup and optional AI help.

2. WHAT THE APP IS NOT
It is not a bank, a payment aggregator, a lender, a chartered accountant, a tax advisor or a GST Suvidha Provider. It does not file returns on your behalf.

3. LICENCE AND PERMITTED USE
We grant you a personal, non-exclusive, non-transferable licence to use the app for your own lawful business. You will not copy, resell, reverse-engineer or misuse the app, nor use it for fraud, fake invoices or tax evasion.

4. YOUR ACCOUNT AND SECURITY
You are responsible for the accuracy of your account details and for keeping your password, PIN and device safe. Tell us at once at {EMAIL} if you suspect misuse.

5. YOUR DATA AND BACKUPS
Your business records belong to you. They are stored on your device; keep regular backups. We are not responsible for data lost because a device was lost, reset or damaged while no backup existed.

6. FEES, SUBSCRIPTION AND TAXES
Core features are free today. If paid plans are offered, the price, taxes and billing period will be shown before you pay, and the Refund & Cancellation policy will apply.

7. THIRD-PARTY SERVICES
UPI apps, messaging apps, printers, cloud and AI providers are run by others under their own terms. We are not responsible for their availability or acts.

8. AI FEATURES — NO GUARANTEE
AI answers, scanned bills and voice entries can be wrong. Check every figure before you rely on it, save it or send it to anyone.

9. AVAILABILITY AND CHANGES
We try to keep the app and its online services working but do not promise that they will always be available or free of errors. We may change, add or remove features.

10. INTELLECTUAL PROPERTY
The app, its name, logo, design and code belong to {ENTITY} or its licensors. These terms give you no right to them beyond the licence above.

11. SUSPENSION AND TERMINATION
You may stop using the app and delete your account at any time. We may suspend or end access for misuse, fraud or a breach of these terms, after notice where the law requires it. Your right to export your data survives for a reasonable period.

12. DISCLAIMER OF WARRANTIES
The app is provided "as is" and "as available". To the extent the law allows, we give no warranty of fitness for a particular purpose, accuracy or uninterrupted service.

13. LIMITATION OF LIABILITY
To the extent the law allows, we are not liable for indirect or consequential losses, lost profits or lost data, and our total liability is limited to the fees you paid us in the 12 months before the claim (or INR 1,000 if you paid nothing).

14. INDEMNITY
You will compensate us for claims arising from your unlawful use of the app, from the data you enter about others without their consent, or from a breach of these terms.

15. GOVERNING LAW AND JURISDICTION
These terms are governed by the laws of India. Courts at the place of our registered office have exclusive jurisdiction, subject to your rights under the Consumer Protection Act, 2019.

16. CHANGES TO THESE TERMS
We will show changed terms in the app with a new version number and ask for your acceptance before you continue.

17. CONTACT
{ENTITY}, {ADDRESS}. E-mail: {EMAIL}
)TXT";

// Two periods of seven days stand side by side and mean different things: section 2 gives 7 days
// from the first payment to cancel with a full refund, section 4 gives 7 working days from
// approval to send the money. Changing one does not change the other. The e-mail marker is the
// only one used here.
const char* const kRefund = R"TXT(
REFUND & CANCELLATION POLICY — TIJORIX
Effective date: 13 September 2026  ·  Version 1.0.0

1. FREE PORTIONS
Features offered free of charge involve no payment, so no refund applies to them.

2. PAID SUBSCRIPTIONS (IF/WHEN OFFERED)
You may cancel a paid subscription at any time; it stays active until the end of the period already paid for and is not renewed. If you cancel within 7 days of the first payment for a plan, we refund that payment in full. Later cancellations are not refunded for the remaining part of the period, except where a feature you paid for did not work because of a fault on our side and we could not fix it within a reasonable time.

3. HARDWARE AND THIRD-PARTY SERVICES
Printers, soundboxes, payment services and other third-party products or services are refunded under their sellers' own policies.

4. PROCESSING TIME
Approved refunds are sent to the original payment method within 7 working days of approval. Your bank or payment app may take a few more days to show it.

5. HOW TO REQUEST
Write to {EMAIL} with your registered mobile number or e-mail, the payment date, the amount and the reason. We reply within 48 hours.

6. CONSUMER RIGHTS
Nothing in this policy limits your rights under the Consumer Protection Act, 2019 and the Consumer Protection (E-Commerce) Rules, 2020.
)TXT";

// Has no markers, so fill() only trims it.
const char* const kDisclaimer = R"TXT(
PROFESSIONAL DISCLAIMER — TIJORIX
Effective date: 13 September 2026  ·  Version 1.0.0

1. NO TAX, LEGAL OR ACCOUNTING ADVICE
Reports, GST summaries, HSN suggestions and AI answers are aids for your records. They are not tax, legal or accounting advice. Consult a chartered accountant or tax practitioner before you file or decide.

2. YOU REMAIN RESPONSIBLE FOR COMPLIANCE
You remain responsible for correct invoices, tax rates, HSN/SAC codes, returns, payments and the books the law asks you to keep.

3. NOT A GST SUVIDHA PROVIDER / NOT A FILING INTERMEDIARY
Tijorix is not a GST Suvidha Provider and does not file returns with the GST portal. Exported files must be checked and uploaded by you or your CA.

4. LENDING AND CREDIT FEATURES
Credit scores and loan-readiness figures are estimates from your own records. We are not a lender or a loan agent; any loan is decided by a regulated lender on its own terms.

5. UPI AND PAYMENTS
Payments run through your UPI app and bank. Always confirm the payment in your bank or UPI app before handing over goods; a payment notice in Tijorix is not proof of settlement.

6. OCR, VOICE AND AI OUTPUT
Scanned bills, spoken entries and AI replies can misread names, quantities and amounts. Check them before saving.

7. NO GUARANTEE OF RESULTS
We do not promise any increase in sales, savings, credit approval or tax outcome from using the app.

8. THIRD-PARTY NAMES
Names of banks, UPI apps, marketplaces and other brands are used only to describe compatibility. They belong to their owners, who do not endorse Tijorix.
)TXT";

// Carries no version or date line, unlike the four texts above. The limit of 30 days for a
// deletion request is also stated in section 7 of the privacy policy, and the answer within 48
// hours matches the acknowledgement time in the grievance text, so a new limit has to be entered
// in each of them. The paths through Settings and Profile are plain words and do not follow a
// renamed screen.
const char* const kData = R"TXT(
YOUR DATA: EXPORT & DELETION

1. EXPORT MY DATA
Settings → Backup lets you save a full copy of your books as a file at any time, and share it with your CA or keep it on another device. Reports can also be exported as CSV or PDF.

2. DELETE MY DATA
Profile → Delete account removes your account and your cloud copy. Removing the app, or clearing its data, deletes the books stored on that device. You can also ask us at {EMAIL} to delete your data; we confirm within 48 hours and finish within 30 days.

3. WHAT IS DELETED
Your account, your business profile, items, invoices, payments, parties and backups held in our cloud, and your acceptance of these documents.

4. WHAT MAY BE RETAINED
Records we must keep by law (for example tax or payment records) for the period the law requires, and logs kept for security for up to 180 days. Files you exported or shared yourself stay wherever you saved or sent them.

5. WITHDRAW CONSENT
You can withdraw your consent at any time by deleting your account or writing to {EMAIL}. Features that need the data will stop working; lawful processing already done is not affected.
)TXT";

// The only text that uses the officer's name and phone markers. The e-mail marker occurs twice, in
// the contact block and in the steps below it; fill() replaces both.
const char* const kGrievance = R"TXT(
GRIEVANCE REDRESSAL

In line with the Information Technology (Intermediary Guidelines and Digital Media Ethics Code) Rules, 2021 and the Digital Personal Data Protection Act, 2023, {ENTITY} has appointed a Grievance Officer to handle complaints about the app and about your personal data.

Grievance Officer
Name: {GO_NAME}
E-mail: {EMAIL}
Phone: {GO_PHONE}
Address: {ADDRESS}
Working hours: Monday to Friday, 10:00 to 18:00 IST (except public holidays)

Response timelines
- Acknowledgement within 48 hours of receiving your complaint.
- Resolution within 30 days.
- Requests about your data (access, correction, erasure) answered within 30 days.

How to raise a complaint
1. Write to {EMAIL} with the subject "Grievance", your registered mobile number or e-mail, and what went wrong (screenshots help).
2. Keep the complaint number from our acknowledgement.
3. If you are not satisfied with the resolution, you may approach the Data Protection Board of India or the consumer forum.
)TXT";

// Has neither markers nor a version line. Its closing list repeats promises of the privacy policy:
// contacts, location, SMS and call logs in section 2, the sale of data and advertising in section
// 3. A feature that asks for a new permission needs an entry here, and one that touches those
// promises needs a change in both texts.
const char* const kPermissions = R"TXT(
PERMISSIONS & HARDWARE

Tijorix asks for a permission only when you use the feature that needs it, and works without it otherwise.

CAMERA
To scan barcodes and photograph supplier bills for receipt scanning. Photos are used only for the scan you start.

MICROPHONE
For voice entry and spoken stock updates. Recording runs only while the microphone button is on.

BLUETOOTH AND NEARBY DEVICES
To connect receipt printers and payment soundboxes that you pair yourself.

BIOMETRIC / FACE ID
To unlock the app with your fingerprint, face or device screen lock. The check is done by your device; Tijorix never receives or stores your biometric data.

INTERNET
For cloud backup and sync, AI features, updates and sharing. Billing and stock work offline.

STORAGE / FILES
To save and open backups, invoices, reports and exports in folders you choose.

NOTIFICATIONS
For payment alerts, low-stock reminders and backup status. You can turn them off in your device settings.

What the app never does
- It never reads your SMS, call logs or contacts.
- It never tracks your location.
- It never records audio or takes photos in the background.
- It never sells your data or shows third-party advertising.
)TXT";

// Turns one raw document into the text that is shown. Each replace() handles every occurrence of
// its marker and leaves the text alone when there is none, so the same function serves all
// documents. A marker without a line here would stay visible in the text, braces included: a new
// marker needs its own replace().
QString fill(const char* text) {
    // The texts contain characters outside ASCII, such as the long dash, so they are decoded as
    // UTF-8. Trimming takes off the line break after the opening delimiter and the one before the
    // closing delimiter; allDocumentsText() relies on a body that does not end in a line break.
    QString s = QString::fromUtf8(text).trimmed();
    // The replacements run one after the other on the same string, so a value that itself
    // contained a later marker would be expanded as well. The closing brace is part of each
    // marker, which keeps one marker from matching the start of another.
    s.replace(QLatin1String("{ENTITY}"), LegalDocs::entityName());
    s.replace(QLatin1String("{ADDRESS}"), LegalDocs::entityAddress());
    s.replace(QLatin1String("{EMAIL}"), LegalDocs::supportEmail());
    s.replace(QLatin1String("{URL}"), LegalDocs::publicPolicyUrl());
    s.replace(QLatin1String("{GO_NAME}"), LegalDocs::grievanceOfficerName());
    s.replace(QLatin1String("{GO_PHONE}"), LegalDocs::grievanceOfficerPhone());
    return s;
}

}  // namespace

// The accessors from here on are called by fill() while the list in sections() is still being
// built. They must not call sections() or section() themselves, because entering the
// initialisation of a static local again from within it is undefined behaviour.
QString LegalDocs::entityName() { return QStringLiteral("Duviv Uruver Technologies Private Limited"); }
QString LegalDocs::entityAddress() {
    return QStringLiteral("Registered office: [address, city, state, PIN code], India");
}
// Reaches the user through every document except the disclaimer and the permissions text, which do
// not have the marker.
QString LegalDocs::supportEmail() { return QStringLiteral("support@tijorix.app"); }
// Used by the privacy policy alone, in its contact section.
QString LegalDocs::publicPolicyUrl() { return QStringLiteral("https://tijorix.app/legal"); }
QString LegalDocs::grievanceOfficerName() { return QStringLiteral("[Grievance Officer name]"); }
QString LegalDocs::grievanceOfficerPhone() { return QStringLiteral("[+91 phone number]"); }

// Builds the list on the first call and returns the same object from then on. Initialisation of a
// static local is thread-safe in C++, so two first calls at once still build it only once.
const QList<LegalSection>& LegalDocs::sections() {
    // The order of the rows is the order in which allDocumentsText() prints the documents. The
    // values in a row follow the member order of LegalSection, and the last one is the filled
    // text. Being const, the list never moves its elements, which keeps the pointers from
    // section() valid.
    static const QList<LegalSection> list{
        {QStringLiteral("privacy"), QStringLiteral("Privacy Policy"), QStringLiteral("policy"),
         QStringLiteral("Kya data collect hota hai, kahan store hota hai, kab share hota hai."), fill(kPrivacy)},
        {QStringLiteral("terms"), QStringLiteral("Terms of Service"), QStringLiteral("gavel"),
         QStringLiteral("App use karne ke rules, liability limits aur indemnity."), fill(kTerms)},
        {QStringLiteral("refund"), QStringLiteral("Refund & Cancellation"), QStringLiteral("refund"),
         QStringLiteral("Subscription cancel aur refund ka poora process."), fill(kRefund)},
        {QStringLiteral("disclaimer"), QStringLiteral("Professional Disclaimer"), QStringLiteral("warning"),
         QStringLiteral("Hum CA/tax advisor ya lender nahi hain — aapki zimmedari kya hai."), fill(kDisclaimer)},
        {QStringLiteral("data"), QStringLiteral("Your Data: Export & Deletion"), QStringLiteral("data"),
         QStringLiteral("Backup export aur account + cloud data delete karne ka tarika."), fill(kData)},
        {QStringLiteral("grievance"), QStringLiteral("Grievance Redressal"), QStringLiteral("support"),
         QStringLiteral("Complaint kahan aur kitne din mein resolve hogi."), fill(kGrievance)},
        {QStringLiteral("permissions"), QStringLiteral("Permissions & Hardware"), QStringLiteral("hardware"),
         QStringLiteral("Camera, mic, Bluetooth, biometrics kyun maange jaate hain."), fill(kPermissions)},
    };
    return list;
}

// Walks the list and compares ids exactly, so "privacy" finds the first row while "Privacy" finds
// nothing. If two rows had the same id, the earlier one would be returned. The pointer leads into
// the list of sections(): the caller must not delete it.
const LegalSection* LegalDocs::section(const QString& id) {
    // The reference is essential: with a copy, the address returned would be that of a loop
    // variable that is gone after the return.
    for (const auto& s : sections())
        if (s.id == id) return &s;
    // An unknown or empty id ends here, so callers have to test for null before using the result.
    return nullptr;
}

// Joins the documents into one plain text, built anew on each call. After the heading, each
// document comes as a line of 50 equals signs, its title in capitals, the same line again, the
// body and one blank line.
QString LegalDocs::allDocumentsText() {
    const QString rule(50, QLatin1Char('='));
    // Both values go in through one arg() call, so a percent sign inside the first is not taken
    // for a place marker when the second is filled in.
    QString out = QStringLiteral("Tijorix — Legal Documents (v%1)\nEffective: %2\n\n").arg(version(), effectiveDate());
    for (const auto& s : sections()) {
        out += rule + QLatin1Char('\n');
        // The body usually opens with a heading of its own, so the reader sees the title between
        // the rules and then the heading of the document.
        out += s.title.toUpper() + QLatin1Char('\n');
        out += rule + QLatin1Char('\n');
        // The body was trimmed in fill(), so this line break ends its last line and the next one
        // makes the blank line before the following document.
        out += s.body + QLatin1Char('\n');
        out += QLatin1Char('\n');
    }
    return out;
}

}  // namespace tijorix
