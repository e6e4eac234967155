/*
 * Runs the assistant's chat page: a welcome page with ready questions, the conversation, and the
 * input bar. Typed text, the Enter key and suggestions all go through ask(), which stores the
 * question, adds its row, and hands it with the shop's figures to the service; the callback adds
 * the reply the same way. messages_ and loading_ hold the state, and updateState() derives the
 * visible page, buttons and waiting dots from them, so it must follow a change to either. Rows are
 * built from messages_ and can be rebuilt from it.
 */
#include "ai/ai_screen.h"

#include "ai/ai_chat_bubbles.h"
#include "ai/ai_markdown.h"
#include "ai/ai_service.h"
#include "ai/store_context.h"
#include "app/app_context.h"
#include "billing/share_helper.h"
#include "components/icon_badge.h"
#include "components/inline_alert.h"
#include "components/spinner_ring.h"
#include "foundation/money.h"
#include "platform/clipboard.h"
#include "platform/platform.h"
#include "records/period_figures.h"
#include "settings/theme_provider.h"
#include "state/app_state.h"
#include "theme/app_theme.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace tijorix::ui {

namespace {

// Muted text uses a palette role rather than a fixed colour, so it follows the theme. The label
// has no parent until the caller adds it to a layout.
QLabel* textLabel(const QString& text, qreal pt, bool bold, bool muted, const char* name = nullptr) {
    auto* l = new QLabel(text);
    if (name) l->setObjectName(QString::fromLatin1(name));
    QFont f = AppTheme::uiFont(pt);
    if (bold) f.setWeight(QFont::Bold);
    l->setFont(f);
    l->setWordWrap(true);
    if (muted) l->setForegroundRole(QPalette::PlaceholderText);
    return l;
}

// An emoji drawn as a button's icon.
QIcon glyphIcon(const QString& glyph) {
    QPixmap pm(32, 32);
    // A new pixmap's contents are undefined, so it must be cleared before drawing.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    QFont f = AppTheme::uiFont();
    f.setPixelSize(22);
    p.setFont(f);
    p.drawText(pm.rect(), Qt::AlignCenter, glyph);
    return QIcon(pm);
}

// A row holding a bubble at one side, with the wider margin on the other.
QWidget* sideRow(QWidget* bubble, bool right) {
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    if (right) h->addStretch(1);
    // The stretches of 5 and 1 leave about a sixth of the row blank: in a 600 px row a bubble can
    // take about 500 px.
    h->addWidget(bubble, 5);
    if (!right) h->addStretch(1);
    return row;
}

// A suggestion button whose text stays on one line, cut with an ellipsis.
class SuggestionButton : public QPushButton {
public:
    // full_ keeps the whole question, since the button's own text is overwritten with the
    // shortened form; the tooltip shows it uncut.
    explicit SuggestionButton(const QString& text) : QPushButton(text), full_(text) {
        setToolTip(text);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setMinimumWidth(60);
        setProperty("tjxVariant", QStringLiteral("tonal"));
        setCursor(Qt::PointingHandCursor);
    }
    // Reports a small fixed width, so a long question can be shortened instead of forcing the page
    // wider.
    QSize minimumSizeHint() const override { return {60, QPushButton::minimumSizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent* e) override {
        QPushButton::resizeEvent(e);
        // Always cuts from full_, so text comes back when the button widens. 28 px are set aside
        // from the width: a 300 px button gives the text 272 px. The floor of 20 px applies below
        // a width of 48.
        setText(fontMetrics().elidedText(full_, Qt::ElideRight, std::max(20, width() - 28)));
    }

private:
    QString full_;
};

}  // namespace

// Each entry is both a button's label and the question sent when it is pressed.
QStringList AiScreen::suggestions() {
    return {QStringLiteral("Is mahine kitna profit hua?"), QStringLiteral("Mera kaunsa kharcha sabse zyada hai?"),
            QStringLiteral("Kis customer par sabse zyada udhaar hai?"),
            QStringLiteral("GSTR-1 file karne ke liye kya tayari karni hogi?")};
}

QString AiScreen::tooLongText() {
    // Takes the number from the same constant that ask() checks, so message and limit agree.
    return QStringLiteral("Sawal bahut lamba hai — ") + money::grouped(kMaxQuestionChars, 0) +
           QStringLiteral(" aksharon tak likhiye. Aapka text field mein hi hai; chhota karke bhejiye.");
}

AiScreen::AiScreen(AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("AiScreen"));

