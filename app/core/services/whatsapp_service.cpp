/*
 * Answers message requests with a fixed "not available yet" text and no link, through one shared
 * object created on first use. The empty QUrl and the error text each suffice to make Link::ok()
 * false.
 */
#include "whatsapp_service.h"

namespace tijorix {

// Placeholder until the message texts land.
WhatsAppService& WhatsAppService::instance() {
    static WhatsAppService s;
    return s;
}

WhatsAppService::Link WhatsAppService::paymentReminderLink(const Business&, const Customer&) const {
    return {QUrl(), QStringLiteral("not available yet")};
}

WhatsAppService::Link WhatsAppService::invoiceSummaryLink(const Business&, const Invoice&) const {
    return {QUrl(), QStringLiteral("not available yet")};
}

bool WhatsAppService::sendPaymentReminder(const Business&, const Customer&, QString* error) {
    // The pointer is optional, so a caller that only wants the flag may pass null.
    if (error) *error = QStringLiteral("not available yet");
    return false;
}

bool WhatsAppService::sendInvoiceSummary(const Business&, const Invoice&, QString* error) {
    if (error) *error = QStringLiteral("not available yet");
    return false;
}

void WhatsAppService::makePhoneCall(const QString&) {}

}  // namespace tijorix
