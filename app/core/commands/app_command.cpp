/*
 * Finds commands by case-insensitive substring search, trying title and subtitle before keywords;
 * the list filter copies each match whole, action included, so a result can be run without the
 * source list.
 */
#include "commands/app_command.h"

namespace tijorix {

bool AppCommand::matches(const QString& query) const {
    if (query.isEmpty()) return true;
    const QString q = query.toLower();
    if (title.toLower().contains(q) || subtitle.toLower().contains(q)) return true;
    for (const QString& keyword : keywords)
        if (keyword.toLower().contains(q)) return true;
    return false;
}

QList<AppCommand> matchingCommands(const QList<AppCommand>& commands, const QString& query) {
    QList<AppCommand> out;
    for (const AppCommand& command : commands)
        if (command.matches(query)) out.append(command);
    return out;
}

}  // namespace tijorix
