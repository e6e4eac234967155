#pragma once

// The assistant's commands: a question about the shop, and the day's closing
// summary. Each takes the words after its command name.

#include "session.h"

namespace tijorix::cli {

CommandResult askCommand(AppServices& services, const QStringList& raw);      // ask TEXT
CommandResult summaryCommand(AppServices& services, const QStringList& raw);  // summary daily
// voice transcribe FILE.wav (the words after "transcribe")
CommandResult voiceTranscribeCommand(AppServices& services, const QStringList& raw);

}  // namespace tijorix::cli
