/*
 * Makes WhatsApp links for an invoice summary and a payment reminder, and prints them as JSON.
 * Both commands take one id, look the record up in the current shop, and pass the service's link
 * through linkJson, which turns a link error into a Failure.
 */
#include "billing_commands.h"

#include "db/db_service.h"
#include "parties/whatsapp_service.h"

namespace tijorix::cli {

namespace {

OrderedJson linkJson(const WhatsAppService::Link& link) {
    if (!link.ok()) throw Failure(link.error);
    OrderedJson o = OrderedJson::object();
    // The encoded form keeps blanks and line breaks of the message percent-escaped, so the link
    // stays in one piece when copied.
    o.set("link", QString::fromUtf8(link.url.toEncoded()));
    o.set("phone", link.phone);
    o.set("message", link.message);
    return o;
}

}  // namespace

CommandResult invoiceWhatsapp(AppServices& services, const QStringList& raw) {
    const Args a = parseArgs(raw, {}, QStringLiteral("invoice"));
    expectPositional(a, 1, QStringLiteral("invoice"));
    const QString id = a.positional.at(0);
    Session s(services);
    const Business& biz = s.business();
    const auto invoice = services.db().getInvoice(id);
    // Another shop's invoice gets the same answer as a missing one.
    if (!invoice || invoice->businessId != biz.id) throw Failure(QStringLiteral("no invoice with id ") + id);
    return linkJson(services.whatsApp().invoiceSummaryLink(biz, *invoice));
}

CommandResult customerRemind(AppServices& services, const QStringList& raw) {
    const Args a = parseArgs(raw, {}, QStringLiteral("customer"));
    expectPositional(a, 1, QStringLiteral("customer"));
    Session s(services);
    const Business& biz = s.business();
    const Customer c = s.customer(a.positional.at(0));
    return linkJson(services.whatsApp().paymentReminderLink(biz, c));
}

}  // namespace tijorix::cli
