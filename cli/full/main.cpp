// tijorix-cli-full: every command of tijorix-cli, over the whole core (the
// application state, the AI service, invoice documents and QR images).
// tijorix-cli starts it for the commands it does not run itself.

#include "cli_main.h"
#include "full_commands.h"

#include "cloud/firebase_sync_service.h"
#include "platform/keychain_secret_store.h"
#include "platform/platform.h"

#include <QGuiApplication>

namespace {

// Invoice documents and QR images are drawn with Qt's painting, which needs a
// GUI application (offscreen: the command line never opens a window). Every
// other command starts the lighter core application, without a platform
// plugin or fonts.
std::unique_ptr<QCoreApplication> makeApp(int& argc, char** argv, const QStringList& args) {
    if (tijorix::cli::drawsPictures(args)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QGuiApplication>(argc, argv);
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}

// The service keys in the system's credential store when one is reachable.
void registerFacilities() { tijorix::Platform::setSecrets(tijorix::makeLazySystemSecretStore()); }

}  // namespace

int main(int argc, char** argv) {
    return tijorix::cli::cliMain(argc, argv, {.full = &tijorix::cli::fullCommand, .makeApp = &makeApp, .registerFacilities = &registerFacilities, .makeCloud = &tijorix::makeFirebaseSync});
}
