#pragma once

// The shop's indicative credit score and its ONDC catalogue from the command
// line. Both only read the books.

#include "cli_support.h"

namespace tijorix::cli {

// credit score
CommandResult creditCommand(AppServices& services, const QStringList& raw);
// export ondc [--out FILE] (called by the export command)
CommandResult exportOndc(AppServices& services, const QString& outFile);

}  // namespace tijorix::cli
