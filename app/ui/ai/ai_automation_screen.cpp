/*
 * Builds a page of cards for a daily business recap, three stored automation switches and a list
 * of sample voice commands. The recap runs from the database figures through a question to the AI
 * service to a formatted text, with `generating_` and `summary_` as its state and updateSummary()
 * bringing the widgets into line with them. The switches write through to AutomationSettings as
 * soon as they are toggled and are turned back if that fails. Failures and share results appear in
 * the one note under the banner. The build methods create the widgets that updateSummary() uses,
 * so they have to run before it.
 */
#include "ai/ai_automation_screen.h"

#include "ai/ai_service.h"
#include "ai/automation_settings.h"
#include "app/app_context.h"
#include "billing/share_helper.h"
#include "components/clamped_label.h"
#include "components/feature_app_bar.h"
#include "components/icon_badge.h"
#include "components/inline_alert.h"
#include "components/page_body.h"
#include "components/section_card.h"
#include "components/spinner_ring.h"
#include "components/toggle_switch.h"
#include "foundation/owner_message.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "services/app_services.h"
#include "settings/theme_provider.h"
#include "state/app_state.h"
#include "theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tijorix::ui {

namespace {

// Shorthand for the page's labels; the text is limited to `lines` lines, three unless the caller
// says otherwise.
ClampedLabel* text(const QString& t, qreal scale = 1.0, bool bold = false, bool muted = false, int lines = 3) {
    return ClampedLabel::styled(t, lines, scale, bold ? QFont::DemiBold : QFont::Normal, muted);
}

// Stacks the widgets in the given order. Adding them to the layout makes `w` their parent, so they
// are deleted along with it.
QWidget* column(std::initializer_list<QWidget*> widgets, int spacing) {
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(spacing);
    for (QWidget* child : widgets) v->addWidget(child);
    return w;
}

// The teal banner at the top of the page.
class HubBanner : public QWidget {
public:
    HubBanner() {
        setObjectName(QStringLiteral("automationBanner"));
        auto* title = new QLabel(QStringLiteral("⚡ Intelligent Automation"));
        QFont tf = AppTheme::uiFont(13);
        tf.setWeight(QFont::Bold);
        title->setFont(tf);
        auto* sub = new QLabel(QStringLiteral("Zero-effort bookkeeping, automated reminders & instant reports"));
        sub->setWordWrap(true);
        sub->setFont(AppTheme::uiFont(9.5));
        // The labels are transparent so that the gradient painted by the banner shows behind the
        // white text.
        for (QLabel* l : {title, sub}) l->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
        auto* v = new QVBoxLayout(this);
        v->setContentsMargins(18, 14, 18, 14);
        v->setSpacing(4);
        v->addWidget(title);
        v->addWidget(sub);
    }

protected:
    // The brand colour is looked up at each paint, so a repaint after a theme change picks up the
    // new one. The second gradient colour is fixed and does not follow the theme. Filling a
    // rounded path instead of the rectangle leaves the corners to the background.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ThemeColors& c = AppTheme::colors(this);
        QLinearGradient g(rect().topLeft(), rect().bottomRight());
        g.setColorAt(0, c.brand);
        g.setColorAt(1, QColor(0x4F, 0x46, 0xE5));
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 16, 16);
        p.fillPath(path, g);
    }
};

// One spoken command: the words in quotes above what they do.
QWidget* commandTile(const QString& description, const QColor& color, const QString& icon, const QString& command) {
    auto* tile = new QWidget;
    tile->setObjectName(QStringLiteral("voiceCommandTile"));
    auto* h = new QHBoxLayout(tile);
    h->setContentsMargins(10, 8, 10, 8);
    h->setSpacing(10);
    auto* badge = new QLabel(icon);
    badge->setFixedWidth(28);
    badge->setAlignment(Qt::AlignCenter);
    h->addWidget(badge);
    auto* said = text(QStringLiteral("🎤 \"") + command + QStringLiteral("\""), 1.0, true, false, 2);
    auto* does = text(description, 0.9, false, false, 2);
    // The colour is set on this label's palette alone, so the spoken words above it keep the
    // normal text colour.
    QPalette pal = does->palette();
    pal.setColor(QPalette::WindowText, color);
    does->setPalette(pal);
    h->addWidget(column({said, does}, 2), 1);
    // The selector names the tile, which keeps the border off the labels inside it. A bare QWidget
    // rule would draw a frame around each of them too. QColor::name() gives the form a style sheet
    // needs, such as #16a34a for the green tile.
    tile->setStyleSheet(QStringLiteral("QWidget#voiceCommandTile { border: 1px solid %1; border-radius: 10px; }")
                            .arg(color.name()));
    return tile;
}

}  // namespace

