/*
 * Lists the team's logins or adds one with the staff or ca role. Adding checks the command line
 * first, then reads the password from standard input, and opens the session last to store the
 * login. Replies show the email and role but not the password.
 */
#include "team_commands.h"

#include "session.h"

#include "auth/role.h"
#include "records/local_user.h"
#include "state/app_state.h"

#include <QTextStream>

#include <algorithm>

#include <cstdio>

namespace tijorix::cli {

namespace {

OrderedJson loginJson(const LocalUser& u) {
    OrderedJson o = OrderedJson::object();
    o.set("email", u.email);
    o.set("role", roleName(u.role));
    return o;
}

// One line of standard input, without its line end; a password is never
// taken from the command line, where other users of the machine can see it.
QString passwordFromStdin() {
    // The rest of the input is ignored, and with no input the password is an empty string, which
    // is passed on as it is.
    QTextStream in(stdin);
    QString line = in.readLine();
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    return line;
}

}  // namespace

CommandResult teamCommand(AppServices& services, const QStringList& raw) {
    const QString cmd = QStringLiteral("team");
    const QString sub = raw.value(0);
    if (sub == QLatin1String("list")) {
        const Args a = parseArgs(raw.mid(1), {}, cmd);
        expectPositional(a, 0, cmd);
        Session s(services);
        OrderedJson list = OrderedJson::array();
        for (const LocalUser& u : s.state->teamLogins()) list.append(loginJson(u));
        return list;
    }
    if (sub != QLatin1String("add")) throw UsageError(QStringLiteral("expected: team add|list"), commandHelp(cmd));
    QStringList rest = raw.mid(1);
    rest.removeAll(QStringLiteral("--password-stdin"));  // a flag without a value; stdin is read either way
    // Both spellings, "--password X" and "--password=X", are refused before parseArgs sees them,
    // so the user gets this explanation and not a general option error.
    if (rest.contains(QStringLiteral("--password")) ||
        std::any_of(rest.begin(), rest.end(), [](const QString& w) { return w.startsWith(QStringLiteral("--password=")); }))
        throw UsageError(QStringLiteral("the password is read from standard input (one line), never from the command line"),
                         commandHelp(cmd));
    const Args a = parseArgs(rest, {"--email", "--role"}, cmd);
    expectPositional(a, 0, cmd);
    const QString email = required(a, "--email", "team");
    const QString roleText = required(a, "--role", "team");
    const std::optional<Role> role = roleFromName(roleText);
    // roleFromName may well recognise owner, so it is excluded by name here; without this test the
    // command could add a second owner.
    if (!role || *role == Role::owner)
        throw UsageError(QStringLiteral("--role: staff or ca, not \"") + roleText + QLatin1Char('"'), commandHelp(cmd));
    // Read after the option checks, so a mistyped command fails at once instead of waiting for
    // input.
    const QString password = passwordFromStdin();
    Session s(services);
    const LocalUser added = s.state->addTeamLogin(email, password, *role);
    OrderedJson o = loginJson(added);
    o.set("business_id", added.businessId.value_or(QString()));
    return o;
}

}  // namespace tijorix::cli
