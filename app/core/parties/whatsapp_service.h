#pragma once

#include "records/business.h"
#include "records/invoice.h"
#include "records/party.h"
#include "parties/whatsapp_settings.h"

#include <QString>
#include <QUrl>
#include <optional>

namespace tijorix {

// WhatsApp click-to-chat messages (payment reminders with the UPI payment
// link, invoice summaries) and phone calls, opened through the platform's
// URL launcher. Holds no state.
class WhatsAppService {
public:

    // Preference key of the click-to-chat host, and its default.
    static QString hostKey() { return QString::fromLatin1(WhatsAppSettings::kChatHost); }
    static QString defaultHost() { return QStringLiteral("wa.me"); }

    // A click-to-chat link, or why there is none (no phone, not a valid
    // Indian mobile number, nothing owed).
    struct Link {
        QUrl url;
        QString error;
        QString phone;    // the 10-digit mobile number the chat opens with
        QString message;  // the prepared text
        bool ok() const { return error.isEmpty() && url.isValid(); }
    };

    Link paymentReminderLink(const Business& business, const Customer& customer) const;
    Link invoiceSummaryLink(const Business& business, const Invoice& invoice) const;

    // Open the link in WhatsApp. False when there is no link or the launcher
    // failed; error (when given) then holds a message for the user.
    bool sendPaymentReminder(const Business& business, const Customer& customer, QString* error = nullptr);
    bool sendInvoiceSummary(const Business& business, const Invoice& invoice, QString* error = nullptr);
    // "tel:" with the number; nothing happens for an empty number, and a
    // failing launcher is ignored.
    void makePhoneCall(const QString& phone);

    // ---- the pieces, for callers that show or print them -------------------------
    // Digits only, without a trunk "0" and without the country code "91" of a
    // 12-digit number: "+91 98765-43210" and "09876543210" give "9876543210".
    static QString cleanPhone(const QString& phone);
    // The cleaned number when it is a valid Indian mobile number (10 digits,
    // first digit 6-9), else none.
    static std::optional<QString> mobileNumber(const QString& phone);
    // What the screens say about a number that cannot get a chat.
    static QString noPhoneMessage();
    static QString badPhoneMessage();
    static QString nothingOwedMessage();
    static QString launchFailedMessage();

    // The reminder's "upi://pay?" link for the shop's own UPI id; empty when
    // the shop has none.
    static QString reminderUpiLink(const Business& business, double amount);
    static QString reminderMessage(const Business& business, const Customer& customer);
    static QString invoiceSummaryMessage(const Business& business, const Invoice& invoice);
    // https://<host>/91<number>?text=<message, percent-encoded>
    static QUrl chatLink(const QString& mobile, const QString& message);
    // The host from the preferences when it is a plain host name, else "wa.me".
    static QString chatHost();

private:
    bool open(const Link& link, QString* error);
};

}  // namespace tijorix
