/*
 * Turns a command name and its arguments into work on the shop's books. fullCommand picks the
 * handler by name: the ones here cover business, customer, supplier, item, pay, invoice, voice and
 * list, and the other names go to functions from the included headers. A handler that adds a
 * record reads its options first, then opens a Session and saves through its state. ShopReader
 * takes the Session's place for the next invoice number and the recent entries. A wrong command
 * form ends in UsageError, a refused value in Failure.
 */
#include "full_commands.h"

#include "assistant_commands.h"
#include "billing_commands.h"
#include "credit_commands.h"
#include "update_commands.h"
#include "cloud_commands.h"
#include "inventory_commands.h"
#include "report_commands.h"
#include "sector_commands.h"
#include "stock_commands.h"
#include "team_commands.h"
#include "row_json.h"
#include "session.h"
#include "shop_reader.h"

#include "ai/draft_entry.h"
#include "billing/invoice_math.h"
#include "business/business_profile_input.h"
#include "db/db_service.h"
#include "foundation/ids.h"
#include "foundation/string_lists.h"
#include "platform/platform.h"
#include "platform/preferences_store.h"
#include "state/app_state.h"
#include "state/session_settings.h"

#include <QEventLoop>

namespace tijorix::cli {

namespace {

// Shows the shop, or creates or changes it with "set". The options are checked before the session
// opens, so a bad sector, state code, PIN or FSSAI number leaves the stored shop as it was. Only
// then are the stored values merged in for the options that were not given.
OrderedJson cmdBusiness(AppServices& services, const QStringList& raw) {
    const QString sub = raw.value(0);
    if (sub == QLatin1String("show")) {
        const Args a = parseArgs(raw.mid(1), {}, QStringLiteral("business"));
        expectPositional(a, 0, QStringLiteral("business"));
        Session s(services);
        return toJson(s.business());
    }
    if (sub != QLatin1String("set")) throw UsageError(QStringLiteral("expected: business set|show"), commandHelp("business"));
    const Args a = parseArgs(raw.mid(1), {"--name", "--gstin", "--address", "--phone", "--upi", "--sector", "--state", "--city", "--pin",
                              "--fssai"},
                             QStringLiteral("business"));
    expectPositional(a, 0, QStringLiteral("business"));
    AppState::BusinessDetails d;
    // Needed for a change as well: the name is the one detail that is not carried over from the
    // stored shop below.
    d.name = required(a, "--name", "business");
    d.gstin = a.optional("--gstin");
    d.address = a.optional("--address");
    d.phone = a.optional("--phone");
    d.upiId = a.optional("--upi");
    if (a.has("--sector")) {
        // Blanks and letter case do not matter here, so " Pharmacy" is looked up as "pharmacy";
        // the error message repeats the text as typed.
        const auto sector = sectorFromName(a.value("--sector").trimmed().toLower());
        if (!sector) throw Failure(QStringLiteral("--sector: unknown sector \"") + a.value("--sector") +
                                   QStringLiteral("\" (retail, restaurant, hospital, pharmacy, services)"));
        d.sector = *sector;
    }
    if (const auto code = a.optional("--state")) {
        if (!invoicemath::isKnownStateCode(*code))
            throw Failure(QStringLiteral("--state: unknown GST state code \"") + *code + QLatin1Char('"'));
        d.stateCode = *code;
    }
    // A blank value becomes "no value". Because the merge below asks whether the option was given
    // and not whether it holds text, --city "" clears the stored city, while leaving --city out
    // keeps it.
    const auto filled = [&a](const char* option) -> std::optional<QString> {
        const QString v = a.value(option).trimmed();
        return v.isEmpty() ? std::nullopt : std::optional<QString>(v);
    };
    d.city = filled("--city");
    d.pinCode = filled("--pin");
    d.fssaiNo = filled("--fssai");
    // A blank --pin has no value by now and skips the test, so a stored PIN can be cleared without
    // being refused as malformed. The FSSAI number works the same way.
    if (d.pinCode && !BusinessProfileInput::isPinCode(*d.pinCode))
        throw Failure(QStringLiteral("--pin: a PIN code is six digits, not \"") + *d.pinCode + QLatin1Char('"'));
    if (d.fssaiNo && !BusinessProfileInput::isFssaiNo(*d.fssaiNo))
        throw Failure(QStringLiteral("--fssai: an FSSAI number is fourteen digits, not \"") + *d.fssaiNo +
                      QLatin1Char('"'));
    Session s(services);
    // Without a stored shop there is nothing to merge, and the details go on as given. Every new
    // option of "set" needs its own line in this block, or a later change that leaves it out would
    // lose the stored value.
    if (const auto& current = s.state->business()) {
        // Keep what is not given on this command line.
        if (!a.has("--gstin")) d.gstin = current->gstin;
        if (!a.has("--address")) d.address = current->address;
        if (!a.has("--phone")) d.phone = current->phone;
        if (!a.has("--upi")) d.upiId = current->upiId;
        if (!a.has("--sector")) d.sector = current->sector;
        // A GSTIN begins with its state code, so the stored state is not kept beside a newly given
        // GSTIN. With --gstin alone, stateCode goes to ensureBusiness unset by this command.
        if (!a.has("--state") && !a.has("--gstin")) d.stateCode = current->stateCode;
        if (!a.has("--city")) d.city = current->city;
        if (!a.has("--pin")) d.pinCode = current->pinCode;
        if (!a.has("--fssai")) d.fssaiNo = current->fssaiNo;
    }
    // Built from the record that ensureBusiness returns, not from d.
    const OrderedJson saved = toJson(s.state->ensureBusiness(d));
    Platform::prefs().checkWritten();  // the session now names this shop
    return saved;
}

// Adds a customer, or passes "remind" on with that word removed, so that customerRemind sees only
// its own arguments.
CommandResult cmdCustomer(AppServices& services, const QStringList& raw) {
    if (raw.value(0) == QLatin1String("remind")) return customerRemind(services, raw.mid(1));
    if (raw.value(0) != QLatin1String("add")) throw UsageError(QStringLiteral("expected: customer add|remind"), commandHelp("customer"));
    const Args a = parseArgs(raw.mid(1), {"--name", "--phone", "--gstin", "--address", "--credit-limit", "--balance"},
                             QStringLiteral("customer"));
    expectPositional(a, 0, QStringLiteral("customer"));
    Customer c;
    c.name = required(a, "--name", "customer");
    c.phone = a.optional("--phone");
    c.gstin = a.optional("--gstin");
    c.address = a.optional("--address");
    // Left out, the limit and the opening balance are both 0.
    c.creditLimit = numberOption(a, "--credit-limit", 0);
    c.balance = numberOption(a, "--balance", 0);
    // Opened after the options are read, so an argument error ends the command before the shop is
    // loaded. The shop's id comes from the session's state, which is why the record is completed
    // only here.
    Session s(services);
    c.id = ids::micro(QString::fromLatin1(ids::kCustomer));
    c.businessId = s.state->businessId();
    s.state->saveCustomer(c);
    return toJson(c);
}

// Follows the same steps as cmdCustomer, but a supplier has no credit limit, and the subcommand
// passed on is "list".
CommandResult cmdSupplier(AppServices& services, const QStringList& raw) {
    if (raw.value(0) == QLatin1String("list")) return supplierList(services, raw.mid(1));
    if (raw.value(0) != QLatin1String("add")) throw UsageError(QStringLiteral("expected: supplier add|list"), commandHelp("supplier"));
    const Args a = parseArgs(raw.mid(1), {"--name", "--phone", "--gstin", "--address", "--balance"},
                             QStringLiteral("supplier"));
    expectPositional(a, 0, QStringLiteral("supplier"));
    Supplier sup;
    sup.name = required(a, "--name", "supplier");
    sup.phone = a.optional("--phone");
    sup.gstin = a.optional("--gstin");
    sup.address = a.optional("--address");
    sup.balance = numberOption(a, "--balance", 0);
    Session s(services);
    // The id is made here and not taken from the command line, so "add" makes a new record each
    // time instead of naming an old one.
    sup.id = ids::micro(QString::fromLatin1(ids::kSupplier));
    sup.businessId = s.state->businessId();
    s.state->saveSupplier(sup);
    return toJson(sup);
}

// Lists, steps, deletes or adds stock items. Each branch parses its own arguments and returns, so
// what follows the last subcommand test belongs to "add" alone.
OrderedJson cmdItem(AppServices& services, const QStringList& raw) {
    const QString sub = raw.value(0);
    if (sub == QLatin1String("list")) {
        // --low is a switch: it takes no value.
        QStringList rest = raw.mid(1);
        const bool low = rest.removeAll(QStringLiteral("--low")) > 0;
        const Args a = parseArgs(rest, {}, QStringLiteral("item"));
        expectPositional(a, 0, QStringLiteral("item"));
        Session s(services);
        // Both lists come from the session's state; --low only chooses which one is printed.
        return listJson(low ? s.state->lowStockItems() : s.state->items());
    }
    if (sub == QLatin1String("step")) {
        const Args a = parseArgs(raw.mid(1), {}, QStringLiteral("item"));
        expectPositional(a, 2, QStringLiteral("item"));
        const QString id = a.positional.at(0);
        const double delta = parseNumber(a.positional.at(1), QStringLiteral("DELTA"));
        Session s(services);
        // Searches the state's list anew on each call and returns a copy. It is used twice: first
        // to refuse an unknown id, then to fetch the item with its changed stock. A copy saved
        // from the first call would still show the old stock.
        const auto held = [&]() -> std::optional<Item> {
            for (const Item& i : s.state->items())
                if (i.id == id) return i;
            return std::nullopt;
        };
        if (!held()) throw Failure(QStringLiteral("no item with id ") + id);
        s.state->stepItemStock(id, delta);
        // Relies on stepItemStock leaving the item in the list; the optional is read without
        // another test.
        return toJson(*held());
    }
    if (sub == QLatin1String("delete")) {
        const Args a = parseArgs(raw.mid(1), {}, QStringLiteral("item"));
        expectPositional(a, 1, QStringLiteral("item"));
        Session s(services);
        const QString id = a.positional.first();
        // The copy is taken before deleteItem because the reply shows the item as it was, and
        // afterwards the list can no longer supply it.
        std::optional<Item> found;
        for (const Item& i : s.state->items())
            if (i.id == id) found = i;
        if (!found) throw Failure(QStringLiteral("no item with id ") + id);
        s.state->deleteItem(id);
        OrderedJson o = OrderedJson::object();
        o.set("deleted", toJson(*found));
        return o;
    }
    if (sub != QLatin1String("add"))
        throw UsageError(QStringLiteral("expected: item add|delete|list|step"), commandHelp("item"));
    const Args a = parseArgs(raw.mid(1), {"--name", "--hsn", "--rate", "--purchase-rate", "--gst", "--stock",
                                          "--threshold", "--unit"},
                             QStringLiteral("item"));
    expectPositional(a, 0, QStringLiteral("item"));
    Item i;
    i.name = required(a, "--name", "item");
    i.hsn = a.optional("--hsn");
    // An item added with just a name gets rate 0, purchase rate 0, GST 18, stock 0, reorder
    // threshold 5 and the unit "pc".
    i.rate = numberOption(a, "--rate", 0);
    i.purchaseRate = numberOption(a, "--purchase-rate", 0);
    i.gstRate = numberOption(a, "--gst", 18);
    i.stock = numberOption(a, "--stock", 0);
    i.reorderThreshold = numberOption(a, "--threshold", 5);
    i.unit = a.optional("--unit").value_or(QStringLiteral("pc"));
    Session s(services);
    i.id = ids::micro(QString::fromLatin1(ids::kItem));
    i.businessId = s.state->businessId();
    s.state->saveItem(i);
    return toJson(i);
}

// Records a payment from a customer or to a supplier and prints the ledger entry together with the
// party. The kind and the amount are checked before the session opens.
OrderedJson cmdPay(AppServices& services, const QStringList& raw) {
    const Args a = parseArgs(raw, {}, QStringLiteral("pay"));
    expectPositional(a, 3, QStringLiteral("pay"));
    const QString who = a.positional.at(0);
    if (who != QLatin1String("customer") && who != QLatin1String("supplier"))
        throw UsageError(QStringLiteral("expected: pay customer|supplier ID AMOUNT"), commandHelp("pay"));
    const double amount = parseNumber(a.positional.at(2), QStringLiteral("AMOUNT"));
    Session s(services);
    OrderedJson o = OrderedJson::object();
    if (who == QLatin1String("customer")) {
        // The returned record is dropped: the call is there to look the id up before any payment
        // is recorded.
        s.customer(a.positional.at(1));
        o.set("entry", toJson(s.state->recordCustomerPayment(a.positional.at(1), amount)));
        // Looked up again after the payment, so the customer is printed as it stands now.
        o.set("customer", toJson(s.customer(a.positional.at(1))));
    } else {
        // This copy dates from before the payment. It is handed to recordSupplierPayment, and only
        // its id is used for the second lookup, which gives the supplier to print.
        const Supplier sup = s.supplier(a.positional.at(1));
        o.set("entry", toJson(s.state->recordSupplierPayment(sup, amount)));
        o.set("supplier", toJson(s.supplier(sup.id)));
    }
    return o;
}

// Adds the lines to the invoice's own fields under "lines", in the order given. An invoice without
// lines gets an empty array, so the key is there either way.
OrderedJson invoiceJson(const Invoice& inv, const InvoiceLines& lines) {
    OrderedJson o = toJson(inv);
    OrderedJson arr = OrderedJson::array();
    for (const InvoiceLine& l : lines) arr.append(lineToJson(l));
    o.set("lines", arr);
    return o;
}

// Saves an invoice, shows the next number, or passes pdf, receipt and whatsapp on to their own
// functions. Saving checks the options, the shop, the place of supply, each line, the invoice id
// and the customer before issueInvoice is called, so a refusal at any of these steps writes
// nothing.
CommandResult cmdInvoice(AppServices& services, const QStringList& raw) {
    const QString sub = raw.value(0);
    if (sub == QLatin1String("pdf")) return invoicePdf(services, raw.mid(1));
    if (sub == QLatin1String("receipt")) return invoiceReceipt(services, raw.mid(1));
    if (sub == QLatin1String("whatsapp")) return invoiceWhatsapp(services, raw.mid(1));
    if (sub == QLatin1String("next-no")) {
        const Args a = parseArgs(raw.mid(1), {}, QStringLiteral("invoice"));
        expectPositional(a, 0, QStringLiteral("invoice"));
        ShopReader shop(services);
        OrderedJson o = OrderedJson::object();
        // A preview only: "save" has no option for a number, as issueInvoice settles it.
        o.set("invoice_no", shop.db().nextInvoiceNo(shop.businessId()));
        return o;
    }
    if (sub != QLatin1String("save")) throw UsageError(QStringLiteral("expected: invoice save|next-no|pdf|receipt|whatsapp"), commandHelp("invoice"));
    const Args a = parseArgs(raw.mid(1), {"--id", "--customer-name", "--customer-id", "--gstin", "--phone",
                                          "--place-of-supply", "--status", "--line"},
                             QStringLiteral("invoice"));
    expectPositional(a, 0, QStringLiteral("invoice"));
    if (!a.has("--customer-name")) throw UsageError(QStringLiteral("--customer-name is required"), commandHelp("invoice"));
    if (!a.has("--line") || a.options.value(QStringLiteral("--line")).isEmpty())
        throw UsageError(QStringLiteral("at least one --line is required"), commandHelp("invoice"));
    // Without --status the bill counts as PAID. The text is trimmed and put in capitals, so
    // "credit" is accepted as CREDIT.
    const QString status = a.value("--status", QStringLiteral("PAID")).trimmed().toUpper();
    if (status != QLatin1String("PAID") && status != QLatin1String("CREDIT"))
        throw Failure(QStringLiteral("--status: expected PAID or CREDIT, not \"") + a.value("--status") + QLatin1Char('"'));

    // Has to be open before the place of supply is read, because the default is the shop's own
    // state code.
    Session s(services);
    const Business& biz = s.business();
    const QString place = a.value("--place-of-supply", biz.stateCode).trimmed();
    // This also tests the default, so a shop whose stored state code is not a known one cannot
    // issue a bill without naming a place.
    if (!invoicemath::isKnownStateCode(place))
        throw Failure(QStringLiteral("--place-of-supply: unknown GST state code \"") + place + QLatin1Char('"'));
    Bill bill;
    bill.placeOfSupply = place;
    // --line may be repeated; each one becomes a bill line, in the order typed.
    for (const QString& text : a.options.value(QStringLiteral("--line"))) bill.lines << parseLine(text);
    // With --id an existing invoice is saved again; without it invoiceId stays unset. An invoice
    // of another shop gets the same answer as one that does not exist.
    if (const auto id = a.optional("--id")) {
        const auto existing = services.db().getInvoice(*id);
        if (!existing || existing->businessId != biz.id) throw Failure(QStringLiteral("no invoice with id ") + *id);
        bill.invoiceId = *id;
    }
    bill.customerId = a.optional("--customer-id");
    // Called for the lookup alone, as in cmdPay. The name, GSTIN and phone on the bill come from
    // the options, not from this customer's record.
    if (bill.customerId) s.customer(*bill.customerId);
    bill.customerName = a.value("--customer-name");
    bill.customerGstin = a.optional("--gstin");
    bill.customerPhone = a.optional("--phone");
    bill.status = status;
    // Number, invoice, lines, entry and balances: one operation.
    const Invoice saved = s.state->issueInvoice(bill).invoice;
    // The lines are read back from the database under the saved id, so the reply shows what was
    // stored and not the parsed input.
    return invoiceJson(saved, services.db().getInvoiceItems(saved.id));
}

// No draft gives a default-built value in place of an object. Category and party may be missing
// inside a draft and are handled in the same way.
OrderedJson draftJson(const std::optional<DraftEntry>& d) {
    if (!d) return OrderedJson();
    OrderedJson o = OrderedJson::object();
    o.set("type", entryTypeName(d->type));
    o.set("amount", d->amount);
    o.set("item", d->item);
    o.set("category", d->category ? OrderedJson(*d->category) : OrderedJson());
    o.set("quantity", d->quantity);
    o.set("rate", d->rate);
    o.set("unit", d->unit);
    o.set("party", d->party ? OrderedJson(*d->party) : OrderedJson());
    return o;
}

std::optional<DraftEntry> draftOf(Session& s, const QString& text) {
    std::optional<DraftEntry> result;
    // A separate flag is needed because "no draft" is a valid answer. If the empty result were
    // tested instead, an answer of nullopt given before the loop starts would lead into exec()
    // with no quit() left to end it.
    bool finished = false;
    QEventLoop loop;
    s.state->draftFromVoice(text, [&](std::optional<DraftEntry> d) {
        result = std::move(d);
        finished = true;
        loop.quit();
    });
    if (!finished) loop.exec();
    return result;
}

// "parse" only shows the draft made from the text; "commit" makes the same draft and records it.
// "transcribe" is named in the usage text but handled by fullCommand before this function is
// called.
OrderedJson cmdVoice(AppServices& services, const QStringList& raw) {
    const QString sub = raw.value(0);
    if (sub == QLatin1String("parse")) {
        const Args a = parseArgs(raw.mid(1), {}, QStringLiteral("voice"));
        expectPositional(a, 1, QStringLiteral("voice"));
        Session s(services);
        return draftJson(draftOf(s, a.positional.first()));
    }
    if (sub != QLatin1String("commit")) throw UsageError(QStringLiteral("expected: voice parse|commit|transcribe"), commandHelp("voice"));
    const Args a = parseArgs(raw.mid(1), {"--customer"}, QStringLiteral("voice"));
    expectPositional(a, 1, QStringLiteral("voice"));
    Session s(services);
    const auto customerId = a.optional("--customer");
    // Looked up before the text is turned into a draft, so a wrong customer id ends the command
    // early.
    if (customerId) s.customer(*customerId);
    const auto draft = draftOf(s, a.positional.first());
    if (!draft) throw Failure(QStringLiteral("nothing to record: the text is empty"));
    s.state->commitEntry(*draft, customerId);
    OrderedJson o = OrderedJson::object();
    o.set("draft", draftJson(draft));
    // Alerts and spoken text are read after commitEntry, so that messages raised by the commit are
    // part of the reply.
    o.set("alerts", s.feedback());
    o.set("spoken", s.spoken());
    return o;
}

// Prints one kind of record as a JSON list. The word is checked against kinds before anything is
// opened.
OrderedJson cmdList(AppServices& services, const QStringList& raw) {
    const Args a = parseArgs(raw, {}, QStringLiteral("list"));
    expectPositional(a, 1, QStringLiteral("list"));
    const QString what = a.positional.first();
    static const QStringList kinds = fromUtf8List({"customers", "suppliers", "items", "entries", "invoices"});
    if (!kinds.contains(what)) throw UsageError(QStringLiteral("cannot list \"") + what + QLatin1Char('"'), commandHelp("list"));
    if (what == QLatin1String("entries")) {
        ShopReader shop(services);
        // Before a shop has been set up, the entries are an empty list and not an error.
        if (!shop.business()) return listJson(QList<LedgerEntry>{});
        // Read directly from the database and limited to ShopData::kRecent, so this is not the
        // whole ledger.
        return listJson(shop.db().getRecentEntries(shop.businessId(), ShopData::kRecent));
    }
    Session s(services);
    if (what == QLatin1String("customers")) return listJson(s.state->customers());
    if (what == QLatin1String("suppliers")) return listJson(s.state->suppliers());
    if (what == QLatin1String("items")) return listJson(s.state->items());
    // Reached only for "invoices", since kinds has let no other word through. A kind added to that
    // list needs its own branch above, or it would print invoices.
    return listJson(s.state->invoices());
}

}  // namespace

// Compares the name with each command in turn and hands over the remaining arguments. Order
// matters where two tests share a name: "voice transcribe" has to come before plain "voice", whose
// handler refuses that subcommand.
CommandResult fullCommand(AppServices& services, const QString& command, const QStringList& rest, QTextStream&) {
    if (command == QLatin1String("business")) return cmdBusiness(services, rest);
    if (command == QLatin1String("customer")) return cmdCustomer(services, rest);
    if (command == QLatin1String("supplier")) return cmdSupplier(services, rest);
    if (command == QLatin1String("item")) return cmdItem(services, rest);
    if (command == QLatin1String("pay")) return cmdPay(services, rest);
    if (command == QLatin1String("invoice")) return cmdInvoice(services, rest);
    if (command == QLatin1String("voice") && rest.value(0) == QLatin1String("transcribe"))
        return voiceTranscribeCommand(services, rest.mid(1));
    if (command == QLatin1String("voice")) return cmdVoice(services, rest);
    if (command == QLatin1String("list")) return cmdList(services, rest);
    if (command == QLatin1String("upi")) return upiCommand(services, rest);
    if (command == QLatin1String("hsn")) return hsnCommand(services, rest);
    if (command == QLatin1String("receipt")) return receiptCommand(services, rest);
    if (command == QLatin1String("ask")) return askCommand(services, rest);
    if (command == QLatin1String("summary")) return summaryCommand(services, rest);
    // Statements and exports are for the owner and the CA, not staff.
    const auto signedInMay = [&services](Permission p) {
        requirePermission(sessionRole(services.db(), SessionSettings().activeUserId()), p);
    };
    if (command == QLatin1String("report")) {
        // Has to stay ahead of reportCommand: the permission must be settled before any statement
        // is produced. The export branch keeps the same order with its own permission.
        signedInMay(Permission::viewReports);
        return reportCommand(services, rest);
    }
    if (command == QLatin1String("export")) {
        signedInMay(Permission::exportData);
        return exportCommand(services, rest);
    }
    if (command == QLatin1String("credit")) return creditCommand(services, rest);
    if (command == QLatin1String("stock")) return stockCommand(services, rest);
    if (command == QLatin1String("team")) return teamCommand(services, rest);
    if (command == QLatin1String("inventory")) return inventoryCommand(services, rest);
    // The one handler called without services: it builds its own UpdateService and does not touch
    // the shop's books.
    if (command == QLatin1String("update")) return updateCommand(rest);
    if (command == QLatin1String("config")) return cmdConfig(services, rest);
    if (command == QLatin1String("cloud")) return cloudCommand(services, rest);
    if (command == QLatin1String("restaurant")) return restaurantCommand(services, rest);
    if (command == QLatin1String("pharmacy")) return pharmacyCommand(services, rest);
    if (command == QLatin1String("clinic")) return clinicCommand(services, rest);
    if (command == QLatin1String("workshop")) return workshopCommand(services, rest);
    throw Failure(QStringLiteral("unknown command ") + command);
}

}  // namespace tijorix::cli