AiAutomationScreen::AiAutomationScreen(AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("AiAutomationScreen"));
    auto* appBar = new FeatureAppBar(titleText(), QStringLiteral("Smart reorder, auto-alerts aur voice rules"));
    connect(appBar, &FeatureAppBar::backRequested, this, &AiAutomationScreen::backRequested);

    // Made before the content column that places it, and hidden until showNote() has something to
    // say.
    note_ = new InlineAlert({}, PillTone::Success, QStringLiteral("✓"));
    note_->setObjectName(QStringLiteral("automationNote"));
    note_->iconBadge()->setVisible(false);
    note_->setVisible(false);

    auto* content = column({new HubBanner, note_, buildSummaryCard(), buildSwitchesCard(), buildCommandsCard()}, 14);
    auto* body = new PageBody(content, false);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(appBar);
    page->addWidget(body, 1);
    // paintEvent() fills the page with a theme colour, so a theme change needs a repaint.
    connect(&ctx_.theme, &ThemeProvider::changed, this, [this] { update(); });
    // Puts the new widgets into their idle state: button enabled, spinner and recap box hidden.
    updateSummary();
}

QWidget* AiAutomationScreen::buildSummaryCard() {
    generate_ = new QPushButton(generateText());
    generate_->setObjectName(QStringLiteral("generateRecap"));
    generate_->setProperty("tjxVariant", QStringLiteral("primary"));
    generate_->setCursor(Qt::PointingHandCursor);
    generate_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    generate_->setMinimumHeight(42);
    connect(generate_, &QPushButton::clicked, this, &AiAutomationScreen::generateDailySummary);
    // The spinner sits on the button itself and is placed by hand, not by a layout. With a button
    // height of 42 and a ring of 18, a top offset of 12 leaves 12 below and centres it: 12 + 18 +
    // 12 = 42. Changing one of these numbers means changing the others.
    spinner_ = new SpinnerRing(generate_, 18);
    spinner_->setColor(Qt::white);
    spinner_->move(14, 12);
    spinner_->setVisible(false);

    summaryText_ = new QLabel;
    summaryText_->setObjectName(QStringLiteral("summaryText"));
    // The recap contains text from the AI service. Left to detect the format itself, QLabel could
    // take parts of it for markup and change what is shown.
    summaryText_->setTextFormat(Qt::PlainText);
    summaryText_->setWordWrap(true);
    // Lets the user select and copy the recap, which is what showNote() advises when sharing fails
    // without an error text.
    summaryText_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    summaryText_->setFont(AppTheme::uiFont(10.5));
    share_ = new QPushButton(shareText());
    share_->setObjectName(QStringLiteral("shareRecap"));
    share_->setProperty("tjxVariant", QStringLiteral("tonal"));
    share_->setCursor(Qt::PointingHandCursor);
    connect(share_, &QPushButton::clicked, this, &AiAutomationScreen::shareSummary);
    summaryBox_ = new QWidget;
    summaryBox_->setObjectName(QStringLiteral("summaryBox"));
    auto* sv = new QVBoxLayout(summaryBox_);
    sv->setContentsMargins(12, 10, 12, 10);
    sv->setSpacing(10);
    sv->addWidget(summaryText_);
    sv->addWidget(share_, 0, Qt::AlignLeft);
    summaryBox_->setStyleSheet(
        QStringLiteral("QWidget#summaryBox { border: 1px solid palette(mid); border-radius: 12px; }"));

    auto* intro = text(QStringLiteral("Aaj ki bikri, kharche aur munafey ka automated smart recap generate karein."),
                       0.95, false, true);
    auto* card = new SectionCard(QStringLiteral("1-Tap AI Daily Closing Summary"), QString(), nullptr,
                                 column({intro, generate_, summaryBox_}, 12));
    card->setObjectName(QStringLiteral("summaryCard"));
    return card;
}

