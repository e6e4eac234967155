/*
 * Passes text to and from Qt's application clipboard; without one, setting does nothing and
 * reading gives an empty string.
 */
#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tijorix {

void SystemClipboard::setText(const QString& text) {
    if (auto* cb = QGuiApplication::clipboard()) cb->setText(text);
}

QString SystemClipboard::text() const {
    auto* cb = QGuiApplication::clipboard();
    return cb ? cb->text() : QString();
}

}  // namespace tijorix
