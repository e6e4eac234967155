/*
 * Turns a spoken or typed sentence into a ledger entry that the owner checks before it is saved.
 * Speech goes through startListening() and stopListening() to the speech service, and its text
 * joins typed and sample sentences in parseEntry(); the resulting draft fills the review card,
 * from which saveEntry() commits it. The flags listening_, starting_, parsing_ and saving_ keep
 * these steps apart, and refresh() derives the enabled and visible widgets from them. Answers
 * arrive through callbacks that first check, by a QPointer, whether the screen still exists.
 * Changes to the draft go through rebuildReview() for the card's content and then refresh() for
 * its visibility.
 */
#include "ai/voice_screen.h"

#include "ai/desktop_speech_service.h"
#include "app/app_context.h"
#include "components/adaptive_grid.h"
#include "components/clamped_label.h"
#include "components/feature_app_bar.h"
#include "components/inline_alert.h"
#include "components/page_body.h"
#include "components/spinner_ring.h"
#include "foundation/money.h"
#include "foundation/owner_message.h"
#include "l10n/l10n.h"
#include "platform/qt_audio_recorder.h"
#include "records/party.h"
#include "settings/locale_provider.h"
#include "settings/theme_provider.h"
#include "state/app_state.h"
#include "theme/app_theme.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>

namespace tijorix::ui {

namespace {

// Decodes a literal as UTF-8, which the Devanagari, emoji and ₹ texts here need.
QString u(const char* text) { return QString::fromUtf8(text); }

// The quantity as spoken: no decimals when whole, else two.
QString quantityText(double q) {
    // The tolerance absorbs rounding noise from arithmetic on doubles: 2.0000000001 still counts
    // as whole, while 2.5 is shown as "2.50".
    if (std::fabs(q - std::round(q)) < 1e-9) return money::whole(q);
    return QString::number(q, 'f', 2);
}

// Blends each channel in a straight line: t = 0 gives a, t = 1 gives b. Alpha is not blended; the
// result is opaque.
QColor mix(const QColor& a, const QColor& b, qreal t) {
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// Stacks a caption over a field in one container, so that hiding the container hides both, as is
// done with the customer field.
QWidget* labelled(const QString& label, QWidget* field) {
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);
    v->addWidget(ClampedLabel::styled(label, 1, 0.9, QFont::DemiBold, true));
    v->addWidget(field);
    return w;
}

}  // namespace

// The microphone card: tapped as a whole to start or stop a recording. Teal
// when idle and amber while recording (a 300 ms change), with a ring pulsing
// around the icon while recording: 60 growing to 120 pixels across, half
// opaque fading to clear, every 1400 ms.
class MicCard : public QAbstractButton {
public:
    // Height kept free at the top for the painted icon. The layout's top margin, the minimum size
    // and the circle's centre are all derived from it.
    static constexpr int kIconArea = 128;

    // The card is one button: two child labels show the texts, while the icon and the ring are
    // painted in the space above them. Two animations drive it, pulse_ for the ring and tint_ for
    // the colour.
    explicit MicCard(QWidget* parent = nullptr) : QAbstractButton(parent) {
        setObjectName(QStringLiteral("voiceMicCard"));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
        title_ = ClampedLabel::styled({}, 2, 1.2, QFont::Bold);
        title_->setObjectName(QStringLiteral("voiceMicTitle"));
        subtitle_ = ClampedLabel::styled({}, 4, 0.92);
        subtitle_->setObjectName(QStringLiteral("voiceMicSubtitle"));
        for (ClampedLabel* l : {title_, subtitle_}) {
            l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            // Lets a press on a label fall through to the card, so the whole surface acts as the
            // button.
            l->setAttribute(Qt::WA_TransparentForMouseEvents);
            // The labels ask for their colour instead of storing it, so they follow amber_ as soon
            // as they are repainted.
            l->setColorFunction([this] { return foreground(); });
        }
        auto* v = new QVBoxLayout(this);
        // The top margin is 132 pixels. The ring at its widest reaches from 12 to 132 around its
        // centre at 72, so it ends where the title begins.
        v->setContentsMargins(16, kIconArea + 4, 16, 16);
        v->setSpacing(6);
        v->addWidget(title_);
        v->addWidget(subtitle_);

        pulse_ = new QVariantAnimation(this);
        pulse_->setStartValue(0.0);
        pulse_->setEndValue(1.0);
        pulse_->setDuration(1400);
        // -1 repeats without end, until setRecording(false) or stopPulse() stops it.
        pulse_->setLoopCount(-1);
        connect(pulse_, &QVariantAnimation::valueChanged, this, [this] { update(); });
        tint_ = new QVariantAnimation(this);
        tint_->setStartValue(0.0);
        tint_->setEndValue(1.0);
        // amber_ is the colour's position between idle (0) and recording (1). The labels are
        // updated too, because their colour depends on it.
        connect(tint_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            amber_ = v.toReal();
            update();
            title_->update();
            subtitle_->update();
        });
    }
    // Both animations are children and would outlive this destructor's body; stopping them first
    // keeps a late tick from reaching a half-destroyed card.
    ~MicCard() override {
        pulse_->stop();
        tint_->stop();
    }

