/*
 * Takes a stock count by voice or typing, lists what was recognised for checking, and writes it to
 * the state on confirmation. Speech results, example chips and manual entry all fill the
 * transcript field and end in parse(), which replaces the detected list. rebuildRows() draws that
 * list, while refresh() brings the microphone, progress and visibility in line with the listening
 * and parsing flags. updateStock() applies the list and asks to be closed. Recognizer callbacks
 * reach the screen through a weak pointer, so one that arrives after its destruction does nothing.
 */
#include "inventory/stock_count_screen.h"

#include "app/app_context.h"
#include "components/adaptive_grid.h"
#include "components/clamped_label.h"
#include "components/feature_app_bar.h"
#include "components/inline_alert.h"
#include "components/page_body.h"
#include "components/section_card.h"
#include "components/spinner_ring.h"
#include "components/status_pill.h"
#include "foundation/owner_message.h"
#include "platform/platform.h"
#include "platform/speech_recognizer.h"
#include "settings/theme_provider.h"
#include "state/app_state.h"
#include "theme/app_theme.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace tijorix::ui {

namespace {

// Width and height of the button; refresh() derives the corner radius from it.
constexpr int kMicSize = 76;
constexpr int kNoMatchShownMs = 4000;

// For display only: halves round away from zero, so 2.5 reads "3", while the quantity in the list
// keeps its fraction. The 'f' format keeps large numbers out of exponent notation.
QString wholeNumber(double v) { return QString::number(std::round(v), 'f', 0); }

ClampedLabel* textLabel(const QString& text, int lines, qreal scale = 1.0, bool bold = false, bool muted = false) {
    return ClampedLabel::styled(text, lines, scale, bold ? QFont::DemiBold : QFont::Normal, muted);
}

}  // namespace

QStringList StockCountScreen::quickExamples() {
    return {QStringLiteral("20 biscuit dalo"), QStringLiteral("atta 5 bori"), QStringLiteral("oil das liter"),
            QStringLiteral("maggi 15 packet"), QStringLiteral("sugar pachees kilo")};
}

QString StockCountScreen::noMatchMessage() {
    return QStringLiteral("Item pehchana nahi gaya. Format: \"atta 5 bag, dal 10 kg, oil 20 litre\"");
}

QString StockCountScreen::noMicrophoneMessage() {
    return QStringLiteral("Microphone permission check karein ya type karke count karein.");
}

QString StockCountScreen::updatedNotice() {
    return QString::fromUtf8("Stock inventory successfully update ho gaya ✓");
}

QString StockCountScreen::listeningHint() {
    return QStringLiteral("Listening... Bolte rahein (e.g. \"atta 5 bori, biscuit bees piece\")");
}

QString StockCountScreen::idleHint() { return QStringLiteral("Mic Tap Karein ya Niche Type Karein"); }

// The current stock is the one in the linked copy, which rebuildRows() renews before calling this.
// An item named Atta with 12.4 in stock reads "Linked: Atta (Current: 12)".
QString StockCountScreen::linkText(const StockUpdate& u) {
    if (!u.matchedItem) return QStringLiteral("New inventory entry");
    return QStringLiteral("Linked: ") + u.matchedItem->name + QStringLiteral(" (Current: ") +
           wholeNumber(u.matchedItem->stock) + QLatin1Char(')');
}

QString StockCountScreen::badgeText(const StockUpdate& u) { return wholeNumber(u.quantity) + QLatin1Char(' ') + u.unit; }

void StockCountScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), AppTheme::colors(this).background);
}

