#pragma once

// The billing counter's commands: invoice documents, receipts, WhatsApp
// links, UPI payment requests and HSN lookups. Each takes the words after
// its sub-command (for "invoice pdf ID --out F": ID --out F).

#include "cli_support.h"

namespace tijorix::cli {

CommandResult invoicePdf(const QStringList& raw);       // invoice pdf ID [--out FILE]
CommandResult invoiceReceipt(const QStringList& raw);   // invoice receipt ID --paper --format [--out]
CommandResult invoiceWhatsapp(const QStringList& raw);  // invoice whatsapp ID
CommandResult customerRemind(const QStringList& raw);   // customer remind ID
CommandResult upiCommand(const QStringList& raw);       // upi payload|qr ...
CommandResult hsnCommand(const QStringList& raw);       // hsn find NAME

}  // namespace tijorix::cli
