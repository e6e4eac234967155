/*
 * Turns a command's raw words into an Args and reads checked values back out of it. parseArgs
 * sorts the words in one pass into positionals and option values; the helpers then fetch, require
 * or convert them. A badly formed command line throws UsageError with the command's help, while
 * text that is not a number throws Failure.
 */
#include "cli_support.h"

#include "row_json.h"

#include "db/db_service.h"
#include "platform/platform.h"

#include <cmath>

namespace tijorix::cli {

QString Args::value(const QString& o, const QString& fallback) const {
    const auto it = options.find(o);
    // A repeated option keeps its values in order and the last one wins: --x 1 --x 2 gives 2.
    return it == options.end() || it->isEmpty() ? fallback : it->last();
}

std::optional<QString> Args::optional(const QString& o) const {
    const auto it = options.find(o);
    if (it == options.end() || it->isEmpty()) return std::nullopt;
    const QString v = it->last().trimmed();
    // Blank text counts as absent here, whereas value() returns it as given.
    if (v.isEmpty()) return std::nullopt;
    return v;
}

Args parseArgs(const QStringList& raw, const QStringList& allowed, const QString& command) {
    Args a;
    for (int i = 0; i < raw.size(); ++i) {
        const QString& t = raw.at(i);
        if (t == QLatin1String("--help") || t == QLatin1String("-h")) {
            a.help = true;
            continue;
        }
        if (t == QLatin1String("--")) {
            // Words after a bare -- stay positional, even those that start with dashes.
            a.positional << raw.mid(i + 1);
            break;
        }
        if (t.startsWith(QLatin1String("--"))) {
            QString name = t;
            QString val;
            const int eq = t.indexOf(QLatin1Char('='));
            if (eq > 0) {
                name = t.left(eq);
                val = t.mid(eq + 1);
            }
            if (!allowed.contains(name)) throw UsageError(QStringLiteral("unknown option ") + name, commandHelp(command));
            // Without '=' the next word is taken as the value, even if it starts with --; "--x="
            // gives an empty value instead.
            if (eq < 0) {
                if (i + 1 >= raw.size()) throw UsageError(name + QStringLiteral(" needs a value"), commandHelp(command));
                val = raw.at(++i);
            }
            a.options[name] << val;
            continue;
        }
        a.positional << t;
    }
    return a;
}

double parseNumber(const QString& text, const QString& what) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) throw Failure(what + QStringLiteral(": not a number: \"") + text + QLatin1Char('"'));
    return v;
}

double numberOption(const Args& a, const QString& name, double fallback) {
    if (!a.has(name)) return fallback;
    return parseNumber(a.value(name), name);
}

QString required(const Args& a, const QString& name, const QString& command) {
    const QString v = a.value(name).trimmed();
    if (v.isEmpty()) throw UsageError(name + QStringLiteral(" is required"), commandHelp(command));
    return v;
}

void expectPositional(const Args& a, int n, const QString& command) {
    if (a.positional.size() != n)
        throw UsageError(QStringLiteral("wrong number of arguments"), commandHelp(command));
}

}  // namespace tijorix::cli
