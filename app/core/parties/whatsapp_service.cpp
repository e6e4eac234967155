/*
 * Builds WhatsApp links for payment reminders and invoice summaries, opens them, and dials phone
 * numbers. A link is made in steps: the phone is checked, the text written and the address put
 * together, and a failed check leaves its reason in the link and ends the work. Opening either
 * passes that reason on or launches the address, so the caller gets one result and one message for
 * both kinds of failure. Dialling is looser: it also takes landlines and reports nothing back.
 */
#include "parties/whatsapp_service.h"

#include "parties/whatsapp_settings.h"

#include "platform/platform.h"
#include "platform/preferences_store.h"
#include "platform/url_launcher.h"
#include "ai/automation_settings.h"
#include "payments/upi_listener_service.h"
#include "foundation/log.h"
#include "foundation/money.h"

#include <QRegularExpression>

namespace tijorix {

QString WhatsAppService::noPhoneMessage() {
    return QStringLiteral("Phone number nahi hai — WhatsApp ke liye 10 digit mobile number chahiye.");
}

QString WhatsAppService::badPhoneMessage() {
    return QStringLiteral("Phone number sahi nahi hai — 10 digit mobile number chahiye.");
}

QString WhatsAppService::nothingOwedMessage() {
    return QStringLiteral("Koi udhaar baki nahi hai — reminder ki zarurat nahi.");
}

QString WhatsAppService::launchFailedMessage() { return QStringLiteral("WhatsApp nahi khul paya."); }

// Keeps the ASCII digits only. The zeros must go before the length is tested: "0091 98765 43210"
// has 14 digits, then 12 without the zeros, and only then loses its 91 to give 9876543210. The
// result can have any length, even none; mobileNumber does the checking.
QString WhatsAppService::cleanPhone(const QString& phone) {
    QString digits;
    for (const QChar ch : phone)
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) digits += ch;
    // "0" is the trunk prefix of a national number and "00" the international
    // call prefix ("0091 ..."); neither is part of the number.
    while (digits.startsWith(QLatin1Char('0'))) digits.remove(0, 1);
    // The country code only when a full national number follows it: a
    // 10-digit mobile number may itself begin with 91.
    if (digits.size() == 12 && digits.startsWith(QLatin1String("91"))) digits.remove(0, 2);
    return digits;
}

// Accepts exactly ten digits beginning with 6 to 9. The landline "020 2345 6789" is cleaned to
// 2023456789 and refused for its first digit.
std::optional<QString> WhatsAppService::mobileNumber(const QString& phone) {
    static const QRegularExpression mobile(QStringLiteral("^[6-9][0-9]{9}$"));
    const QString n = cleanPhone(phone);
    if (!mobile.match(n).hasMatch()) return std::nullopt;
    return n;
}

