#pragma once

// The sector counters from the command line: restaurant orders and kitchen
// tickets, pharmacy batches and sales, clinic patients and fees, workshop
// job cards. Each settlement writes its one sale to the books.

#include "cli_support.h"

namespace tijorix::cli {

CommandResult restaurantCommand(AppServices& services, const QStringList& raw);
CommandResult pharmacyCommand(AppServices& services, const QStringList& raw);
CommandResult clinicCommand(AppServices& services, const QStringList& raw);
CommandResult workshopCommand(AppServices& services, const QStringList& raw);

}  // namespace tijorix::cli