// Builds the widgets first and sets up the recognizer last, because its callbacks and refresh()
// use nearly all of them.
StockCountScreen::StockCountScreen(AppContext& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx), recognizer_(Platform::speech()), alive_(std::make_shared<StockCountScreen*>(this)) {
    setObjectName(QStringLiteral("StockCountScreen"));

    // ---- the hands-free card ----
    auto* intro = textLabel(QStringLiteral("Dukaan ke items ka naam aur quantity natural Hindi/English mein bolein.\n"
                                           "Filter background noise aur filler words (arre bhai, sun, dalo) ko khud "
                                           "hatayega."),
                            5, 0.95, false, true);
    mic_ = new QPushButton;
    mic_->setObjectName(QStringLiteral("stockMic"));
    mic_->setFixedSize(kMicSize, kMicSize);
    mic_->setCursor(Qt::PointingHandCursor);
    mic_->setToolTip(QStringLiteral("Mic"));
    connect(mic_, &QPushButton::clicked, this, &StockCountScreen::toggleListening);
    micHint_ = textLabel(idleHint(), 3, 0.95, true);
    micHint_->setObjectName(QStringLiteral("stockMicHint"));
    micHint_->setAlignment(Qt::AlignHCenter);
    auto* handsFree = new QWidget;
    auto* hv = new QVBoxLayout(handsFree);
    hv->setContentsMargins(0, 0, 0, 0);
    hv->setSpacing(12);
    hv->addWidget(intro);
    hv->addWidget(mic_, 0, Qt::AlignHCenter);
    hv->addWidget(micHint_);
    auto* badge = new StatusPill(QStringLiteral("Noise Filter Active"), PillTone::Success);
    auto* handsFreeCard =
        new SectionCard(QString::fromUtf8("⚡ Hands-Free Stock Audit"), QString(), badge, handsFree);

    // ---- quick examples ----
    QList<QWidget*> chipWidgets;
    for (const QString& example : quickExamples()) {
        auto* chip = new QPushButton(example);
        chip->setObjectName(QStringLiteral("stockExample"));
        chip->setProperty("tjxVariant", QStringLiteral("tonal"));
        chip->setCursor(Qt::PointingHandCursor);
        // The text is captured by value, since the loop variable refers into a temporary list that
        // is gone by the time the chip is clicked.
        connect(chip, &QPushButton::clicked, this, [this, example] {
            transcript_->setText(example);
            parse();
        });
        chips_ << chip;
        chipWidgets << chip;
    }
    auto* examplesCard = new SectionCard(QStringLiteral("Quick Examples"), new AdaptiveGrid(chipWidgets, 130, 8));

    // ---- transcript ----
    transcript_ = new QLineEdit;
    transcript_->setObjectName(QStringLiteral("stockTranscript"));
    transcript_->setPlaceholderText(QStringLiteral("e.g. arre bhai atta 5 bag, dal 10 kg, oil 20 ltr dalo"));
    transcript_->setClearButtonEnabled(true);
    connect(transcript_, &QLineEdit::returnPressed, this, &StockCountScreen::parse);
    parseButton_ = new QPushButton(QStringLiteral("Parse Items"));
    parseButton_->setObjectName(QStringLiteral("stockParse"));
    parseButton_->setProperty("tjxVariant", QStringLiteral("primary"));
    parseButton_->setCursor(Qt::PointingHandCursor);
    connect(parseButton_, &QPushButton::clicked, this, &StockCountScreen::parse);
    auto* inputRow = new QWidget;
    auto* ih = new QHBoxLayout(inputRow);
    ih->setContentsMargins(0, 0, 0, 0);
    ih->setSpacing(10);
    ih->addWidget(transcript_, 1);
    ih->addWidget(parseButton_);
    auto* transcriptCard = new SectionCard(QStringLiteral("Speech Transcript / Manual Entry"), inputRow);

    // ---- progress, message, detected list ----
    progress_ = new QWidget;
    auto* ph = new QHBoxLayout(progress_);
    ph->addStretch(1);
    ph->addWidget(new SpinnerRing(nullptr, 26));
    ph->addStretch(1);
    progress_->setVisible(false);

    message_ = new InlineAlert({}, PillTone::Warning, QStringLiteral("!"));
    message_->setObjectName(QStringLiteral("stockMessage"));
    message_->setVisible(false);
    // Started by showMessage() only for messages with a time limit; the others stay until replaced
    // or hidden.
    messageTimer_ = new QTimer(this);
    messageTimer_->setSingleShot(true);
    connect(messageTimer_, &QTimer::timeout, message_, &QWidget::hide);

    auto* clear = new QPushButton(QStringLiteral("Clear"));
    clear->setObjectName(QStringLiteral("stockClear"));
    clear->setProperty("tjxVariant", QStringLiteral("danger"));
    clear->setCursor(Qt::PointingHandCursor);
    connect(clear, &QPushButton::clicked, this, &StockCountScreen::clearUpdates);
    detectedTitle_ = textLabel({}, 1, 1.1, true);
    detectedTitle_->setObjectName(QStringLiteral("stockDetectedTitle"));
    auto* head = new QWidget;
    auto* hh = new QHBoxLayout(head);
    hh->setContentsMargins(0, 0, 0, 0);
    hh->addWidget(detectedTitle_, 1);
    hh->addWidget(clear);
    auto* rowsBox = new QWidget;
    // Holds one widget per detected entry; rebuildRows() empties and refills it.
    rows_ = new QVBoxLayout(rowsBox);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(8);
    update_ = new QPushButton(QStringLiteral("Update Stock in SQLite Ledger"));
    update_->setObjectName(QStringLiteral("stockUpdate"));
    update_->setProperty("tjxVariant", QStringLiteral("primary"));
    update_->setCursor(Qt::PointingHandCursor);
    update_->setMinimumHeight(44);
    connect(update_, &QPushButton::clicked, this, &StockCountScreen::updateStock);
    detectedBox_ = new QWidget;
    auto* dv = new QVBoxLayout(detectedBox_);
    dv->setContentsMargins(0, 0, 0, 0);
    dv->setSpacing(10);
    dv->addWidget(head);
    dv->addWidget(rowsBox);
    dv->addWidget(update_);

    auto* body = new QWidget;
    auto* bv = new QVBoxLayout(body);
    bv->setContentsMargins(0, 0, 0, 0);
    bv->setSpacing(12);
    bv->addWidget(handsFreeCard);
    bv->addWidget(examplesCard);
    bv->addWidget(transcriptCard);
    bv->addWidget(message_);
    bv->addWidget(progress_);
    bv->addWidget(detectedBox_);

    auto* appBar = new FeatureAppBar(title(), subtitle());
    connect(appBar, &FeatureAppBar::backRequested, this, &StockCountScreen::backRequested);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(appBar);
    page->addWidget(new PageBody(body, false), 1);
    // refresh() is needed because the microphone's style sheet holds a fixed colour value, and
    // update() repaints the background.
    connect(&ctx.theme, &ThemeProvider::changed, this, [this] {
        refresh();
        update();
    });
    // The linked items' current stock follows the list.
    connect(&ctx.state, &AppState::changed, this, [this](Changes what) {
        // Only the rows depend on the items. The number of entries stays the same, so refresh() is
        // not needed.
        if (what.testFlag(Change::Items)) rebuildRows();
    });

    // A failure here is not reported yet; startListening() tries again and shows the message if
    // that fails too.
    available_ = initializeRecognizer();
    refresh();
}

