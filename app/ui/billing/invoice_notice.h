#pragma once

#include "theme/app_theme.h"

#include <QString>
#include <functional>

namespace tijorix::ui {

// One short message of the invoicing screen: the text in a tone, shown for
// a while, optionally with one action ("WhatsApp", "Retry PDF").
struct InvoiceNotice {
    QString text;
    PillTone tone = PillTone::Success;
    QString actionText;
    std::function<void()> action;
    int ms = 4000;
};

using InvoiceNoticeSink = std::function<void(const InvoiceNotice&)>;

}  // namespace tijorix::ui
