/*
 * Answers its command with a Failure, whatever words it is given.
 */
#include "billing_commands.h"

namespace tijorix::cli {

CommandResult upiCommand(const QStringList&) { throw Failure(QStringLiteral("not available yet")); }

}  // namespace tijorix::cli
