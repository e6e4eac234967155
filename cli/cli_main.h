#pragma once

#include "cli_app.h"

#include <QCoreApplication>
#include <memory>

namespace tijorix::cli {

// The whole of a tijorix-cli program's main(): the process set-up, the
// application object, the global options, the one set of services, one
// command.
struct Program {
    // The commands beyond the plain ones; none: tijorix-cli, which hands
    // such a command line to tijorix-cli-full in the same folder.
    FullCommand full = nullptr;
    // The application object for a command line; none: a core application.
    std::unique_ptr<QCoreApplication> (*makeApp)(int& argc, char** argv, const QStringList& args) = nullptr;
    // Registers the program's own machine facilities once the data folder is
    // known (before any command runs); none: the standard ones.
    void (*registerFacilities)() = nullptr;
    // The cloud backup client over the services' settings; none: offline.
    std::shared_ptr<CloudSync> (*makeCloud)(ApiConfig&) = nullptr;
};

int cliMain(int argc, char** argv, const Program& program);

// The file name of the program with every command, beside tijorix-cli.
QString fullProgramName();

}  // namespace tijorix::cli
