#pragma once

#include "inventory/stock_update.h"

#include <QList>
#include <QWidget>
#include <memory>

class QLineEdit;
class QPushButton;
class QTimer;
class QVBoxLayout;

namespace tijorix {
class SpeechRecognizer;
}

namespace tijorix::ui {

struct AppContext;
class ClampedLabel;
class InlineAlert;

// "Voice Stock Audit": the shopkeeper says (or types) what is on the shelf
// ("atta 5 bori, biscuit bees piece"); the words become item-quantity-unit
// lines matched to the stored items (AppState::parseStockCount), the list is
// reviewed and one button sets the counted stock (applyStockCount).
//
// The microphone uses the machine's recogniser (Platform::speech()). Without
// one, tapping it says so and typing works as before. When the count is
// stored the screen emits stockUpdated() with the confirmation for the host
// to show, then closeRequested().
class StockCountScreen : public QWidget {
    Q_OBJECT
public:
    explicit StockCountScreen(AppContext& ctx, QWidget* parent = nullptr);
    ~StockCountScreen() override;

    static QString title() { return QStringLiteral("Voice Stock Audit"); }
    static QString subtitle() { return QString::fromUtf8("Bolkar stock counting — hands-free"); }
    static QStringList quickExamples();
    static QString noMatchMessage();
    static QString noMicrophoneMessage();
    static QString updatedNotice();
    static QString listeningHint();
    static QString idleHint();
    // "Linked: Atta (Current: 40)" or "New inventory entry".
    static QString linkText(const StockUpdate& update);
    // [quantity without decimals] " " [unit].
    static QString badgeText(const StockUpdate& update);

    // The parse action: the transcript's lines into the detected list.
    void parse();
    // The microphone button: starts listening when idle, stops otherwise.
    void toggleListening();
    // "Update Stock in SQLite Ledger".
    void updateStock();
    void removeUpdate(int index);
    void clearUpdates();

    bool isListening() const { return listening_; }
    bool recognizerAvailable() const { return available_; }
    const QList<StockUpdate>& detected() const { return detected_; }
    QString messageText() const;
    QLineEdit* transcriptField() const { return transcript_; }
    QPushButton* parseButton() const { return parseButton_; }
    QPushButton* micButton() const { return mic_; }
    QPushButton* updateButton() const { return update_; }
    QList<QPushButton*> exampleChips() const { return chips_; }

Q_SIGNALS:
    void backRequested();
    void stockUpdated(const QString& notice);
    void closeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void startListening();
    bool initializeRecognizer();
    void showMessage(const QString& text, bool error, int hideAfterMs);
    void refresh();
    void rebuildRows();

    AppContext& ctx_;
    SpeechRecognizer& recognizer_;
    // Handed to the recogniser's handlers; reset first when the screen goes,
    // so that a late callback finds no screen.
    std::shared_ptr<StockCountScreen*> alive_;
    bool available_ = false;
    bool listening_ = false;
    bool parsing_ = false;
    QList<StockUpdate> detected_;

    QPushButton* mic_ = nullptr;
    ClampedLabel* micHint_ = nullptr;
    QList<QPushButton*> chips_;
    QLineEdit* transcript_ = nullptr;
    QPushButton* parseButton_ = nullptr;
    QWidget* progress_ = nullptr;
    QWidget* detectedBox_ = nullptr;
    ClampedLabel* detectedTitle_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
    QPushButton* update_ = nullptr;
    InlineAlert* message_ = nullptr;
    QTimer* messageTimer_ = nullptr;
};

}  // namespace tijorix::ui
