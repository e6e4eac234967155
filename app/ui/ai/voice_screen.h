#pragma once

#include "ai/draft_entry.h"
#include "platform/audio_recorder.h"
#include "records/enums.h"

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVariantAnimation;

namespace tijorix {
class DesktopSpeechService;
}  // namespace tijorix

namespace tijorix::ui {

struct AppContext;
class ClampedLabel;
class InlineAlert;
class MicCard;
class SpinnerRing;

// "Voice Bookkeeping": the owner speaks (or types) one sentence of the books,
// sees it as a draft entry, corrects its category and customer, and saves it
// to the ledger with one press.
//
// Speech is recorded by DesktopSpeechService and transcribed by the cloud; the
// sentence becomes a draft through AppState::draftFromVoice (the cloud model
// with a key, the offline parser without one). Network work never holds the
// GUI thread, and an answer that arrives after the screen is gone is dropped.
// The save button is off from its first press until the write has finished;
// a draft is written at most once, and the success note shows only when the
// write happened (a refused or failed write shows why and keeps the draft).
class VoiceScreen : public QWidget {
    Q_OBJECT
public:
    // embedded: a tab of the shell (no title bar of its own). recorder: the
    // microphone; none for the system's default one.
    explicit VoiceScreen(AppContext& ctx, bool embedded, std::unique_ptr<AudioRecorder> recorder = nullptr,
                         QWidget* parent = nullptr);
    ~VoiceScreen() override;

    static QString title() { return QString::fromUtf8("Voice Bookkeeping (बोलकर एंट्री)"); }
    static QString notUnderstoodMessage() {
        return QStringLiteral("Entry samajh nahi aayi. Kripya Amount aur Item theek se bole ya likhein.");
    }
    static QString tooLongMessage();
    // The five sentences of the test chips.
    static QStringList testQueries();
    // The fixed categories, in the drop-down's order.
    static QStringList categories();
    // The colour that tells a type at a glance.
    static QColor typeColor(EntryType type);
    static QString typeBadge(EntryType type);
    static QString reviewTitle(EntryType type);
    static QString saveLabel(EntryType type);
    // "✓ ₹1,200 ka sale ledger me add ho gaya!"
    static QString savedNote(const DraftEntry& draft);
    // The category a fresh draft starts with.
    static QString categoryFor(const std::optional<DraftEntry>& draft);

    // The screen's actions, as the controls run them.
    void toggleListening();
    void startListening();
    void stopListening();
    void parseEntry(const QString& text);
    void saveEntry();

    // The chip row is 48 pixels high instead of 38 above a text scale of 1.15.
    void setTextScale(double scale);

    bool isEmbedded() const { return embedded_; }
    bool isListening() const { return listening_; }
    bool isParsing() const { return parsing_; }
    bool isSaving() const { return saving_; }
    bool isPulsing() const;
    const QString& transcript() const { return transcript_; }
    const std::optional<DraftEntry>& draft() const { return draft_; }
    const std::optional<QString>& selectedCategory() const { return selectedCategory_; }
    const std::optional<QString>& selectedCustomerId() const { return selectedCustomerId_; }
    QString errorText() const { return error_.value_or(QString()); }
    QString noteText() const { return note_; }
    // The review card's rows as shown: label and value ("Amount:", "₹450").
    QList<QPair<QString, QString>> reviewRows() const;
    QString shownReviewTitle() const;
    QString shownBadge() const;

    DesktopSpeechService& speech() const { return *speech_; }
    QWidget* micCard() const;
    QString micTitle() const;
    QString micSubtitle() const;
    QLineEdit* sentenceBox() const { return box_; }
    QPushButton* parseButton() const { return parseButton_; }
    QList<QPushButton*> testChips() const { return chips_; }
    QList<QToolButton*> languageChips() const { return languageChips_; }
    QWidget* languageRow() const { return languageRow_; }
    InlineAlert* errorBox() const { return errorBox_; }
    InlineAlert* noteBox() const { return noteBox_; }
    QWidget* reviewCard() const { return review_; }
    QComboBox* customerBox() const { return customerBox_; }
    QWidget* customerField() const { return customerField_; }
    QComboBox* categoryBox() const { return categoryBox_; }
    QPushButton* saveButton() const { return saveButton_; }

Q_SIGNALS:
    void backRequested();
    // A draft was written to the books (the green note's text).
    void saved(const QString& note);

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void refresh();
    void refreshMic();
    void refreshLanguages();
    void rebuildReview();
    void setDraft(const std::optional<DraftEntry>& draft);

    AppContext& ctx_;
    bool embedded_;
    std::unique_ptr<DesktopSpeechService> speech_;

    bool listening_ = false;
    bool parsing_ = false;
    bool saving_ = false;
    bool starting_ = false;
    QString transcript_;
    std::optional<DraftEntry> draft_;
    std::optional<QString> selectedCategory_;
    std::optional<QString> selectedCustomerId_;
    std::optional<QString> error_;
    QString note_;

    QWidget* languageRow_ = nullptr;
    QScrollArea* languageScroll_ = nullptr;
    QList<QToolButton*> languageChips_;
    MicCard* mic_ = nullptr;
    QLineEdit* box_ = nullptr;
    QPushButton* parseButton_ = nullptr;
    SpinnerRing* parseSpinner_ = nullptr;
    QList<QPushButton*> chips_;
    InlineAlert* errorBox_ = nullptr;
    InlineAlert* noteBox_ = nullptr;
    QWidget* review_ = nullptr;
    ClampedLabel* reviewTitle_ = nullptr;
    QLabel* badge_ = nullptr;
    ClampedLabel* amountLabel_ = nullptr;
    ClampedLabel* amountValue_ = nullptr;
    ClampedLabel* itemValue_ = nullptr;
    QWidget* quantityRow_ = nullptr;
    ClampedLabel* quantityLabel_ = nullptr;
    ClampedLabel* quantityValue_ = nullptr;
    QWidget* customerField_ = nullptr;
    QComboBox* customerBox_ = nullptr;
    QComboBox* categoryBox_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    bool filling_ = false;  // the drop-downs are being filled: no choice made
};

}  // namespace tijorix::ui
