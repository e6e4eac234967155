#pragma once

// The stock and supplier commands that only print: the valuation of the
// shop's stock and the supplier list. Each takes the words after its
// command ("inventory valuation" gets "valuation").

#include "cli_support.h"

namespace tijorix::cli {

CommandResult inventoryCommand(AppServices& services, const QStringList& raw);  // inventory valuation
CommandResult supplierList(AppServices& services, const QStringList& raw);      // supplier list

}  // namespace tijorix::cli
