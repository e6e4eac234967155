#pragma once

#include "commands/app_command.h"

#include <QList>
#include <QString>
#include <functional>

namespace tijorix {

// The shell's command list, shown by the command palette. The list is the
// same for every business sector. Build it afresh each time the palette
// opens so that the actions act on the shell's current state.
class CommandCatalog {
public:
    // Runs the shell operation named by a CommandIds value.
    using Runner = std::function<void(const QString& commandId)>;

    // The 28 palette commands in their fixed order; each command's action
    // calls `run` with the command's id.
    static QList<AppCommand> paletteCommands(const Runner& run);
};

}  // namespace tijorix