    void setRecording(bool recording) {
        // refreshMic() calls this on every refresh; without the early return the pulse and the
        // colour change would start over each time.
        if (recording == recording_) return;
        recording_ = recording;
        tint_->stop();
        // Starts from the colour reached so far, not from an end point. If a recording is stopped
        // when amber_ is 0.4, the card fades from 0.4 to 0 without a jump.
        tint_->setStartValue(amber_);
        tint_->setEndValue(recording ? 1.0 : 0.0);
        tint_->setDuration(AppTheme::animationMs(300));
        // With a duration of 0 there is nothing to animate, so the final colour is set at once and
        // painted by the update() below.
        if (tint_->duration() == 0) amber_ = recording ? 1.0 : 0.0;
        else tint_->start();
        if (recording) pulse_->start();
        else pulse_->stop();
        update();
    }
    // Ends the ring alone and leaves recording_ and the colour as they are; used when the screen
    // is being closed or destroyed.
    void stopPulse() { pulse_->stop(); }
    bool isPulsing() const { return pulse_->state() == QAbstractAnimation::Running; }
    bool isRecording() const { return recording_; }
    QVariantAnimation* pulse() const { return pulse_; }
    void setTexts(const QString& title, const QString& subtitle) {
        title_->setText(title);
        subtitle_->setText(subtitle);
    }
    QString titleText() const { return title_->text(); }
    QString subtitleText() const { return subtitle_->text(); }

    QSize sizeHint() const override { return {320, minimumSizeHint().height()}; }
    // Adds up by hand what the layout needs: icon area and gap, title, spacing of 6, subtitle,
    // bottom margin of 16. With labels 24 and 40 high that is 132 + 24 + 6 + 40 + 16 = 218. The
    // numbers have to match the margins and spacing set in the constructor.
    QSize minimumSizeHint() const override {
        return {200, kIconArea + 4 + title_->sizeHint().height() + 6 + subtitle_->sizeHint().height() + 16};
    }
    bool hasHeightForWidth() const override { return true; }
    // The labels wrap, so a narrower card needs more height; the layout works it out from the
    // labels and its margins.
    int heightForWidth(int w) const override { return layout()->totalHeightForWidth(w); }

    QColor fill() const {
        const ThemeColors& c = AppTheme::colors(this);
        return mix(c.brand, c.accent, amber_);
    }
    // Switches at the halfway point instead of blending: up to 0.5 the text is white, above it
    // dark brown, so it does not pass through a middle tone close to the background.
    QColor foreground() const { return amber_ > 0.5 ? QColor(0x2b, 0x1d, 0x00) : QColor(Qt::white); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The focus outline is 2 pixels wide and centred on the edge; pulling the card in by 1
        // pixel keeps its outer half from being cut off.
        const QRectF card = QRectF(rect()).adjusted(1, 1, -1, -1);
        p.setPen(hasFocus() ? QPen(AppTheme::colors(this).text, 2) : Qt::NoPen);
        p.setBrush(fill());
        p.drawRoundedRect(card, 20, 20);

        // The vertical centre is 16 + 112 / 2 = 72, in the middle of the icon area below its 16
        // pixel margin.
        const QPointF centre(width() / 2.0, 16 + (kIconArea - 16) / 2.0);
        const QColor fg = foreground();
        // Drawn before the plate so that the ring shows around it and not over it. Halfway through
        // a pulse, t = 0.5, it is 90 pixels across with an alpha of 0.25.
        if (isPulsing()) {
            const qreal t = pulse_->currentValue().toReal();
            const qreal d = 60 + 60 * t;
            QColor ring = fg;
            ring.setAlphaF(static_cast<float>(0.5 * (1 - t)));
            p.setPen(Qt::NoPen);
            p.setBrush(ring);
            p.drawEllipse(centre, d / 2, d / 2);
        }
        // The icon: a round plate with a microphone, or a stop square.
        p.setPen(Qt::NoPen);
        p.setBrush(fg);
        p.drawEllipse(centre, 30, 30);
        // The symbol takes the card's own colour, so it looks cut out of the plate and follows the
        // colour change.
        const QColor glyph = fill();
        if (recording_) {
            p.setBrush(glyph);
            p.drawRoundedRect(QRectF(centre.x() - 10, centre.y() - 10, 20, 20), 3, 3);
        } else {
            p.setBrush(glyph);
            p.drawRoundedRect(QRectF(centre.x() - 6, centre.y() - 17, 12, 22), 6, 6);
            QPen arc(glyph, 2.6, Qt::SolidLine, Qt::RoundCap);
            p.setPen(arc);
            p.setBrush(Qt::NoBrush);
            // Qt counts arcs in sixteenths of a degree, counter-clockwise from three o'clock. From
            // 200 degrees over 140 this is the lower curve, the holder under the microphone.
            p.drawArc(QRectF(centre.x() - 11, centre.y() - 10, 22, 22), 200 * 16, 140 * 16);
            p.drawLine(QPointF(centre.x(), centre.y() + 12), QPointF(centre.x(), centre.y() + 17));
            p.drawLine(QPointF(centre.x() - 6, centre.y() + 17), QPointF(centre.x() + 6, centre.y() + 17));
        }
    }
    // The base class answers to the space bar; Enter is added here. click() takes the same path as
    // the mouse and does nothing while the card is disabled.
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            click();
            return;
        }
        QAbstractButton::keyPressEvent(e);
    }