// The order matters: alive_ is dropped before stop(), so a callback fired by stopping finds no
// screen and cannot touch one that is being destroyed. The recognizer is stopped only if this
// screen had it listening.
StockCountScreen::~StockCountScreen() {
    const bool wasListening = listening_;
    alive_.reset();
    if (wasListening) recognizer_.stop();
}

// Returns whether speech input can be used. The first callback, for errors, only ends listening;
// the second, for status changes, also parses what was heard.
bool StockCountScreen::initializeRecognizer() {
    std::weak_ptr<StockCountScreen*> alive = alive_;
    return recognizer_.initialize(
        [alive](const QString&) {
            // The shared object holds just a pointer to the screen, so locking it does not keep
            // the screen itself alive. Since the callbacks touch widgets, they must run on the GUI
            // thread.
            const auto self = alive.lock();
            if (!self) return;
            (*self)->listening_ = false;
            (*self)->refresh();
        },
        [alive](const QString& status) {
            const auto self = alive.lock();
            if (!self) return;
            StockCountScreen* s = *self;
            // Both statuses mean the session is over. Testing listening_ as well lets only the
            // first of them parse when they arrive one after the other, and ignores them when this
            // screen was not listening.
            if ((status == SpeechRecognizer::statusDone() || status == SpeechRecognizer::statusNotListening()) &&
                s->listening_) {
                // Cleared before refresh() and parse(), so the button is drawn as idle and a
                // further end status finds nothing to do.
                s->listening_ = false;
                s->refresh();
                s->parse();
            }
        });
}

