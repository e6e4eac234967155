#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace tijorix {

// One entry of the command palette: a screen to open or an action to run.
// `icon` is a glyph (emoji or symbol) drawn by the UI; `id` names the command
// for the shell (see CommandIds) and for tests.
struct AppCommand {
    QString id;
    QString title;
    QString subtitle;
    QString icon;
    QStringList keywords;
    std::function<void()> action;

    // True for an empty query; otherwise when the lower-cased query is a plain
    // substring of the lower-cased title, subtitle or any keyword. No fuzzy
    // matching and no scoring. The query is taken as given (the palette trims
    // it before asking).
    bool matches(const QString& query) const;
};

// The commands matching `query`, in list order (no ranking).
QList<AppCommand> matchingCommands(const QList<AppCommand>& commands, const QString& query);

}  // namespace tijorix