private:
    ClampedLabel* title_;
    ClampedLabel* subtitle_;
    QVariantAnimation* pulse_;
    QVariantAnimation* tint_;
    bool recording_ = false;
    qreal amber_ = 0;
};

// ---- fixed texts ----------------------------------------------------------------------

QString VoiceScreen::tooLongMessage() { return DesktopSpeechService::tooLongMessage(); }

// Sample sentences for different kinds of entry. A chip press puts one into the box and parses it
// like typed text.
QStringList VoiceScreen::testQueries() {
    return {u("Tirmal ji ko ₹450 ka tel udhaar diya"), u("Ramesh ne ₹500 cash jama kiye"),
            u("Dukaan ka bijli bill ₹1200 kharch"), u("20 packet Parle-G add karo rate 10 stock 50"),
            u("Wholesaler se ₹8000 ka maal kharida")};
}

// The keys are lower case, since categoryFor() and rebuildReview() lower-case a draft's category
// before comparing. The list shows them in capitals.
QStringList VoiceScreen::categories() {
    return {QStringLiteral("sales"),       QStringLiteral("general"),     QStringLiteral("rent"),
            QStringLiteral("salary"),      QStringLiteral("electricity"), QStringLiteral("transport"),
            QStringLiteral("chai/food"),   QStringLiteral("internet"),    QStringLiteral("maintenance"),
            QStringLiteral("advertisement"), QStringLiteral("tax"),       QStringLiteral("grocery"),
            QStringLiteral("dairy"),       QStringLiteral("staples")};
}

// One colour per entry type, shared by the badge, the amount and the save button. Types without a
// case of their own get a grey blue.
QColor VoiceScreen::typeColor(EntryType type) {
    switch (type) {
    case EntryType::sale: return QColor(0x4c, 0xaf, 0x50);             // green
    case EntryType::expense: return QColor(0xf4, 0x43, 0x36);          // red
    case EntryType::purchase: return QColor(0x21, 0x96, 0xf3);         // blue
    case EntryType::inventoryAdd: return QColor(0x00, 0x96, 0x88);     // teal
    case EntryType::stockUpdate: return QColor(0xff, 0x98, 0x00);      // orange
    case EntryType::paymentReceived: return QColor(0x67, 0x3a, 0xb7);  // deep purple
    default: return QColor(0x60, 0x7d, 0x8b);
    }
}

// A type without a case of its own shows its plain name in capitals, so a newly added type still
// gets a badge.
QString VoiceScreen::typeBadge(EntryType type) {
    switch (type) {
    case EntryType::sale: return QStringLiteral("SALE");
    case EntryType::expense: return QStringLiteral("EXPENSE");
    case EntryType::purchase: return QStringLiteral("PURCHASE");
    case EntryType::inventoryAdd: return QStringLiteral("INVENTORY");
    case EntryType::stockUpdate: return QStringLiteral("STOCK ADJ");
    case EntryType::paymentReceived: return QStringLiteral("PAYMENT");
    default: return entryTypeName(type).toUpper();
    }
}

QString VoiceScreen::reviewTitle(EntryType type) {
    switch (type) {
    case EntryType::inventoryAdd: return u("📦 New Inventory Product");
    case EntryType::stockUpdate: return u("🔄 Stock Adjustment");
    case EntryType::paymentReceived: return u("💰 Payment Received");
    default: return QStringLiteral("Entry Review & Confirm");
    }
}

// The labels hold a plain "&"; rebuildReview() doubles it when it sets the button's text.
QString VoiceScreen::saveLabel(EntryType type) {
    switch (type) {
    case EntryType::sale: return u("Save Sale & Deduct Stock (बिक्री दर्ज करें)");
    case EntryType::expense: return u("Save Expense (खर्चा दर्ज करें)");
    case EntryType::purchase: return u("Save Purchase & Add Stock (खरीद दर्ज करें)");
    case EntryType::inventoryAdd: return u("Add to Store Inventory (स्टॉक में जोड़ें)");
    case EntryType::stockUpdate: return u("Update Stock (स्टॉक अपडेट करें)");
    case EntryType::paymentReceived: return u("Record Payment (खाता जमा करें)");
    default: return QStringLiteral("Save Entry");
    }
}

// Uses the amount without decimals. saveEntry() passes the entry as written, because the screen's
// draft is gone by then.
QString VoiceScreen::savedNote(const DraftEntry& draft) {
    return u("✓ ") + money::inr(draft.amount, 0) + QStringLiteral(" ka ") + entryTypeName(draft.type) +
           QStringLiteral(" ledger me add ho gaya!");
}

// Picks the category preselected for a draft: its own one trimmed and lower-cased, so " Rent "
// becomes "rent". A missing or blank one falls back by type to "sales" for a sale and "general"
// for the rest; no draft gives "general" too.
QString VoiceScreen::categoryFor(const std::optional<DraftEntry>& draft) {
    if (!draft) return QStringLiteral("general");
    if (draft->category) {
        const QString c = draft->category->trimmed().toLower();
        if (!c.isEmpty()) return c;
    }
    return draft->type == EntryType::sale ? QStringLiteral("sales") : QStringLiteral("general");
}

// ---- construction ---------------------------------------------------------------------

