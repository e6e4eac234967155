#pragma once

// What every command of tijorix-cli shares: its two kinds of failure and the
// option parser.

#include "billing/billing_service.h"
#include "records/business.h"
#include "records/party.h"
#include "services/app_services.h"
#include "foundation/ordered_json.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <optional>
#include <stdexcept>

namespace tijorix::cli {

// Bad command line: the message and the command's help, exit code 2.
struct UsageError : std::runtime_error {
    UsageError(const QString& msg, QString help) : std::runtime_error(msg.toStdString()), help(std::move(help)) {}
    QString help;
};

// The command could not be done: one line, exit code 1.
struct Failure : std::runtime_error {
    explicit Failure(const QString& msg) : std::runtime_error(msg.toStdString()) {}
};

// What a command prints: a JSON document, or raw bytes (a receipt, a byte
// stream for the printer) written to standard output as they are.
struct CommandResult {
    CommandResult() = default;
    CommandResult(OrderedJson j) : json(std::move(j)) {}  // NOLINT: a JSON result is the common case
    static CommandResult bytes(QByteArray b) {
        CommandResult r;
        r.raw = std::move(b);
        return r;
    }
    OrderedJson json;
    std::optional<QByteArray> raw;
    int exitCode = 0;  // printed and still a failure: check on a damaged file
};

QString commandHelp(const QString& command);

struct Args {
    QStringList positional;
    QHash<QString, QStringList> options;  // "--name" -> values
    bool help = false;

    bool has(const QString& o) const { return options.contains(o); }
    QString value(const QString& o, const QString& fallback = {}) const;
    std::optional<QString> optional(const QString& o) const;
    // Option names written as literals ("--name").
    bool has(const char* o) const { return has(QString::fromLatin1(o)); }
    QString value(const char* o, const QString& fallback = {}) const { return value(QString::fromLatin1(o), fallback); }
    std::optional<QString> optional(const char* o) const { return optional(QString::fromLatin1(o)); }
};

Args parseArgs(const QStringList& raw, const QStringList& allowed, const QString& command);
double parseNumber(const QString& text, const QString& what);
// One invoice line written "NAME|QTY|RATE|GST%" (QTY empty: 1, GST% empty: 18);
// Failure for anything else.
BillLine parseLine(const QString& lineText);
double numberOption(const Args& a, const QString& name, double fallback);
QString required(const Args& a, const QString& name, const QString& command);
// The same with option and command names written as literals.
inline QString commandHelp(const char* command) { return commandHelp(QString::fromLatin1(command)); }
inline Args parseArgs(const QStringList& raw, std::initializer_list<const char*> allowed, const QString& command) {
    QStringList names;
    for (const char* o : allowed) names << QString::fromLatin1(o);
    return parseArgs(raw, names, command);
}
inline double numberOption(const Args& a, const char* name, double fallback) {
    return numberOption(a, QString::fromLatin1(name), fallback);
}
inline QString required(const Args& a, const char* name, const char* command) {
    return required(a, QString::fromLatin1(name), QString::fromLatin1(command));
}
void expectPositional(const Args& a, int n, const QString& command);

}  // namespace tijorix::cli
