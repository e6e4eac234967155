#pragma once

// The billing counter's commands: invoice documents, receipts, WhatsApp
// links, UPI payment requests and HSN lookups. Each takes the words after
// its sub-command (for "invoice pdf ID --out F": ID --out F).

#include "session.h"

namespace tijorix::cli {

CommandResult invoicePdf(AppServices& services, const QStringList& raw);       // invoice pdf ID [--out FILE]
CommandResult invoiceReceipt(AppServices& services, const QStringList& raw);   // invoice receipt ID --paper --format [--out]
CommandResult invoiceWhatsapp(AppServices& services, const QStringList& raw);  // invoice whatsapp ID
CommandResult customerRemind(AppServices& services, const QStringList& raw);   // customer remind ID
CommandResult upiCommand(AppServices& services, const QStringList& raw);       // upi payload|qr ...
CommandResult hsnCommand(AppServices& services, const QStringList& raw);       // hsn find NAME
CommandResult receiptCommand(AppServices& services, const QStringList& raw);   // receipt parse FILE | scan IMAGE

}  // namespace tijorix::cli