VoiceScreen::VoiceScreen(AppContext& ctx, bool embedded, std::unique_ptr<AudioRecorder> recorder, QWidget* parent)
    : QWidget(parent), ctx_(ctx), embedded_(embedded) {
    setObjectName(QStringLiteral("VoiceScreen"));
    // A caller may pass its own recorder; without one the real microphone recorder is used. Either
    // way the speech service becomes the owner.
    if (!recorder) recorder = std::make_unique<QtAudioRecorder>();
    speech_ = std::make_unique<DesktopSpeechService>(std::move(recorder));

    // 1. The languages, one row that scrolls sideways.
    auto* chipsBox = new QWidget;
    auto* chipsRow = new QHBoxLayout(chipsBox);
    chipsRow->setContentsMargins(0, 2, 0, 2);
    chipsRow->setSpacing(8);
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    for (const QString& code : LocaleProvider::supportedLanguageCodes()) {
        auto* chip = new QToolButton;
        chip->setObjectName(QStringLiteral("voiceLanguageChip"));
        chip->setCheckable(true);
        chip->setText(L10n::nameOf(code));
        // refreshLanguages() compares this property with the current language to find the chip to
        // check; the visible text is just the language's name.
        chip->setProperty("languageCode", code);
        chip->setCursor(Qt::PointingHandCursor);
        chip->setStyleSheet(QStringLiteral("QToolButton { border: 1px solid palette(mid); border-radius: 14px; "
                                           "padding: 4px 12px; } QToolButton:checked { font-weight: 600; "
                                           "border: 2px solid palette(highlight); }"));
        group->addButton(chip);
        chipsRow->addWidget(chip);
        languageChips_ << chip;
        // A press only changes the app's language. The chips are brought in line by
        // refreshLanguages() on the provider's changed signal, which also covers a change made
        // elsewhere. The code is captured by value because the loop variable is gone when the
        // press comes.
        connect(chip, &QToolButton::clicked, this, [this, code] { ctx_.locale.setLanguage(code); });
    }
    chipsRow->addStretch(1);
    languageScroll_ = new QScrollArea;
    languageScroll_->setObjectName(QStringLiteral("voiceLanguages"));
    languageScroll_->setWidget(chipsBox);
    languageScroll_->setWidgetResizable(true);
    languageScroll_->setFrameShape(QFrame::NoFrame);
    languageScroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    languageScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    languageScroll_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    languageScroll_->viewport()->setAutoFillBackground(false);
    chipsBox->setAutoFillBackground(false);
    languageRow_ = languageScroll_;

    // 2. The microphone.
    mic_ = new MicCard;
    // One signal both starts and stops; toggleListening() decides by listening_.
    connect(mic_, &QAbstractButton::clicked, this, &VoiceScreen::toggleListening);

    // 3. The sentence box.
    box_ = new QLineEdit;
    box_->setObjectName(QStringLiteral("voiceSentence"));
    box_->setPlaceholderText(u("Ya yahan likhein: \"5000 maal kharida\""));
    box_->setClearButtonEnabled(true);
    // Enter works even when the Parse button is disabled, so parseEntry() checks the flags itself.
    connect(box_, &QLineEdit::returnPressed, this, [this] { parseEntry(box_->text()); });
    parseButton_ = new QPushButton(QStringLiteral("Parse"));
    parseButton_->setObjectName(QStringLiteral("voiceParse"));
    parseButton_->setProperty("tjxVariant", QStringLiteral("primary"));
    parseButton_->setCursor(Qt::PointingHandCursor);
    // While parsing, the caption is removed to make room for the spinner; the minimum width keeps
    // the button from shrinking.
    parseButton_->setMinimumWidth(88);
    // A layout inside the button centres the spinner on it.
    auto* spinLayout = new QHBoxLayout(parseButton_);
    spinLayout->setContentsMargins(0, 0, 0, 0);
    parseSpinner_ = new SpinnerRing(nullptr, 18);
    parseSpinner_->setObjectName(QStringLiteral("voiceParseSpinner"));
    spinLayout->addWidget(parseSpinner_, 0, Qt::AlignCenter);
    connect(parseButton_, &QPushButton::clicked, this, [this] { parseEntry(box_->text()); });
    auto* boxRow = new QWidget;
    auto* br = new QHBoxLayout(boxRow);
    br->setContentsMargins(0, 0, 0, 0);
    br->setSpacing(8);
    br->addWidget(box_, 1);
    br->addWidget(parseButton_);

    // 4. The test chips.
    QList<QWidget*> chipWidgets;
    for (const QString& q : testQueries()) {
        auto* c = new QPushButton(q);
        c->setObjectName(QStringLiteral("voiceTestChip"));
        c->setProperty("tjxVariant", QStringLiteral("tonal"));
        c->setCursor(Qt::PointingHandCursor);
        connect(c, &QPushButton::clicked, this, [this, q] {
            // The sentence is put into the box first, so the owner sees what was parsed and can
            // edit it and try again.
            box_->setText(q);
            parseEntry(q);
        });
        chips_ << c;
        chipWidgets << c;
    }
    auto* testsTitle = ClampedLabel::styled(u("Quick Voice Tests / तुरंत टेस्ट करें:"), 1, 0.95, QFont::DemiBold);
    // Columns wide enough for the longest sentence (about 330 pixels in the
    // bold chip font): two on a wide window, one on a narrow one.
    auto* testsGrid = new AdaptiveGrid(chipWidgets, 360, 8);

    // 5. The error box and the saved note.
    errorBox_ = new InlineAlert({}, PillTone::Danger, QStringLiteral("i"));
    errorBox_->setObjectName(QStringLiteral("voiceError"));
    noteBox_ = new InlineAlert({}, PillTone::Success, u("✓"));
    noteBox_->setObjectName(QStringLiteral("voiceSaved"));

    // 6. The review card.
    review_ = new QFrame;
    review_->setObjectName(QStringLiteral("voiceReview"));
    auto* rv = new QVBoxLayout(review_);
    rv->setContentsMargins(16, 14, 16, 16);
    rv->setSpacing(10);
    reviewTitle_ = ClampedLabel::styled({}, 2, 1.15, QFont::Bold);
    reviewTitle_->setObjectName(QStringLiteral("voiceReviewTitle"));
    badge_ = new QLabel;
    badge_->setObjectName(QStringLiteral("voiceBadge"));
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(reviewTitle_, 1);
    head->addWidget(badge_, 0, Qt::AlignVCenter);
    rv->addLayout(head);
    // Joins a caption and a value in one widget. The value takes the spare width and sits on the
    // right, and a whole row can be hidden at once, as is done with the quantity.
    const auto pairRow = [](ClampedLabel* key, ClampedLabel* value) {
        auto* w = new QWidget;
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(10);
        key->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        h->addWidget(key, 0, Qt::AlignVCenter);
        h->addWidget(value, 1, Qt::AlignVCenter);
        return w;
    };
    amountLabel_ = ClampedLabel::styled({}, 1, 0.95, QFont::Normal, true);
    amountValue_ = ClampedLabel::styled({}, 1, 1.35, QFont::Bold);
    amountValue_->setObjectName(QStringLiteral("voiceAmount"));
    rv->addWidget(pairRow(amountLabel_, amountValue_));
    itemValue_ = ClampedLabel::styled({}, 2, 1.0, QFont::DemiBold);
    itemValue_->setObjectName(QStringLiteral("voiceItem"));
    // This caption does not change with the type, so it is not kept in a member; reviewRows()
    // repeats the same text and has to match it.
    rv->addWidget(pairRow(ClampedLabel::styled(QStringLiteral("Item / Product:"), 1, 0.95, QFont::Normal, true),
                          itemValue_));
    quantityLabel_ = ClampedLabel::styled({}, 1, 0.95, QFont::Normal, true);
    quantityValue_ = ClampedLabel::styled({}, 1, 1.0, QFont::DemiBold);
    quantityValue_->setObjectName(QStringLiteral("voiceQuantity"));
    quantityRow_ = pairRow(quantityLabel_, quantityValue_);
    rv->addWidget(quantityRow_);
    customerBox_ = new QComboBox;
    customerBox_->setObjectName(QStringLiteral("voiceCustomer"));
    customerField_ = labelled(QStringLiteral("Customer / Party (Optional)"), customerBox_);
    rv->addWidget(customerField_);
    // The signal also fires when the list is rebuilt in code, and filling_ keeps that from
    // overwriting the owner's choice. The first entry carries an empty id, which is stored as no
    // customer.
    connect(customerBox_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (filling_ || i < 0) return;
        const QString id = customerBox_->itemData(i).toString();
        selectedCustomerId_ = id.isEmpty() ? std::nullopt : std::optional<QString>(id);
    });
    categoryBox_ = new QComboBox;
    categoryBox_->setObjectName(QStringLiteral("voiceCategory"));
    rv->addWidget(labelled(QStringLiteral("Category"), categoryBox_));
    // Same guard as for the customer: clearing and refilling the list would otherwise replace
    // selectedCategory_ with whatever entry happens to come first.
    connect(categoryBox_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (filling_ || i < 0) return;
        selectedCategory_ = categoryBox_->itemData(i).toString();
    });
    saveButton_ = new QPushButton;
    saveButton_->setObjectName(QStringLiteral("voiceSave"));
    saveButton_->setCursor(Qt::PointingHandCursor);
    saveButton_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    saveButton_->setMinimumHeight(44);
    connect(saveButton_, &QPushButton::clicked, this, &VoiceScreen::saveEntry);
    rv->addWidget(saveButton_);

    auto* body = new QWidget;
    auto* bv = new QVBoxLayout(body);
    bv->setContentsMargins(0, 0, 0, 0);
    bv->setSpacing(12);
    bv->addWidget(languageScroll_);
    bv->addWidget(mic_);
    bv->addWidget(boxRow);
    bv->addWidget(testsTitle);
    bv->addWidget(testsGrid);
    bv->addWidget(errorBox_);
    bv->addWidget(noteBox_);
    bv->addWidget(review_);
    bv->addStretch(1);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    // Inside another page there is no bar and so no back button; that page provides its own way
    // out.
    if (!embedded_) {
        auto* appBar = new FeatureAppBar(title(), QStringLiteral("Bolkar ya likhkar ledger entry"));
        appBar->setCanGoBack(true);
        connect(appBar, &FeatureAppBar::backRequested, this, &VoiceScreen::backRequested);
        page->addWidget(appBar);
    }
    page->addWidget(new PageBody(body, embedded_), 1);

    connect(&ctx.locale, &LocaleProvider::changed, this, [this] { refreshLanguages(); });
    // The review card's colours are written into style sheets as fixed values, so a new theme
    // needs them built again; update() repaints the page background.
    connect(&ctx.theme, &ThemeProvider::changed, this, [this] {
        rebuildReview();
        update();
    });
    // Needs the chips and the scroll area from above. The three calls after it bring chips, card
    // and buttons to their starting state.
    setTextScale(1.0);
    refreshLanguages();
    rebuildReview();
    refresh();
}

