#pragma once

// The stock count from the command line: a spoken or typed count read into
// lines matched to the shop's items, and applied.

#include "cli_support.h"

namespace tijorix::cli {

CommandResult stockCommand(AppServices& services, const QStringList& raw);  // stock parse|apply TEXT

}  // namespace tijorix::cli