QWidget* AiAutomationScreen::switchRow(const QString& title, const QString& subtitle, ToggleSwitch* toggle) {
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 4, 0, 4);
    h->setSpacing(12);
    h->addWidget(column({text(title, 1.0, true, false, 2), text(subtitle, 0.9, false, true, 3)}, 2), 1);
    // The switch carries no caption of its own, as the title is a separate label. The name lets a
    // screen reader tell the three switches apart.
    toggle->setAccessibleName(title);
    toggle->setToolTip(title);
    h->addWidget(toggle, 0, Qt::AlignVCenter);
    return row;
}

QWidget* AiAutomationScreen::buildSwitchesCard() {
    // The stored values are read once, when the card is built. A setting changed elsewhere later
    // does not move these switches.
    const AutomationSettings settings;
    auto make = [this](const char* name, bool on) {
        auto* t = new ToggleSwitch;
        t->setObjectName(QString::fromLatin1(name));
        t->setCheckable(true);
        // Set before the connection is made, so that showing the stored value does not write it
        // back.
        t->setChecked(on);
        // The switch passes itself along, and storeSwitch() compares that pointer with the members
        // to find the setting. A new switch therefore needs a member and a branch there.
        connect(t, &ToggleSwitch::toggled, this, [this, t](bool checked) { storeSwitch(t, checked); });
        return t;
    };
    hsn_ = make("hsnAutoClassifier", settings.hsnClassifier());
    reminders_ = make("whatsAppReminders", settings.whatsAppReminders());
    lowStock_ = make("lowStockAlerts", settings.lowStockAlerts());
    auto* rows = column(
        {switchRow(QStringLiteral("Smart GST & HSN Auto-Classifier"),
                   QStringLiteral("Voice aur text se item ke HSN aur tax slab ko auto-detect karein"), hsn_),
         switchRow(QStringLiteral("AI Smart WhatsApp Due Reminders"),
                   QStringLiteral("Customer ke naam, balance aur UPI payment link ke sath automated message format"),
                   reminders_),
         switchRow(QStringLiteral("Predictive Low Stock Alert"),
                   QStringLiteral("Bikri ki speed dekhkar maal khatam hone se pehle alert bhejein"), lowStock_)},
        4);
    auto* card = new SectionCard(QStringLiteral("Active Automation Engines"), QString(), nullptr, rows);
    card->setObjectName(QStringLiteral("switchesCard"));
    return card;
}

QWidget* AiAutomationScreen::buildCommandsCard() {
    const QColor green(0x16, 0xA3, 0x4A), red(0xDC, 0x26, 0x26), teal(0x0D, 0x94, 0x88);
    // The tiles are examples to read: no click is connected to them, and the phrases are display
    // text.
    auto* tiles = column({text(QStringLiteral("Bas Mic dabayein aur aaram se bolein:"), 0.95, false, true),
                          commandTile(QStringLiteral("Sale entry + Stock auto-deduct"), green, QStringLiteral("🛒"),
                                      QStringLiteral("500 rupay biscuit becha")),
                          commandTile(QStringLiteral("Expense categorize + P&L update"), red, QStringLiteral("🧾"),
                                      QStringLiteral("2000 rupay chai and snacks kharcha")),
                          commandTile(QStringLiteral("Customer ledger credit entry"), teal, QStringLiteral("📒"),
                                      QStringLiteral("Ramesh ko 500 ka udhaar diya")),
                          commandTile(QStringLiteral("1-Tap udhaar settlement chukta"), teal, QStringLiteral("🤝"),
                                      QStringLiteral("Ramesh se 500 jama mila"))},
                         8);
    auto* card = new SectionCard(QStringLiteral("Hands-Free Voice Commands"), QString(), nullptr, tiles);
    card->setObjectName(QStringLiteral("commandsCard"));
    return card;
}