VoiceScreen::~VoiceScreen() {
    // Stops the pulse and any recording (its file deleted) before the
    // widgets go; answers still on their way find the screen gone.
    mic_->stopPulse();
    speech_->dispose();
}

// Closing does not by itself destroy the screen, so it has to be left idle. A running recording is
// cancelled and not transcribed, as nobody is waiting for its text.
void VoiceScreen::closeEvent(QCloseEvent* event) {
    mic_->stopPulse();
    if (listening_) {
        speech_->cancel();
        // Reset before refresh(), which reads it to put the microphone card back to idle.
        listening_ = false;
        refresh();
    }
    QWidget::closeEvent(event);
}

void VoiceScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), AppTheme::colors(this).background);
}

void VoiceScreen::setTextScale(double scale) {
    // The chips' row, with room below it for the sideways scroll bar so that
    // the bar never covers them.
    const int rowHeight = scale > 1.15 ? 48 : 38;
    // At a scale of 1.0 the row is 38 pixels high and the chips 34; above 1.15 they are 48 and 44.
    for (QToolButton* chip : languageChips_) chip->setFixedHeight(rowHeight - 4);
    languageScroll_->setFixedHeight(rowHeight + languageScroll_->horizontalScrollBar()->sizeHint().height());
}

bool VoiceScreen::isPulsing() const { return mic_->isPulsing(); }
QWidget* VoiceScreen::micCard() const { return mic_; }
QString VoiceScreen::micTitle() const { return mic_->titleText(); }
QString VoiceScreen::micSubtitle() const { return mic_->subtitleText(); }

