#pragma once

#include "records/business.h"
#include "records/invoice.h"
#include "devices/thermal_printer_service.h"

#include <QList>
#include <QWidget>
#include <optional>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QLabel;
class QPushButton;
class QTimer;
class QToolButton;
class QVBoxLayout;

namespace tijorix {
class AppState;
}

namespace tijorix::ui {

struct AppContext;
class ClampedLabel;
class InlineAlert;
class ReceiptPreviewDialog;
class SectionCard;
class SpinnerRing;
class StatusPill;

// "Soundbox & POS Printer": switches the spoken payment announcements on and
// off and picks their language, tests them; picks a paired receipt printer
// and the roll size, prints or previews a receipt (sharing its text when no
// printer takes it); shows whether payment notices are read automatically,
// with a payment simulator and the latest captured payments.
class SoundboxPrinterScreen : public QWidget {
    Q_OBJECT
public:
    explicit SoundboxPrinterScreen(AppContext& ctx, QWidget* parent = nullptr);

    static QString title() { return QStringLiteral("Soundbox & POS Printer"); }
    static constexpr int kNoticeMs = 4000;
    static constexpr int kGrantRecheckMs = 1000;

    struct Language {
        QString code;
        QString name;
        QString symbol;
    };
    // The announcement languages offered, in order.
    static const QList<Language>& languages();
    static QList<int> testAmounts() { return {100, 250, 500, 1200, 5000}; }
    static QString samplePayerName() { return QStringLiteral("Rahul Sharma"); }
    // What "Grant" did.
    static QString grantOpenedText() {
        return QStringLiteral("Notification settings khul gayi: Tijorix ko access dein, phir yahan wapas aayein.");
    }
    static QString grantUnavailableText() {
        return QStringLiteral("Is computer par payment notifications padhne ki suvidha nahi hai. Payment UPI QR se lein "
                              "aur \"Simulate\" se soundbox test karein.");
    }

    // What the print and preview use: the newest invoice, or a fixed sample;
    // the current business, or a placeholder "Meri Dukaan".
    static Invoice sampleInvoice(const AppState& state);
    static Business sampleBusiness(const AppState& state);

    // The actions, as the controls run them.
    void setSoundboxOn(bool on);
    void setLanguage(const QString& code);
    void setTestAmount(int rupees);
    void testAnnouncement();
    void scanPrinters();
    void selectPrinter(int index);
    void setRoll80(bool is80mm);
    void printBill();
    ReceiptPreviewDialog* openPreview();
    void grantAccess();
    void simulatePayment();

    // What is shown.
    bool soundboxOn() const { return soundOn_; }
    QString language() const { return language_; }
    int testAmount() const { return testAmount_; }
    bool isRoll80() const { return roll80_; }
    bool isPrinting() const { return printing_; }
    std::optional<BluetoothPrinterDevice> selectedPrinter() const;
    QString selectedPrinterText() const;
    QStringList printerRows() const;
    QString noticeText() const;  // "" when no notice is shown
    QString accessBadgeText() const;
    QStringList recentPaymentRows() const;  // "PhonePe • Rahul Sharma | + ₹500 | 10:30 AM"
    QAbstractButton* soundSwitch() const { return soundSwitch_; }
    QComboBox* languageBox() const { return languageBox_; }
    QPushButton* testButton() const { return testButton_; }
    QToolButton* amountButton() const { return amountButton_; }
    QPushButton* scanButton() const { return scanButton_; }
    QPushButton* printButton() const { return printButton_; }
    QPushButton* previewButton() const { return previewButton_; }
    QPushButton* grantButton() const { return grantButton_; }
    QPushButton* simulateButton() const { return simulateButton_; }

Q_SIGNALS:
    void backRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refreshSound();
    void refreshPrinters();
    void refreshPrinting();
    void refreshAccess();
    void refreshRecent();
    void shareReceipt();
    void showNotice(const QString& text, bool error = false);

    AppContext& ctx_;
    bool soundOn_ = true;
    QString language_ = QStringLiteral("hi");
    int testAmount_ = 500;
    bool roll80_ = false;
    bool printing_ = false;
    bool scanning_ = false;
    bool accessGranted_ = false;
    QList<BluetoothPrinterDevice> printers_;
    int selected_ = -1;

    InlineAlert* notice_ = nullptr;
    QTimer* noticeTimer_ = nullptr;
    QAbstractButton* soundSwitch_ = nullptr;
    QComboBox* languageBox_ = nullptr;
    QPushButton* testButton_ = nullptr;
    QToolButton* amountButton_ = nullptr;
    SectionCard* printerCard_ = nullptr;
    QPushButton* scanButton_ = nullptr;
    SpinnerRing* scanSpinner_ = nullptr;
    ClampedLabel* noPrinterNote_ = nullptr;
    QWidget* printerList_ = nullptr;
    QVBoxLayout* printerListLayout_ = nullptr;
    QButtonGroup* printerGroup_ = nullptr;
    QPushButton* roll58Button_ = nullptr;
    QPushButton* roll80Button_ = nullptr;
    QPushButton* printButton_ = nullptr;
    SpinnerRing* printSpinner_ = nullptr;
    QPushButton* previewButton_ = nullptr;
    StatusPill* accessBadge_ = nullptr;
    QWidget* grantBox_ = nullptr;
    QPushButton* grantButton_ = nullptr;
    QPushButton* simulateButton_ = nullptr;
    QWidget* recentBox_ = nullptr;
    QVBoxLayout* recentLayout_ = nullptr;
    QStringList recentRows_;
};

}  // namespace tijorix::ui
