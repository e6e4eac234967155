#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace tijorix {

class ApiConfig;
class CloudSync;
class DbService;
class LegalService;
class PaymentNoticeChannel;
class PrinterChannel;
class SectorService;
class SecurityService;
class SoundboxService;
class ThermalPrinterService;
class UpiListenerService;
class WhatsAppService;

// Creates and owns every core service of one run, in dependency order, and
// destroys them in reverse order. The program, the command line and each test
// fixture make exactly one; everything else is handed the services it needs
// (a reference to this object or to one service).
//
// The machine facilities (paths, clock, preferences, speech, ...) stay in the
// Platform registry: the services read them when they run.
class AppServices {
public:
    struct Options {
        // The database file; empty: "tijorix_offline.db" in the documents
        // folder, resolved on first use.
        QString dbPath;
        // The cloud backup client; none: made by makeCloud over this
        // object's settings, or else an offline client (never configured).
        std::shared_ptr<CloudSync> cloud;
        std::function<std::shared_ptr<CloudSync>(ApiConfig&)> makeCloud;
        // The native channels; none: a channel that reports "not available".
        std::shared_ptr<PaymentNoticeChannel> upiChannel;
        std::shared_ptr<PrinterChannel> printerChannel;
        // Makes this object the one current() returns while it lives (the
        // one made before it comes back when it goes).
        bool makeCurrent = true;
    };

    AppServices();
    explicit AppServices(Options options);
    ~AppServices();
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

    ApiConfig& apiConfig() { return *apiConfig_; }
    DbService& db() { return *db_; }
    CloudSync& cloud() { return *cloud_; }
    SectorService& sectors() { return *sectors_; }
    SecurityService& security() { return *security_; }
    LegalService& legal() { return *legal_; }
    UpiListenerService& upi() { return *upi_; }
    SoundboxService& soundbox() { return *soundbox_; }
    ThermalPrinterService& printer() { return *printer_; }
    WhatsAppService& whatsApp() { return *whatsApp_; }

    // Transitional: the services of the running program, for code that is not
    // yet handed its services. Throws std::logic_error when none exist.
    static AppServices& current();
    static bool hasCurrent();

private:
    // Declared in creation order; members are destroyed in reverse.
    std::unique_ptr<ApiConfig> apiConfig_;
    std::unique_ptr<DbService> db_;
    std::shared_ptr<CloudSync> cloud_;
    std::unique_ptr<SectorService> sectors_;
    std::unique_ptr<SecurityService> security_;
    std::unique_ptr<LegalService> legal_;
    std::unique_ptr<UpiListenerService> upi_;
    std::unique_ptr<SoundboxService> soundbox_;
    std::unique_ptr<ThermalPrinterService> printer_;
    std::unique_ptr<WhatsAppService> whatsApp_;
    bool isCurrent_ = false;
    AppServices* previous_ = nullptr;
};

}  // namespace tijorix
