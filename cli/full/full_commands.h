#pragma once

#include "cli_app.h"

namespace tijorix::cli {

// The commands of tijorix-cli-full beyond the plain ones: the shop's records
// through the loaded application state, invoices, documents, receipts,
// WhatsApp links, UPI requests and QR images, spoken entries, HSN look-ups.
CommandResult fullCommand(AppServices& services, const QString& command, const QStringList& rest, QTextStream& err);

}  // namespace tijorix::cli
