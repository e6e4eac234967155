#pragma once

// The cloud backup from the command line.
#include "cli_support.h"

namespace tijorix::cli {

// cloud backup | cloud status | cloud pull-count
CommandResult cloudCommand(AppServices& services, const QStringList& raw);

}  // namespace tijorix::cli