// ---- actions --------------------------------------------------------------------------

void VoiceScreen::toggleListening() {
    // The card is disabled while a sentence is read or saved, so in those phases a tap does not
    // get here.
    if (listening_) stopListening();
    else startListening();
}

// Asks the speech service to record and waits for its answer before the screen counts as
// listening.
void VoiceScreen::startListening() {
    // One recording at a time; none while a sentence is still being read.
    if (listening_ || starting_ || parsing_ || saving_) return;
    // Covers the time between this request and the service's answer, when listening_ is still
    // false and a second tap would start another recording.
    starting_ = true;
    QPointer<VoiceScreen> self(this);
    speech_->start([self](const std::optional<QString>& message) {
        if (!self) return;
        self->starting_ = false;
        // A message means the recording did not start: only the error is shown, and a draft under
        // review stays.
        if (message) {
            self->listening_ = false;
            self->error_ = *message;
        } else {
            // The recording runs, so everything left from the previous sentence is dropped: text,
            // draft, error and saved note.
            self->listening_ = true;
            self->transcript_.clear();
            self->setDraft(std::nullopt);
            self->error_.reset();
            self->note_.clear();
            self->mic_->setRecording(true);
        }
        self->refresh();
    });
}

// Ends the recording and passes the transcript on to parseEntry(). The time spent transcribing
// counts as parsing, which keeps box, chips and microphone locked until the answer comes.
void VoiceScreen::stopListening() {
    mic_->setRecording(false);
    // Without a running recording there is nothing to transcribe; the card has been set to idle
    // all the same.
    if (!listening_) return;
    listening_ = false;
    // Set together with clearing listening_ and before refresh(), so there is no moment in between
    // when the controls are enabled.
    parsing_ = true;
    refresh();
    QPointer<VoiceScreen> self(this);
    // The language is the one chosen when the recording stops, not the one at its start.
    speech_->stopAndTranscribe(ctx_.locale.languageCode(), [self](const SpeechOutcome& outcome) {
        if (!self) return;
        // Has to be cleared before the call to parseEntry() below, which returns at once while
        // parsing_ is set.
        self->parsing_ = false;
        if (outcome.error) {
            self->error_ = *outcome.error;
            self->refresh();
            return;
        }
        self->transcript_ = outcome.text.value_or(QString());
        // The transcript goes into the box, so a misheard word can be corrected by hand and parsed
        // again.
        self->box_->setText(self->transcript_);
        self->refresh();
        self->parseEntry(self->transcript_);
    });
}

// The common entrance for Enter, the Parse button, the test chips and the transcript. Blank text
// and calls during another step are ignored without a message.
void VoiceScreen::parseEntry(const QString& text) {
    if (text.trimmed().isEmpty() || parsing_ || saving_ || listening_) return;
    note_.clear();
    // Typed text has the same limit as a transcript. The length counts QString's UTF-16 units, so
    // an emoji usually takes two or more.
    if (text.size() > DesktopSpeechService::kMaxTranscriptChars) {
        // Nothing is parsed or written; the text stays in the box to shorten.
        error_ = tooLongMessage();
        refresh();
        return;
    }
    // Set before the request, so that even an answer given during the call finds it set and can
    // clear it.
    parsing_ = true;
    error_.reset();
    refresh();
    QPointer<VoiceScreen> self(this);
    // The answer may come later, when the screen is gone; hence the check of self before anything
    // is touched.
    ctx_.state.draftFromVoice(text, [self](std::optional<DraftEntry> draft) {
        if (!self) return;
        self->parsing_ = false;
        // Also called when nothing was understood: the empty draft removes the previous review, so
        // an old entry cannot be saved by mistake for the new sentence.
        self->setDraft(draft);
        if (!draft) self->error_ = notUnderstoodMessage();
        self->refresh();
    });
}