    body_ = new QStackedWidget;
    // The welcome page must be added first and the chat second: updateState() and isWelcomeShown()
    // rely on indexes 0 and 1.
    body_->addWidget(buildWelcome());

    chatCanvas_ = new QWidget;
    chatCanvas_->setObjectName(QStringLiteral("aiChatList"));
    rows_ = new QVBoxLayout(chatCanvas_);
    rows_->setContentsMargins(14, 12, 14, 12);
    rows_->setSpacing(10);
    // The stretch takes up spare height above the rows, so a short conversation sits at the
    // bottom, near the input.
    rows_->addStretch(1);
    typing_ = new TypingBubble;
    typingRow_ = sideRow(typing_, false);
    typingRow_->setVisible(false);
    // The typing row stays last in the layout for the screen's whole life; addRow() uses its
    // position as the place to insert.
    rows_->addWidget(typingRow_);
    chatScroll_ = new QScrollArea;
    chatScroll_->setObjectName(QStringLiteral("aiChatScroll"));
    chatScroll_->setWidgetResizable(true);
    chatScroll_->setFrameShape(QFrame::NoFrame);
    chatScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chatScroll_->setWidget(chatCanvas_);
    // Must come after setWidget(), which turns the widget's background filling on. With it off
    // here and on the viewport, the colour painted by paintEvent() shows through.
    chatCanvas_->setAutoFillBackground(false);
    chatScroll_->viewport()->setAutoFillBackground(false);
    body_->addWidget(chatScroll_);

    note_ = new InlineAlert({}, PillTone::Success, QStringLiteral("✓"));
    note_->setObjectName(QStringLiteral("aiNote"));
    note_->iconBadge()->setVisible(false);
    note_->setVisible(false);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(buildHeader());
    page->addWidget(body_, 1);
    auto* noteBox = new QWidget;
    auto* nl = new QVBoxLayout(noteBox);
    nl->setContentsMargins(14, 0, 14, 4);
    nl->addWidget(note_);
    page->addWidget(noteBox);
    page->addWidget(buildInputBar());

    connect(&ctx_.theme, &ThemeProvider::changed, this, [this] {
        // Answers carry their colours in their HTML, so each is converted again; update() then
        // repaints the page background.
        for (AnswerBubble* b : answerBubbles()) b->restyle();
        update();
    });
    // Needs the header and the input bar to be built, as it touches clear_, send_ and
    // sendSpinner_.
    updateState();
}

QWidget* AiScreen::buildHeader() {
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("aiHeader"));
    auto* h = new QHBoxLayout(header);
    h->setContentsMargins(16, 12, 12, 10);
    h->setSpacing(10);
    auto* icon = new IconBadge(QStringLiteral("🧠"), 40, IconBadge::Shape::Circle);
    icon->setTone(PillTone::Primary);
    h->addWidget(icon);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    titles->addWidget(textLabel(titleText(), 13, true, false, "aiTitle"));
    titles->addWidget(textLabel(QStringLiteral("Instant Financial & Tax Advisor"), 9.5, false, true, "aiSubtitle"));
    h->addLayout(titles, 1);
    clear_ = new QPushButton(QStringLiteral("Clear"));
    clear_->setObjectName(QStringLiteral("aiClear"));
    clear_->setToolTip(QStringLiteral("Baatcheet saaf karein"));
    clear_->setProperty("tjxVariant", QStringLiteral("text"));
    clear_->setCursor(Qt::PointingHandCursor);
    clear_->setIcon(glyphIcon(QStringLiteral("🧹")));
    connect(clear_, &QPushButton::clicked, this, &AiScreen::clear);
    h->addWidget(clear_);
    return header;
}