void AiAutomationScreen::storeSwitch(ToggleSwitch* toggle, bool on) {
    AutomationSettings settings;
    try {
        // The chain picks the setter by pointer. A toggle that matches none of the three members
        // stores nothing and shows no message.
        if (toggle == hsn_) settings.setHsnClassifier(on);
        else if (toggle == reminders_) settings.setWhatsAppReminders(on);
        else if (toggle == lowStock_) settings.setLowStockAlerts(on);
    } catch (const std::exception& e) {
        // Not stored: the switch shows what is in force.
        const QSignalBlocker block(toggle);
        // toggled fires after the state has changed, so the old value is the opposite of `on`.
        // Without the blocker this call would emit toggled again and store once more, which could
        // fail again and flip the switch back and forth.
        toggle->setChecked(!on);
        showNote(ownerMessage(QStringLiteral("Setting save nahi ho payi"), e), false);
    }
}

void AiAutomationScreen::generateDailySummary() {
    // One recap at a time: a call during a running request is dropped, so two answers cannot
    // compete for `summary_`.
    if (generating_) return;
    generating_ = true;
    // The old recap goes first, which hides its box and makes shareSummary() do nothing until the
    // new one has arrived.
    summary_.clear();
    updateSummary();
    AppState& state = ctx_.state;
    try {
        // This read runs directly on the calling thread and finishes before the question is sent.
        // If it throws, no question goes out, and the handler has to clear `generating_` itself
        // because no callback will do so.
        figures_ = DailySummary::figures(ctx_.services.db(), state.business(), state.customers(),
                                         Platform::clock().now().date());
    } catch (const std::exception& e) {
        generating_ = false;
        updateSummary();
        showNote(ownerMessage(QStringLiteral("Aaj ka hisaab padha nahi ja saka"), e), false);
        return;
    }
    // The answer may come after the screen has been destroyed. QPointer turns null then, where a
    // captured `this` would dangle.
    QPointer<AiAutomationScreen> self(this);
    // The callback keeps its own copy, so the recap is formatted with the same figures the
    // question was asked about.
    const DailyFigures figures = figures_;
    state.aiService().askBusiness(DailySummary::question(figures), DailySummary::storeContext(figures),
                                  [self, figures](const QString& answer) {
                                      if (!self) return;  // the screen was closed meanwhile
                                      // Flag and text are both set before updateSummary() reads
                                      // them, and the signal comes last, so a listener finds the
                                      // recap already on the page. Until this callback runs, the
                                      // button stays disabled.
                                      self->generating_ = false;
                                      self->summary_ = DailySummary::formatSummaryText(answer, figures);
                                      self->updateSummary();
                                      Q_EMIT self->summaryReady();
                                  });
}

void AiAutomationScreen::shareSummary() {
    if (summary_.isEmpty()) return;
    // Filled by shareText() when it has a reason to give. If it stays empty, the note falls back
    // to a general message that advises copying the text.
    QString error;
    if (ShareHelper::shareText(summary_, DailySummary::shareSubject(), &error))
        showNote(QStringLiteral("Summary share kar di gayi ✓"), true);
    else
        showNote(error.isEmpty() ? QStringLiteral("Share nahi ho paya. Summary copy karke bhejiye.") : error, false);
}

// Derives the widgets from `generating_` and `summary_` alone, so callers change those first and
// then call this. An empty summary hides the box along with its share button.
void AiAutomationScreen::updateSummary() {
    generate_->setEnabled(!generating_);
    generate_->setText(generating_ ? generatingText() : generateText());
    spinner_->setVisible(generating_);
    summaryText_->setText(summary_);
    summaryBox_->setVisible(!summary_.isEmpty());
}

void AiAutomationScreen::showNote(const QString& text, bool ok) {
    note_->flash(text, ok ? PillTone::Success : PillTone::Danger);
}

// isVisibleTo(this) tells whether the note would show if the screen did, so the text can be read
// even while the screen itself is not on display. Once the note is hidden the result is empty.
QString AiAutomationScreen::noteText() const { return note_->isVisibleTo(this) ? note_->text() : QString(); }

void AiAutomationScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The screen paints its own background from the theme, behind the app bar and the cards.
    p.fillRect(rect(), AppTheme::colors(this).background);
}

}  // namespace tijorix::ui