// The category has to be chosen before rebuildReview(), which reads it to preselect the list.
// Visibility is left to the caller, who ends with refresh().
void VoiceScreen::setDraft(const std::optional<DraftEntry>& draft) {
    draft_ = draft;
    selectedCategory_ = categoryFor(draft);
    rebuildReview();
}

void VoiceScreen::saveEntry() {
    // One press, one write: further presses (a double click, Enter on the
    // button) while this one runs or after it find no draft to save.
    if (!draft_ || saving_ || parsing_) return;
    saving_ = true;
    refresh();

    // A copy, so that the choices made on the card do not alter the draft if the write fails, and
    // so that the note can still be built after draft_ is reset.
    DraftEntry entry = *draft_;
    if (selectedCategory_) entry.category = *selectedCategory_;
    // A customer removed since it was chosen is not written.
    std::optional<QString> customerId = selectedCustomerId_;
    if (customerId) {
        bool exists = false;
        // The id is looked up in the current customers, because the list may have changed since
        // the card was filled.
        for (const Customer& c : ctx_.state.customers()) exists = exists || c.id == *customerId;
        if (!exists) customerId.reset();
    }
    // Entries about stock have no customer field on the card, so a choice left over from an
    // earlier draft must not travel along.
    if (entry.type == EntryType::inventoryAdd || entry.type == EntryType::stockUpdate) customerId.reset();

    // commitEntry() may lead to this screen being deleted; the pointer is tested on both ways out,
    // before any member is used.
    QPointer<VoiceScreen> self(this);
    bool written = false;
    try {
        written = ctx_.state.commitEntry(entry, customerId);
    } catch (const std::exception& e) {
        if (!self) return;
        // Nothing was written: the draft stays to try again.
        saving_ = false;
        error_ = ownerMessage(QStringLiteral("Entry save nahi ho payi"), e);
        refresh();
        return;
    }
    if (!self) return;
    saving_ = false;
    // No exception, but nothing written either: the item was not found. The draft stays on the
    // card and the message names the item.
    if (!written) {
        error_ = entry.item + QStringLiteral(" nahi mila. Naya item add kar sakte hain.");
        refresh();
        return;
    }
    // The draft is spent: it cannot be saved again. The chosen category
    // stays until the next parse sets it.
    draft_.reset();
    // Without a draft this only renews the frame's style; the refresh() below is what hides the
    // card.
    rebuildReview();
    transcript_.clear();
    box_->clear();
    selectedCustomerId_.reset();
    error_.reset();
    note_ = savedNote(entry);
    refresh();
    // Emitted last, when the flags, the fields and the note are already in their final state.
    Q_EMIT saved(note_);
}

// ---- showing --------------------------------------------------------------------------

void VoiceScreen::refreshLanguages() {
    // Checks the chip that matches the current language. setChecked() does not emit clicked, so
    // this cannot set the language again.
    const QString current = ctx_.locale.languageCode();
    for (QToolButton* chip : languageChips_) {
        const bool on = chip->property("languageCode").toString() == current;
        chip->setChecked(on);
        // Scrolls the chosen chip into view with 8 pixels to spare. Before the screen is shown the
        // chips have no final positions, so scrolling is skipped then.
        if (on && isVisible()) languageScroll_->ensureWidgetVisible(chip, 8, 0);
    }
}

void VoiceScreen::refreshMic() {
    // Repeated calls with the same value return early in the card, so a refresh during a recording
    // does not restart the animation.
    mic_->setRecording(listening_);
    if (listening_) {
        const QString waiting = embedded_ ? u("Bolte rahiye…") : u("Bolte rahiye… background noise filter on");
        mic_->setTexts(u("Sun rahe hain… (Tap to Stop)"), transcript_.isEmpty() ? waiting : transcript_);
    } else {
        mic_->setTexts(u("Tap karke Boliye (Speak Entry)"),
                       u("Desktop mode: bolne ke baad mic dobara tap karein — entry transcribe hogi.\n"
                         "Example: \"Ramesh ko 500 rupaye diye\""));
    }
    // Not disabled while listening, since the same card has to take the tap that stops the
    // recording.
    mic_->setEnabled(!parsing_ && !saving_);
}

// Derives the state of all controls from the flags, draft_, error_ and note_. It does not refill
// the review card; rebuildReview() does that when the draft or the theme changes.
void VoiceScreen::refresh() {
    refreshMic();
    parseButton_->setEnabled(!parsing_ && !saving_ && !listening_);
    // The caption gives way to the spinner, which sits in the middle of the same button.
    parseButton_->setText(parsing_ ? QString() : QStringLiteral("Parse"));
    parseSpinner_->setVisible(parsing_);
    for (QPushButton* c : chips_) c->setEnabled(!parsing_ && !saving_ && !listening_);
    errorBox_->setText(errorText());
    errorBox_->setVisible(error_.has_value());
    noteBox_->setText(note_);
    noteBox_->setVisible(!note_.isEmpty());
    review_->setVisible(draft_.has_value());
    // Mirrors the guard in saveEntry(); the two have to be changed together.
    saveButton_->setEnabled(draft_.has_value() && !saving_ && !parsing_);
}