// Stopping leaves listening_ set; the status callback clears it and parses the transcript, just as
// when the recognizer ends by itself.
void StockCountScreen::toggleListening() {
    if (listening_)
        recognizer_.stop();
    else
        startListening();
}

void StockCountScreen::startListening() {
    // Tried again on each tap while unavailable, so a microphone permission granted in the
    // meantime works without reopening the screen.
    if (!available_) available_ = initializeRecognizer();
    if (!available_) {
        showMessage(noMicrophoneMessage(), false, kNoMatchShownMs);
        return;
    }
    // Set before listen() is called, so a status or error that arrives during the call already
    // finds the session marked as running.
    listening_ = true;
    // A new session starts from an empty list; entries not yet applied are dropped, even if
    // listening then fails to start.
    detected_.clear();
    rebuildRows();
    refresh();
    ListenOptions options;
    options.locale = QStringLiteral("hi_IN");
    options.listenForSeconds = 45;
    options.pauseForSeconds = 5;
    // Partial results let the transcript follow the speaker; the callback below parses only a
    // final one.
    options.partialResults = true;
    options.dictation = true;
    // A recogniser with a small vocabulary listens for the shop's own items.
    for (const Item& i : ctx_.state.items()) options.countedNames << i.name;
    std::weak_ptr<StockCountScreen*> alive = alive_;
    // Each result replaces the transcript text instead of being appended to it.
    const bool started = recognizer_.listen(options, [alive](const SpeechResult& r) {
        const auto self = alive.lock();
        if (!self) return;
        (*self)->transcript_->setText(r.words);
        if (r.final) (*self)->parse();
    });
    // Undoes the flag set above, so the button returns to idle and the next tap starts again
    // instead of stopping.
    if (!started) {
        listening_ = false;
        refresh();
    }
}

// The common end of voice, chips, Enter and the button. The result replaces the earlier list and
// is not merged with it, so entries removed by hand return if the same text is parsed again.
void StockCountScreen::parse() {
    const QString text = transcript_->text().trimmed();
    // Blank input leaves the earlier list and message as they are.
    if (text.isEmpty()) return;
    parsing_ = true;
    refresh();
    detected_ = ctx_.state.parseStockCount(text);
    parsing_ = false;
    // The rows are built before refresh() reveals the box that holds them.
    rebuildRows();
    refresh();
    // An empty result is reported for a limited time; a successful one also hides any message left
    // from before.
    if (detected_.isEmpty()) showMessage(noMatchMessage(), false, kNoMatchShownMs);
    else message_->hide();
}

void StockCountScreen::updateStock() {
    if (detected_.isEmpty()) return;
    try {
        ctx_.state.applyStockCount(detected_);
    } catch (const std::exception& e) {
        // A limit of 0 keeps the error on show, and the detected list stays, so the user can press
        // the button again.
        showMessage(ownerMessage(QStringLiteral("Stock update nahi ho paya"), e), true, 0);
        return;
    }
    // The success notice goes out first, while the screen is still open, and the request to close
    // follows.
    Q_EMIT stockUpdated(updatedNotice());
    Q_EMIT closeRequested();
}

