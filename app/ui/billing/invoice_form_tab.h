#pragma once

#include "billing/billing_service.h"
#include "records/business.h"
#include "records/invoice.h"
#include "records/item.h"
#include "billing/invoice_notice.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <optional>

class QBoxLayout;
class QComboBox;
class QCompleter;
class QStringListModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace tijorix {
class AppState;
}

namespace tijorix::ui {

struct AppContext;
class InlineAlert;
class KeyValueRow;
class SectionCard;
class SpinnerRing;

// The tab "New GST Bill": customer details, the place of supply, the line
// form with the GST rate chips, the lines of the bill with their summary,
// and the button that saves the invoice and writes and shares its PDF.
//
// The typed fields are widgets that live as long as the tab; when the
// application state changes only the parts that depend on it (the summary's
// tax split) are redrawn.
class InvoiceFormTab : public QWidget {
    Q_OBJECT
public:
    InvoiceFormTab(AppContext& ctx, bool embedded, InvoiceNoticeSink notify, QWidget* parent = nullptr);

    // The form's own texts.
    static QString refusedText() { return QStringLiteral("Item ka naam aur rate (₹) likhiye, phir Add dabayein."); }
    // Refusals the Part does not name: a GST rate outside 0-100 %, and a line
    // too large to keep exactly in rupees and paise.
    static QString gstRangeText() { return QStringLiteral("GST % 0 se 100 ke beech likhiye."); }
    static QString tooLargeText() {
        return QStringLiteral("Qty ya rate bahut bada hai — ek line ₹1,00,00,00,00,000 (1 lakh crore) se kam rakhiye.");
    }
    // Over the form while the shop has no GSTIN: a tax invoice cannot
    // charge GST without one (the bill still saves).
    static QString noGstinText() {
        return QStringLiteral("Your shop has no GSTIN yet: GST cannot be charged on a tax invoice until the GSTIN "
                              "is set in the business profile.");
    }
    InlineAlert* gstinWarning() const { return gstinWarning_; }
    static QString generateText() { return QStringLiteral("Generate GST Invoice + PDF"); }
    static QString generatingText() { return QStringLiteral("Invoice ban raha hai…"); }
    static QString successText(const QString& invoiceNo) {
        return QStringLiteral("Invoice #") + invoiceNo + QStringLiteral(" saved & generated successfully!");
    }
    // The largest line amount (and quantity or rate) the form takes.
    static constexpr double kMaxAmount = 1e12;
    static const QList<double>& rateShortcuts();  // 0, 5, 12, 18, 28

    // A number field as the form reads it: trimmed, parsed as a decimal
    // number; text that does not parse, or parses to an infinity or NaN,
    // counts as missing.
    static std::optional<double> parseNumber(const QString& text);

    // ---- what the buttons do ------------------------------------------------------------
    // "Add item to bill": false (and the refusal shown) when the line is refused.
    bool addLine();
    void removeLine(int index);
    // An item of the shop picked by name (from the completion list): its
    // rate and GST rate go into the fields (its HSN code and unit go on the
    // line when added); every field stays editable. False for no such item.
    bool pickItem(const QString& name);
    // Enter in the item field: a code of a stored item's barcode (what a
    // scanner types) adds that item's line at once; anything else adds the
    // line as typed.
    bool enterItem();
    // The shop's item with this barcode (trimmed), if any.
    static std::optional<Item> itemWithBarcode(const QList<Item>& items, const QString& code);
    // "Generate GST Invoice + PDF": does nothing without a business, without
    // lines or while a generation runs. The work starts on the next turn of
    // the event loop so that the spinner shows.
    void generate();
    void setPlaceOfSupply(const QString& code);

    // ---- what is shown ----------------------------------------------------------------------
    const InvoiceLines& lines() const { return lines_; }
    bool isGenerating() const { return generating_; }
    QString placeOfSupply() const { return placeOfSupply_; }
    bool isIntraState() const;

    QLineEdit* customerNameField() const { return customerName_; }
    QLineEdit* phoneField() const { return phone_; }
    QLineEdit* gstinField() const { return gstin_; }
    QComboBox* placeOfSupplyBox() const { return pos_; }
    QLineEdit* itemField() const { return item_; }
    QCompleter* itemCompleter() const { return completer_; }
    QLineEdit* qtyField() const { return qty_; }
    QLineEdit* rateField() const { return rate_; }
    QLineEdit* gstField() const { return gst_; }
    QList<QToolButton*> rateChips() const { return chips_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* generateButton() const { return generate_; }
    SpinnerRing* spinner() const { return spinner_; }
    SectionCard* summaryCard() const { return summary_; }
    // The summary rows as shown: label and value.
    QList<std::pair<QString, QString>> summaryRows() const;

    // Called when the application state changed.
    void refreshFromState();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // What the form holds when "Generate" is pressed.
    struct Bill {
        InvoiceLines lines;
        QString customerName;
        QString phone;
        QString gstin;
        QString placeOfSupply;
    };
    // The bill as the invoice service takes it; none without a business or lines.
    static std::optional<tijorix::Bill> billOf(AppState& state, const Bill& bill);
    static void runGeneration(AppState& state, const Bill& bill, QPointer<InvoiceFormTab> self);
    void arrange();
    void exportDocument(const Business& business, const Invoice& invoice, const InvoiceLines& lines);
    void rebuildLines();
    void refreshChips();
    void refreshGenerate();
    void refreshItemNames();
    QString businessStateCode() const;

    AppContext& ctx_;
    InvoiceNoticeSink notify_;
    InvoiceLines lines_;
    InlineAlert* gstinWarning_ = nullptr;
    bool generating_ = false;
    QString placeOfSupply_ = QStringLiteral("27");
    bool placeOfSupplyInitialised_ = false;

    QLineEdit* customerName_;
    QLineEdit* phone_;
    QLineEdit* gstin_;
    QComboBox* pos_;
    QLineEdit* item_;
    QCompleter* completer_;
    QStringListModel* itemNames_;
    QLineEdit* qty_;
    QLineEdit* rate_;
    QLineEdit* gst_;
    QList<QToolButton*> chips_;
    QPushButton* add_;
    QBoxLayout* columns_;
    QWidget* linesCard_;
    QVBoxLayout* linesColumn_;
    SectionCard* summary_;
    QVBoxLayout* summaryColumn_;
    QPushButton* generate_;
    SpinnerRing* spinner_;
    QLabel* generatingLabel_;
    QWidget* generatingBox_;
};

}  // namespace tijorix::ui