QWidget* AiScreen::buildWelcome() {
    auto* inner = new QWidget;
    inner->setObjectName(QStringLiteral("aiWelcome"));
    auto* v = new QVBoxLayout(inner);
    v->setContentsMargins(24, 24, 24, 24);
    v->setSpacing(10);
    // Weighed against the stretch of 2 at the end, this puts a third of the spare height above the
    // content: of 300 px, 100 above and 200 below.
    v->addStretch(1);
    auto* brain = new IconBadge(QStringLiteral("🧠"), 84, IconBadge::Shape::Circle);
    brain->setTone(PillTone::Primary);
    v->addWidget(brain, 0, Qt::AlignHCenter);
    auto* hello = textLabel(QStringLiteral("Namaste! Main aapka AI Sahayak hoon"), 14, true, false, "aiHello");
    hello->setAlignment(Qt::AlignHCenter);
    v->addWidget(hello);
    auto* how = textLabel(QStringLiteral("Profit, udhaar, GST, stock — sab kuch Hindi mein puchiye.\n"
                                         "Jawaab clean markdown format mein milega."),
                          10, false, true, "aiHow");
    how->setAlignment(Qt::AlignHCenter);
    v->addWidget(how);
    v->addSpacing(8);
    for (const QString& s : suggestions()) {
        auto* b = new SuggestionButton(s);
        b->setObjectName(QStringLiteral("aiSuggestion"));
        // Captures the full question, because the button's text may have been cut with an
        // ellipsis.
        connect(b, &QPushButton::clicked, this, [this, s] { ask(s); });
        suggestionButtons_ << b;
        v->addWidget(b);
    }
    v->addStretch(2);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(inner);
    inner->setMaximumWidth(16777215);
    scroll->viewport()->setAutoFillBackground(false);
    inner->setAutoFillBackground(false);
    return scroll;
}

QWidget* AiScreen::buildInputBar() {
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("aiInputBar"));
    auto* h = new QHBoxLayout(bar);
    h->setContentsMargins(14, 6, 14, 12);
    h->setSpacing(8);
    input_ = new QPlainTextEdit;
    input_->setObjectName(QStringLiteral("aiInput"));
    input_->setPlaceholderText(QStringLiteral("Apna sawal likhiye… (Hindi/Hinglish/English)"));
    input_->setTabChangesFocus(true);
    input_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    input_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets eventFilter() see key presses before the field does, so that Enter can send.
    input_->installEventFilter(this);
    connect(input_, &QPlainTextEdit::textChanged, this, &AiScreen::fitInput);
    h->addWidget(input_, 1);

    send_ = new QToolButton;
    send_->setObjectName(QStringLiteral("aiSend"));
    send_->setText(QStringLiteral("➤"));
    send_->setToolTip(QStringLiteral("Send"));
    send_->setAccessibleName(QStringLiteral("Send"));
    send_->setFixedSize(44, 44);
    send_->setCursor(Qt::PointingHandCursor);
    send_->setStyleSheet(QStringLiteral("QToolButton#aiSend { border-radius: 22px; color: white; font-size: 18px; "
                                        "background: #0D9488; } QToolButton#aiSend:disabled { background: #94A3B8; }"));
    connect(send_, &QToolButton::clicked, this, [this] { ask(input_->toPlainText()); });
    // The spinner is a child of the button, outside any layout, so it is placed by hand: (44 - 22)
    // / 2 = 11 px from each edge centres it.
    sendSpinner_ = new SpinnerRing(send_, 22);
    sendSpinner_->setColor(Qt::white);
    sendSpinner_->move(11, 11);
    sendSpinner_->setVisible(false);
    h->addWidget(send_, 0, Qt::AlignBottom);
    // Sets the first height; textChanged has not fired yet for the empty field.
    fitInput();
    return bar;
}