void StockCountScreen::removeUpdate(int index) {
    // An index outside the list is ignored.
    if (index < 0 || index >= detected_.size()) return;
    detected_.removeAt(index);
    // The rows are rebuilt, not just one removed, because each remove button remembers its index.
    // With three entries, removing index 1 turns entry 2 into entry 1, and its old button would
    // point past the end.
    rebuildRows();
    refresh();
}

// The transcript stays, so the same text can be corrected and parsed again.
void StockCountScreen::clearUpdates() {
    detected_.clear();
    rebuildRows();
    refresh();
}

QString StockCountScreen::messageText() const { return message_->isVisibleTo(this) ? message_->text() : QString(); }

void StockCountScreen::showMessage(const QString& text, bool error, int hideAfterMs) {
    message_->setText(text);
    message_->setTone(error ? PillTone::Danger : PillTone::Warning);
    message_->setVisible(true);
    // A timer still running for an earlier message would otherwise hide this one too soon, or hide
    // one that is meant to stay.
    messageTimer_->stop();
    if (hideAfterMs > 0) messageTimer_->start(hideAfterMs);
}

void StockCountScreen::rebuildRows() {
    while (QLayoutItem* item = rows_->takeAt(0)) {
        // Deleting the layout item does not delete its widget, so both are needed. The widget goes
        // later because this can run from a click on the remove button inside that very row.
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
    for (int i = 0; i < detected_.size(); ++i) {
        // A reference, so the renewed item below is stored in the list and is also what
        // updateStock() passes on.
        StockUpdate& u = detected_[i];
        // The linked item as it is now (a step or an edit since the parse).
        if (u.matchedItem) {
            // Matched by id, so a renamed item is still found. If no held item has that id, the
            // earlier copy stays.
            for (const Item& held : ctx_.state.items())
                if (held.id == u.matchedItem->id) u.matchedItem = held;
        }
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("stockRow"));
        auto* rh = new QHBoxLayout(row);
        rh->setContentsMargins(4, 2, 0, 2);
        rh->setSpacing(10);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(textLabel(u.name, 2, 1.0, true));
        texts->addWidget(textLabel(linkText(u), 2, 0.9, false, true));
        rh->addLayout(texts, 1);
        rh->addWidget(new StatusPill(badgeText(u), PillTone::Success), 0, Qt::AlignVCenter);
        auto* remove = new QToolButton;
        remove->setObjectName(QStringLiteral("stockRemoveRow"));
        remove->setText(QString::fromUtf8("✕"));
        remove->setToolTip(QStringLiteral("Remove"));
        remove->setAutoRaise(true);
        remove->setCursor(Qt::PointingHandCursor);
        // The index is fixed when the row is built, which holds only as long as each change to the
        // list is followed by a rebuild.
        connect(remove, &QToolButton::clicked, this, [this, i] { removeUpdate(i); });
        rh->addWidget(remove, 0, Qt::AlignVCenter);
        rows_->addWidget(row);
    }
}

// Redraws from the flags and the list without changing them, so it can be called after any change
// of state. It does not touch the rows; a changed list needs rebuildRows() as well.
void StockCountScreen::refresh() {
    const ThemeColors& c = AppTheme::colors(this);
    const QColor fill = listening_ ? c.danger : c.brand;
    mic_->setText(listening_ ? QString::fromUtf8("〰") : QString::fromUtf8("🎙"));
    // Half the button's size as radius, 76 / 2 = 38, makes it a circle.
    mic_->setStyleSheet(QStringLiteral("QPushButton#stockMic { border: none; border-radius: %1px; background: %2; "
                                       "color: white; font-size: 28px; }")
                            .arg(kMicSize / 2)
                            .arg(fill.name()));
    micHint_->setText(listening_ ? listeningHint() : idleHint());
    progress_->setVisible(parsing_);
    detectedBox_->setVisible(!detected_.isEmpty());
    detectedTitle_->setText(QStringLiteral("Detected Items (") + QString::number(detected_.size()) +
                            QLatin1Char(')'));
}

}  // namespace tijorix::ui
