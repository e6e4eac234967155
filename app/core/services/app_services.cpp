/*
 * Builds the core services in member order and publishes the newest set through a file-level
 * pointer. Later services borrow earlier ones: the cloud factory receives the settings object and
 * the payment listener receives the database. Objects that make themselves current remember the
 * one before them, which forms a stack that unwinds as they are destroyed.
 */
#include "services/app_services.h"

#include "auth/security_service.h"
#include "cloud/cloud_sync.h"
#include "db/db_service.h"
#include "devices/soundbox_service.h"
#include "devices/thermal_printer_service.h"
#include "legal/legal_service.h"
#include "parties/whatsapp_service.h"
#include "payments/upi_listener_service.h"
#include "sectors/sector_service.h"
#include "settings/api_config.h"

#include <stdexcept>

namespace tijorix {

namespace {
AppServices* currentServices = nullptr;
}  // namespace

AppServices::AppServices() : AppServices(Options{}) {}

// The cloud client is picked in order: a ready one from the options, else the factory's, else an
// offline one. When both cloud and makeCloud are given, the factory is not called.
AppServices::AppServices(Options options)
    : apiConfig_(std::make_unique<ApiConfig>()),
      db_(std::make_unique<DbService>(options.dbPath)),
      cloud_(options.cloud       ? std::move(options.cloud)
             : options.makeCloud ? options.makeCloud(*apiConfig_)
                                 : std::make_shared<OfflineCloudSync>()),
      sectors_(std::make_unique<SectorService>()),
      security_(std::make_unique<SecurityService>()),
      legal_(std::make_unique<LegalService>()),
      upi_(std::make_unique<UpiListenerService>(*db_, std::move(options.upiChannel))),
      soundbox_(std::make_unique<SoundboxService>()),
      printer_(std::make_unique<ThermalPrinterService>(std::move(options.printerChannel))),
      whatsApp_(std::make_unique<WhatsAppService>()) {
    if (options.makeCurrent) {
        previous_ = currentServices;
        currentServices = this;
        isCurrent_ = true;
    }
}

AppServices::~AppServices() {
    // previous_ owns nothing, so current objects have to go in reverse order of creation. This
    // body runs before the members are destroyed, so current() no longer returns this object while
    // its services shut down.
    if (isCurrent_ && currentServices == this) currentServices = previous_;
}

AppServices& AppServices::current() {
    if (!currentServices) throw std::logic_error("AppServices: no services exist in this run");
    return *currentServices;
}

bool AppServices::hasCurrent() { return currentServices != nullptr; }

}  // namespace tijorix
