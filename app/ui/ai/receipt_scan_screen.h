#pragma once

#include "receipts/receipt_result.h"
#include "records/enums.h"

#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>

class QGridLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace tijorix::ui {

struct AppContext;
class ClampedLabel;
class InlineAlert;
class SectionCard;
class StatusPill;

// "Receipt & Bill Scan (OCR)": the owner picks a photo of a bill (or one of
// two sample bills), sees what was read - total, GSTIN, bill number, date,
// tax, items - corrects the amount and the vendor and saves the bill as an
// expense or a purchase in the day book.
//
// Reading the photo runs off the GUI thread (ReceiptOcr); while it runs the
// scan buttons are off and a result that arrives after the screen is gone is
// dropped. Saving is one write through the state: the save button stays off
// from the first press until the write is done, and a scanned bill is saved
// at most once.
class ReceiptScanScreen : public QWidget {
    Q_OBJECT
public:
    enum class Source { camera, gallery };
    // Asks the owner for a photo; none when cancelled.
    using ImagePicker = std::function<std::optional<QString>(Source)>;

    // closesAfterSave: the screen was opened on top of another and asks to
    // close (closeRequested) once a bill is saved; otherwise it clears itself.
    explicit ReceiptScanScreen(AppContext& ctx, bool closesAfterSave = false, QWidget* parent = nullptr);
    ~ReceiptScanScreen() override;

    static QString title() { return QStringLiteral("Receipt & Bill Scan (OCR)"); }
    static QString subtitle() { return QStringLiteral("Camera se bill scan karke ledger mein daalein"); }
    static QString savedNote() { return QString::fromUtf8("Receipt successfully ledger mein add ho gaya ✓"); }
    static QString invalidAmountNote() { return QStringLiteral("Kripya valid amount daalein."); }
    static QString zeroTotalNote() {
        return QString::fromUtf8("Amount auto-detect nahi hua — kripya manually daal dijiye.");
    }
    // The amount as put into the field: Indian grouping, no decimals when
    // whole, else two; empty when not above 0.
    static QString amountText(double total);
    // The amount field's text as rupees: blanks, "₹" and grouping commas
    // ignored; 0 when it does not read as a number.
    static double readAmount(const QString& text);

    void setImagePicker(ImagePicker picker) { picker_ = std::move(picker); }

    // The screen's actions, as the buttons run them.
    void scan(Source source);
    void scanFile(const QString& file);
    void loadSampleBill(const QStringList& lines);
    void save();

    bool isBusy() const { return busy_; }
    bool isSaving() const { return saving_; }
    const std::optional<ReceiptResult>& result() const { return result_; }
    QString noticeText() const;
    EntryType entryType() const { return entryType_; }
    void setEntryType(EntryType type);
    // The highlight badges as shown ("GSTIN: ...", "Inv: ...", ...).
    QStringList badgeTexts() const;
    bool hasImage() const { return !image_.isNull(); }

    QLineEdit* amountField() const { return amount_; }
    QLineEdit* vendorField() const { return vendor_; }
    QPushButton* saveButton() const { return saveButton_; }
    QPushButton* sampleKiranaButton() const { return sampleKirana_; }
    QPushButton* sampleWholesaleButton() const { return sampleWholesale_; }
    QPushButton* cameraButton() const { return camera_; }
    QPushButton* galleryButton() const { return gallery_; }

Q_SIGNALS:
    void backRequested();
    void saved(const QString& note);
    void closeRequested();
    // A scan or sample load has finished (the result, or a notice, is shown).
    void scanFinished();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setBusy(bool busy);
    void setNotice(const QString& text, bool success = false);
    void showResult(const ReceiptResult& r);
    void clearAll();
    void refresh();
    void rebuildHighlights();

    AppContext& ctx_;
    bool closesAfterSave_;
    ImagePicker picker_;
    bool busy_ = false;
    bool saving_ = false;
    std::optional<ReceiptResult> result_;
    QImage image_;
    QString notice_;
    bool noticeSuccess_ = false;
    EntryType entryType_ = EntryType::expense;

    QPushButton* camera_ = nullptr;
    QPushButton* gallery_ = nullptr;
    QPushButton* sampleKirana_ = nullptr;
    QPushButton* sampleWholesale_ = nullptr;
    QWidget* busyCard_ = nullptr;
    InlineAlert* noticeBox_ = nullptr;
    QWidget* imageView_ = nullptr;
    SectionCard* highlightsCard_ = nullptr;
    QGridLayout* badges_ = nullptr;
    ClampedLabel* itemsTitle_ = nullptr;
    QVBoxLayout* itemRows_ = nullptr;
    SectionCard* verifyCard_ = nullptr;
    QLineEdit* amount_ = nullptr;
    QLineEdit* vendor_ = nullptr;
    QPushButton* expenseChip_ = nullptr;
    QPushButton* purchaseChip_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QToolButton* rawToggle_ = nullptr;
    QPlainTextEdit* rawText_ = nullptr;
};

}  // namespace tijorix::ui