QString WhatsAppService::chatHost() {
    static const QRegularExpression plainHost(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?(\\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)*$"));
    const QString host = WhatsAppSettings().chatHost();
    return plainHost.match(host).hasMatch() ? host : defaultHost();
}

// Expects the bare ten digits, since the 91 is added here. Strict mode rejects a malformed address
// instead of repairing it, so the message has to be encoded before it is joined on.
QUrl WhatsAppService::chatLink(const QString& mobile, const QString& message) {
    const QString text = QStringLiteral("https://") + chatHost() + QStringLiteral("/91") + mobile +
                         QStringLiteral("?text=") + UpiListenerService::encodeComponent(message);
    return QUrl(text, QUrl::StrictMode);
}

// Without a UPI id the result is empty, and the reminder then asks for payment by UPI or cash in
// words.
QString WhatsAppService::reminderUpiLink(const Business& business, double amount) {
    const QString upiId = business.upiId.value_or(QString()).trimmed();
    if (upiId.isEmpty()) return {};
    return QStringLiteral("upi://pay?pa=") + UpiListenerService::encodeComponent(upiId, QByteArrayLiteral("@")) +
           QStringLiteral("&pn=") + UpiListenerService::encodeComponent(business.name) + QStringLiteral("&am=") +
           money::whole(amount) + QStringLiteral("&cu=INR");
}

QString WhatsAppService::reminderMessage(const Business& business, const Customer& customer) {
    // Rounded once for both uses, so the text and the payment link ask for the same sum: a balance
    // of 499.60 gives 500 in each.
    const double amount = money::roundRupee(customer.balance);
    const QString amountText = money::whole(amount);
    // The payment link goes with the reminder while the automation hub's
    // reminder switch is on.
    const QString upiLink =
        AutomationSettings().whatsAppReminders() ? reminderUpiLink(business, amount) : QString();
    return QStringLiteral("🙏 *Namaste ") + customer.name + QStringLiteral(" ji,*\n\nYeh *") + business.name +
           QStringLiteral("* ki taraf se aapke baki hisaab ka reminder hai:\n\n💰 *Baki Rashi (Balance): ₹") +
           amountText +
           QStringLiteral("*\n\nKripya niche diye gaye UPI link se direct payment karein:\n") +
           (upiLink.isEmpty() ? QStringLiteral("UPI / Cash dwara payment karein.") : upiLink) +
           QStringLiteral("\n\nKisi bhi jankari ke liye hume call ya message karein: ") +
           business.phone.value_or(QString()) + QStringLiteral("\nDhanyawad! 💐\n");
}

QString WhatsAppService::invoiceSummaryMessage(const Business& business, const Invoice& invoice) {
    const QString rule = QString(28, QLatin1Char('-'));
    return QStringLiteral("🧾 *") + business.name + QStringLiteral(" — Tax Invoice*\n\n*Bill No:* ") +
           invoice.invoiceNo + QStringLiteral("\n*Date:* ") + invoice.invoiceDate.dateString() +
           QStringLiteral("\n*Customer:* ") + invoice.customerName + QLatin1Char('\n') + rule +
           QStringLiteral("\n*Subtotal:* ₹") + money::fixed(invoice.subtotal, 2) + QStringLiteral("\n*GST:* ₹") +
           money::fixed(invoice.totalTax(), 2) + QStringLiteral("\n*Total Amount:* ₹") +
           money::fixed(invoice.total, 2) + QStringLiteral("\n*Status:* ") + invoice.status.toUpper() +
           QLatin1Char('\n') + rule + QStringLiteral("\nHamare sath vyapar karne ke liye dhanyawad! 🙏\n");
}

namespace {

// The chat number for a phone, or the reason there is none.
WhatsAppService::Link chatFor(const std::optional<QString>& phone) {
    // An empty error means success, and the phone is then the ten-digit number. A missing phone
    // and an unusable one get different messages.
    WhatsAppService::Link link;
    if (!phone || phone->trimmed().isEmpty()) {
        link.error = WhatsAppService::noPhoneMessage();
        return link;
    }
    const auto mobile = WhatsAppService::mobileNumber(*phone);
    if (!mobile) {
        link.error = WhatsAppService::badPhoneMessage();
        return link;
    }
    link.phone = *mobile;
    return link;
}

}  // namespace

WhatsAppService::Link WhatsAppService::paymentReminderLink(const Business& business, const Customer& customer) const {
    Link link = chatFor(customer.phone);
    if (!link.error.isEmpty()) return link;
    // Tests the same rupee rounding that the message shows. A balance of 0.40 rounds to 0 and is
    // refused, so no reminder asks for nothing.
    if (money::roundRupee(customer.balance) <= 0) {
        link.error = nothingOwedMessage();
        return link;
    }
    link.message = reminderMessage(business, customer);
    link.url = chatLink(link.phone, link.message);
    return link;
}

// Needs only a usable phone: the summary is built whatever the invoice's total or status.
WhatsAppService::Link WhatsAppService::invoiceSummaryLink(const Business& business, const Invoice& invoice) const {
    Link link = chatFor(invoice.customerPhone);
    if (!link.error.isEmpty()) return link;
    link.message = invoiceSummaryMessage(business, invoice);
    link.url = chatLink(link.phone, link.message);
    return link;
}

bool WhatsAppService::open(const Link& link, QString* error) {
    QString problem = link.error;
    if (problem.isEmpty()) {
        bool opened = false;
        // An exception from the launcher is logged and leaves the flag false, so it ends in the
        // same message as a plain refusal.
        try {
            opened = Platform::urlLauncher().open(link.url);
        } catch (const std::exception& e) {
            debugLog(QStringLiteral("WhatsApp launch error: ") + QString::fromUtf8(e.what()));
        }
        if (!opened) problem = launchFailedMessage();
    }
    // Written on success too, which clears an older message in the caller's string. The pointer
    // may be null.
    if (error) *error = problem;
    return problem.isEmpty();
}

bool WhatsAppService::sendPaymentReminder(const Business& business, const Customer& customer, QString* error) {
    return open(paymentReminderLink(business, customer), error);
}

bool WhatsAppService::sendInvoiceSummary(const Business& business, const Invoice& invoice, QString* error) {
    return open(invoiceSummaryLink(business, invoice), error);
}

void WhatsAppService::makePhoneCall(const QString& phone) {
    // A mobile number is dialled as the national number; anything else (a
    // landline with its STD code) keeps its digits and a leading '+'.
    QString number;
    if (const auto mobile = mobileNumber(phone)) {
        number = *mobile;
    } else {
        // The number "+91 20 2345 6789" is no mobile number, so it is dialled as "+912023456789".
        const QString t = phone.trimmed();
        if (t.startsWith(QLatin1Char('+'))) number = QStringLiteral("+");
        for (const QChar ch : t)
            if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) number += ch;
        // A plus sign with no digits after it is nothing to dial; clearing it lets the check below
        // stop the call.
        if (number == QLatin1String("+")) number.clear();
    }
    if (number.isEmpty()) return;
    try {
        Platform::urlLauncher().open(QUrl(QStringLiteral("tel:") + number));
    } catch (const std::exception& e) {
        debugLog(QStringLiteral("Phone call error: ") + QString::fromUtf8(e.what()));
    }
}

}  // namespace tijorix
