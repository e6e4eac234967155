#pragma once

// The loaded application state the commands of tijorix-cli-full work on.

#include "cli_support.h"

#include "records/notices.h"
#include "platform/text_to_speech.h"
#include "state/app_state.h"

#include <memory>

namespace tijorix::cli {

// Speech goes nowhere on the command line, but what would have been said is
// reported with the result.
class CapturingSpeech final : public TextToSpeech {
public:
    void speak(const QString& text, const QString&, double, double, double) override { said << text; }
    bool isAvailable() const override { return false; }
    QStringList said;
};

// The shop as the screens see it: one application state loaded from the
// data folder, its alerts and spoken confirmations collected.
struct Session {
    AppServices& services;
    std::shared_ptr<CapturingSpeech> speech = std::make_shared<CapturingSpeech>();
    std::unique_ptr<AppState> state;
    QList<AppAlert> alerts;

    explicit Session(AppServices& services);
    const Business& business();
    Customer customer(const QString& id);
    Supplier supplier(const QString& id);
    OrderedJson feedback() const;
    OrderedJson spoken() const;
};

}  // namespace tijorix::cli