void AiScreen::fitInput() {
    // One to three lines high, then it scrolls.
    const QFontMetrics fm(input_->font());
    int lines = 0;
    // Counts lines as wrapped, not just paragraphs: a paragraph wrapped over two lines plus a
    // short one makes 3. A block that is not laid out yet may report 0 lines and is counted as 1.
    for (QTextBlock b = input_->document()->begin(); b.isValid(); b = b.next())
        lines += std::max(1, b.layout() ? b.layout()->lineCount() : 1);
    lines = std::clamp(lines, 1, 3);
    // Adds what surrounds the text: the frame and document margin on both sides, plus 4 px. A
    // frame of 1 and a margin of 4 give 2 + 8 + 4 = 14.
    const int frame = 2 * input_->frameWidth() + static_cast<int>(2 * input_->document()->documentMargin()) + 4;
    input_->setFixedHeight(lines * fm.lineSpacing() + frame);
}

bool AiScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == input_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Covers both the main and the keypad Enter. With Shift held the key passes on to the
        // field, which starts a new line.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !(key->modifiers() & Qt::ShiftModifier)) {
            ask(input_->toPlainText());  // the field's "send" action
            // Consumes the key, so no line break is put into the field, even when ask() declined
            // the text.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QString AiScreen::storeContext() const {
    const AppState& s = ctx_.state;
    // Read afresh for each question, so the assistant gets the figures as they stand at sending.
    return assistantStoreContext(s.stats(), s.customers(), s.items().size(), s.periodFigures().invoicesAll.count);
}

void AiScreen::ask(const QString& question) {
    const QString q = question.trimmed();
    // One question at a time: while an answer is awaited, the call does nothing and the typed text
    // stays in the field.
    if (q.isEmpty() || loading_) return;
    // size() counts UTF-16 units, so many emoji count as two. Returning here, before the field is
    // cleared, is what keeps the owner's text there, as the note says.
    if (q.size() > kMaxQuestionChars) {
        showNote(tooLongText(), false);
        return;
    }
    const ChatMsg mine{true, q};
    messages_ << mine;
    addRow(mine);
    // Set before the service is called, so that a callback run within that call would still leave
    // loading_ false at the end.
    loading_ = true;
    input_->clear();
    // The question is already in messages_, so this switches from the welcome page to the chat and
    // shows the typing dots.
    updateState();
    scrollToBottom();

    // The answer may come after the screen is destroyed; QPointer then turns null, where a plain
    // pointer would dangle.
    QPointer<AiScreen> self(this);
    ctx_.state.aiService().askBusiness(q, storeContext(), [self](const QString& answer) {
        if (!self) return;  // the screen was closed: the answer is dropped
        self->loading_ = false;
        const ChatMsg reply{false, answer};
        self->messages_ << reply;
        self->addRow(reply);
        self->updateState();
        self->scrollToBottom();
        // Emitted last, so listeners find the reply stored, its row in place and loading off.
        Q_EMIT self->answered();
    });
}

void AiScreen::clear() {
    // Emptied first, because rebuildRows() draws whatever the list still holds.
    messages_.clear();
    rebuildRows();
    updateState();
}

// Only builds the widgets and leaves messages_ alone, so ask() can use it for a new message and
// rebuildRows() for stored ones.
void AiScreen::addRow(const ChatMsg& msg) {
    QWidget* row = nullptr;
    if (msg.isUser) {
        row = sideRow(new QuestionBubble(msg.text), true);
    } else {
        auto* bubble = new AnswerBubble(msg.text);
        connect(bubble, &AnswerBubble::copyRequested, this, [this](const QString& text) {
            Platform::clipboard().setText(text);
            showNote(copiedText(), true);
        });
        connect(bubble, &AnswerBubble::shareRequested, this, [this](const QString& text) {
            QString error;
            if (!ShareHelper::shareText(text, shareSubject(), &error))
                showNote(error.isEmpty() ? QStringLiteral("Share nahi ho paya. Copy karke bhejiye.") : error, false);
        });
        connect(bubble, &AnswerBubble::linkActivated, this, &AiScreen::activateLink);
        row = sideRow(bubble, false);
    }
    // Marks the row as a message, so rebuildRows() can tell it from the typing row, which must
    // survive.
    row->setProperty("chatRow", true);
    // Before the stretch's end: rows sit above the typing bubble.
    rows_->insertWidget(rows_->indexOf(typingRow_), row);
}

