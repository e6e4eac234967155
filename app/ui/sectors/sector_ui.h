#pragma once

#include "records/notices.h"

#include <optional>

#include "theme/app_theme.h"

#include <QColor>
#include <QFrame>
#include <QString>
#include <exception>
#include <functional>

class QLabel;
class QPushButton;
class QTimer;
class QVBoxLayout;
class QWidget;

namespace tijorix {
class AppState;
}

namespace tijorix::ui {

struct AppContext;
class InlineAlert;

// Pieces the four sector counters share.
namespace sectorui {

// A rounded card in the theme's surface with a 1-pixel border; `outline`
// (when valid) draws the border in that colour, 2 pixels wide.
class Card : public QFrame {
public:
    explicit Card(QWidget* parent = nullptr);
    void setOutline(const QColor& c);
    void setFill(const QColor& c);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor outline_;
    QColor fill_;
};

// A label in the UI font; `muted` uses the secondary text colour.
QLabel* text(const QString& s, qreal pt = 10.5, bool bold = false, bool muted = false);
// A small rounded chip: text on the tone's colours.
QLabel* chip(const QString& s, PillTone tone);
// A button with a theme variant ("primary", "tonal", "outline" or empty); a
// '&' in the label shows as it is.
QPushButton* button(const QString& s, const QString& variant = {});
// A small square button showing one glyph (−, +, ✕), named for screen readers.
QPushButton* iconButton(const QString& glyph, const QString& accessibleName);
// Deletes every item (and widget) of a layout.
void clear(QLayout* layout);

// "₹1,23,456" and "₹1,234.50".
QString rupees(double amount);
QString rupees2(double amount);

// The owner's text for a failed sector operation: a refusal as it is,
// anything else through ownerMessage.
QString failureText(const QString& whatFailed, const std::exception& e);

// A message strip shown for a few seconds, then hidden.
class Notice : public QWidget {
public:
    explicit Notice(QWidget* parent = nullptr);
    void show(const QString& text, PillTone tone, int ms = 4000);
    QString text() const;
    PillTone tone() const;
    bool isShowing() const;

private:
    InlineAlert* alert_;
    QTimer* timer_;
};

// What came of a UPI collection: whether the money arrived, and the payment
// notice that brought it (none when the owner confirmed it by hand).
struct UpiCollection {
    bool paid = false;
    std::optional<UpiPaymentEvent> notice;
    explicit operator bool() const { return paid; }
};

// Collects `amount` by UPI: the QR dialog, with the payment claimed for the
// counter so the UPI listener does not book it as a sale of its own (the
// counter writes the one sale).
UpiCollection collectUpi(QWidget* parent, AppContext& ctx, const QString& payeeName, double amount,
                         const QString& reference);
// The counter's sale for a collected payment could not be written: a payment
// that came by notice is booked as the listener books any other, so the money
// is never left out of the books.
void handBackUpi(AppContext& ctx, const UpiCollection& collection);

}  // namespace sectorui
}  // namespace tijorix::ui