void VoiceScreen::rebuildReview() {
    const ThemeColors& c = AppTheme::colors(this);
    // The style is set before the test for a draft, so the frame follows a theme change even while
    // hidden. The selector names the frame by its id, which keeps border and background off the
    // labels inside it.
    review_->setStyleSheet(QStringLiteral("QFrame#voiceReview { background: %1; border: 1px solid %2; "
                                          "border-radius: 16px; }")
                               .arg(c.surface.name(), c.border.name()));
    if (!draft_) return;
    const DraftEntry& d = *draft_;
    const QColor color = typeColor(d.type);

    reviewTitle_->setText(reviewTitle(d.type));
    badge_->setText(typeBadge(d.type));
    badge_->setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; border-radius: 8px; "
                                         "padding: 3px 9px; font-weight: 700; }")
                              .arg(color.name()));

    const bool inventory = d.type == EntryType::inventoryAdd;
    amountLabel_->setText(inventory ? QStringLiteral("Selling Price / Unit:") : QStringLiteral("Amount:"));
    // For a new product the price per unit is of interest: with a rate of 10 the row shows ₹10.
    // Without a rate, and for all other types, it shows the draft's amount.
    amountValue_->setText(money::inr(inventory && d.rate > 0 ? d.rate : d.amount, 0));
    amountValue_->setColor(color);
    itemValue_->setText(d.item);

    // A single piece is not worth a row for a sale or an expense; for stock entries the quantity
    // is the point and is shown even when it is 1.
    const bool showQuantity = inventory || d.type == EntryType::stockUpdate || d.quantity > 1;
    quantityRow_->setVisible(showQuantity);
    quantityLabel_->setText(d.type == EntryType::stockUpdate ? QStringLiteral("Stock Adjustment:")
                                                             : QStringLiteral("Stock Quantity:"));
    quantityValue_->setText(quantityText(d.quantity) + QLatin1Char(' ') + d.unit);

    // From here to the reset below, index changes come from code: clear() and the first addItem()
    // both fire the signal, and the handlers must not take that for a choice by the owner.
    filling_ = true;
    const QList<Customer>& customers = ctx_.state.customers();
    // Hidden when there is nobody to choose from and for stock entries, the same types for which
    // saveEntry() drops the customer.
    const bool showCustomers = !customers.isEmpty() && !inventory && d.type != EntryType::stockUpdate;
    customerField_->setVisible(showCustomers);
    customerBox_->clear();
    customerBox_->addItem(QStringLiteral("Direct Counter / General"), QString());
    // Stays at the first entry, the general one, unless the chosen customer is still in the list.
    // count() - 1 is the position just added.
    int shown = 0;
    for (const Customer& cu : customers) {
        customerBox_->addItem(cu.name, cu.id);
        if (selectedCustomerId_ && cu.id == *selectedCustomerId_) shown = customerBox_->count() - 1;
    }
    customerBox_->setCurrentIndex(shown);

    QStringList choices = categories();
    QString current = selectedCategory_.value_or(QString()).trimmed().toLower();
    if (current.isEmpty()) current = QStringLiteral("general");
    // A category that is not in the fixed list is added at the end for this draft, so it is kept.
    // It also means indexOf() below finds a match and does not return -1.
    if (!choices.contains(current)) choices << current;
    categoryBox_->clear();
    // Shown in capitals, while the item data holds the lower-case key that goes into the entry.
    for (const QString& choice : choices) categoryBox_->addItem(choice.toUpper(), choice);
    categoryBox_->setCurrentIndex(static_cast<int>(choices.indexOf(current)));
    filling_ = false;

    // "&" would mark a shortcut letter on a button: doubled to show as itself.
    saveButton_->setText(QString(saveLabel(d.type)).replace(QLatin1Char('&'), QStringLiteral("&&")));
    // The button takes the entry type's colour. Its own style sheet needs a rule for the disabled
    // state, or it would look just as active while saving.
    saveButton_->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 12px; "
                       "padding: 10px 16px; font-weight: 700; } QPushButton:disabled { background: %2; }")
            .arg(color.name(), AppTheme::blend(color, c.surface, 0.45).name()));
}

// Reads the rows back from the labels, so it gives what is on the card and not what the draft
// holds.
QList<QPair<QString, QString>> VoiceScreen::reviewRows() const {
    QList<QPair<QString, QString>> out;
    if (!draft_) return out;
    out << qMakePair(amountLabel_->text(), amountValue_->text());
    out << qMakePair(QStringLiteral("Item / Product:"), itemValue_->text());
    // isHidden() asks whether the row itself was hidden; isVisible() would also be false whenever
    // the screen is not on display.
    if (!quantityRow_->isHidden()) out << qMakePair(quantityLabel_->text(), quantityValue_->text());
    return out;
}

// The labels keep their last texts when the draft goes, as rebuildReview() returns early then; so
// draft_ decides whether there is a title to report.
QString VoiceScreen::shownReviewTitle() const { return draft_ ? reviewTitle_->text() : QString(); }
QString VoiceScreen::shownBadge() const { return draft_ ? badge_->text() : QString(); }

}  // namespace tijorix::ui
