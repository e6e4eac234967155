/*
 * Both commands here end in a Failure before looking at the words they are given.
 */
#include "billing_commands.h"

namespace tijorix::cli {

CommandResult invoiceWhatsapp(const QStringList&) { throw Failure(QStringLiteral("not available yet")); }

CommandResult customerRemind(const QStringList&) { throw Failure(QStringLiteral("not available yet")); }

}  // namespace tijorix::cli
