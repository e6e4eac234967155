#pragma once

#include <QList>
#include <QString>

namespace tijorix {

// One document of the built-in legal pack.
struct LegalSection {
    QString id;
    QString title;
    QString icon;     // icon keyword: policy, gavel, refund, warning, data, support, hardware
    QString summary;  // the one-line description shown in the list
    QString body;     // the full document text
};

// The built-in legal pack: privacy policy, terms, refund policy, professional
// disclaimer, data export and deletion, grievance redressal and permissions.
// The entity, contact and grievance officer details below are to be filled in
// with the registered business's own before a release, and the texts reviewed
// by a lawyer.
class LegalDocs {
public:
    static QString version() { return QStringLiteral("1.0.0"); }
    static QString effectiveDate() { return QStringLiteral("13 September 2026"); }

    static QString entityName();
    static QString entityAddress();
    static QString supportEmail();
    static QString publicPolicyUrl();
    static QString grievanceOfficerName();
    static QString grievanceOfficerPhone();

    // The seven sections in their fixed order.
    static const QList<LegalSection>& sections();
    // The section with the given id, or null.
    static const LegalSection* section(const QString& id);

    // The whole pack as one text, for the clipboard: two header lines, an
    // empty line, then per section its upper-case title between two rules
    // of 50 "=", the body and an empty line.
    static QString allDocumentsText();
};

}  // namespace tijorix
