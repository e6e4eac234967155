#pragma once

#include "models/business.h"
#include "models/invoice.h"
#include "models/party.h"

#include <QString>
#include <QUrl>

namespace tijorix {

// WhatsApp click-to-chat messages (payment reminders with the UPI payment
// link, invoice summaries) and phone calls, opened through the platform's
// URL launcher. Holds no state.
class WhatsAppService {
public:
    static WhatsAppService& instance();

    // A click-to-chat link, or why there is none (no phone, not a valid
    // Indian mobile number, nothing owed).
    struct Link {
        QUrl url;
        QString error;
        bool ok() const { return error.isEmpty() && url.isValid(); }
    };

    Link paymentReminderLink(const Business& business, const Customer& customer) const;
    Link invoiceSummaryLink(const Business& business, const Invoice& invoice) const;

    // Open the link in WhatsApp. False when there is no link or the launcher
    // failed; error (when given) then holds a message for the user.
    bool sendPaymentReminder(const Business& business, const Customer& customer, QString* error = nullptr);
    bool sendInvoiceSummary(const Business& business, const Invoice& invoice, QString* error = nullptr);
    void makePhoneCall(const QString& phone);
};

}  // namespace tijorix