void AiScreen::rebuildRows() {
    // Goes from the end to the start, so removing a row does not shift the indexes still to be
    // visited.
    for (int i = rows_->count() - 1; i >= 0; --i) {
        QWidget* w = rows_->itemAt(i)->widget();
        // The stretch has no widget and gives null here. Deleting a row also deletes the bubble
        // inside it.
        if (w && w->property("chatRow").toBool()) {
            rows_->removeWidget(w);
            delete w;
        }
    }
    for (const ChatMsg& m : messages_) addRow(m);
}

void AiScreen::updateState() {
    const bool empty = messages_.isEmpty();
    clear_->setVisible(!empty);
    body_->setCurrentIndex(empty ? 0 : 1);
    // The dots belong to the chat page, so they are shown only when there is a conversation; the
    // send button follows loading_ alone.
    typingRow_->setVisible(loading_ && !empty);
    send_->setEnabled(!loading_);
    // The arrow is blanked while loading, so it does not show behind the spinner.
    send_->setText(loading_ ? QString() : QStringLiteral("➤"));
    sendSpinner_->setVisible(loading_);
}

void AiScreen::scrollToBottom() {
    QPointer<AiScreen> self(this);
    // Waits for the event loop, so that the layout can take in the new row first; the bar's
    // maximum would otherwise still be that of the old content.
    QTimer::singleShot(0, this, [self] {
        if (!self || !self->chatScroll_->isVisible()) return;
        QScrollBar* bar = self->chatScroll_->verticalScrollBar();
        if (!AppTheme::animationsEnabled()) {
            // With animations off, the view jumps straight to the end.
            bar->setValue(bar->maximum());
            return;
        }
        // The bar owns the animation, so it cannot outlive its target; it also deletes itself when
        // done. The end value is the maximum at the start and does not follow later growth.
        auto* anim = new QPropertyAnimation(bar, "value", bar);
        anim->setDuration(280);
        anim->setEasingCurve(QEasingCurve::OutCubic);
        anim->setStartValue(bar->value());
        anim->setEndValue(bar->maximum());
        anim->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

void AiScreen::activateLink(const QString& target) {
    // Never opened here: a web address goes to the clipboard, anything else
    // (javascript:, file:, mail or app links) is left alone.
    if (!aimarkdown::isCopyableLink(target)) return;
    // Trimmed as in the check above, so the text copied is the one that was checked.
    Platform::clipboard().setText(target.trimmed());
    showNote(linkCopiedText(), true);
}

void AiScreen::showNote(const QString& text, bool ok) {
    note_->flash(text, ok ? PillTone::Success : PillTone::Danger);
}

// isVisibleTo(this) asks whether the note would show if the screen did, so the result does not
// depend on the screen itself being on display.
QString AiScreen::noteText() const { return note_->isVisibleTo(this) ? note_->text() : QString(); }
bool AiScreen::isTypingShown() const { return typingRow_->isVisibleTo(this); }
bool AiScreen::isWelcomeShown() const { return body_->currentIndex() == 0; }

QList<AnswerBubble*> AiScreen::answerBubbles() const {
    QList<AnswerBubble*> out;
    // The search is recursive, which it must be: each bubble sits inside a row widget, not
    // directly on the canvas.
    for (AnswerBubble* b : chatCanvas_->findChildren<AnswerBubble*>()) out << b;
    return out;
}

void AiScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), AppTheme::colors(this).background);
}

}  // namespace tijorix::ui
