/*
 * Builds one page of cards and keeps it in step with the stored settings. The constructor creates
 * the widgets, wires their signals, stacks the cards and then calls the refresh methods, which
 * read the services and write the result into the widgets. After that, change signals from the
 * shop state, locale, theme and preferences run the matching refresh again, while backend and
 * update values are read again when the page is shown. The switches listen to clicked, which Qt
 * does not emit for setChecked, so a refresh can move a switch without storing the setting again.
 * The lock card draws from two cached flags, lockOn_ and bioOn_, which must be set before
 * refreshLock runs.
 */
#include "settings/settings_screen.h"

#include "app/app_context.h"
#include "auth/security_service.h"
#include "auth/set_pin_dialog.h"
#include "business/edit_business_dialog.h"
#include "components/language_chips.h"
#include "components/clamped_label.h"
#include "components/empty_state.h"
#include "components/feature_app_bar.h"
#include "components/inline_alert.h"
#include "components/key_value_row.h"
#include "components/layout_util.h"
#include "components/responsive_body.h"
#include "components/section_card.h"
#include "components/status_pill.h"
#include "components/toggle_switch.h"
#include "foundation/money.h"
#include "l10n/l10n.h"
#include "platform/platform.h"
#include "platform/secret_store.h"
#include "services/app_services.h"
#include "settings/api_config.h"
#include "settings/app_update.h"
#include "settings/locale_provider.h"
#include "settings/settings_dialogs.h"
#include "settings/theme_provider.h"
#include "settings/ui_prefs.h"
#include "settings/update_service.h"
#include "state/app_state.h"
#include "theme/app_theme.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tijorix::ui {

namespace {

// How long a notice stays up, in milliseconds: 4 seconds.
constexpr int kNoticeMs = 4000;

// The label is made without a parent and gets one from the layout or card it is put into. Callers
// that need another line limit call setMaxLines on the result.
ClampedLabel* textLabel(const QString& text, qreal scale = 1.0, bool bold = false, bool muted = false) {
    return ClampedLabel::styled(text, 4, scale, bold ? QFont::DemiBold : QFont::Normal, muted);
}

// A title with a subtitle on the left and a switch on the right.
QWidget* switchRow(const QString& title, ClampedLabel* subtitle, ToggleSwitch* toggle) {
    // The row is parentless too; the layout gives it ownership of the texts and the switch. The
    // texts take the spare width (stretch 1), so the switch stays at the right edge.
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(4, 6, 4, 6);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(textLabel(title, 1.0, true));
    // A null subtitle is allowed and leaves the title alone in the column.
    if (subtitle) texts->addWidget(subtitle);
    h->addLayout(texts, 1);
    h->addWidget(toggle, 0, Qt::AlignVCenter);
    // The title is a separate label, so a screen reader would not tie it to the switch without
    // this name.
    toggle->setAccessibleName(title);
    return row;
}

// For subtitles that do not change. An empty one becomes null rather than an empty label, which
// would still take up a line. The lock row uses the other overload because refreshLock rewrites
// its subtitle later.
QWidget* switchRow(const QString& title, const QString& subtitle, ToggleSwitch* toggle) {
    return switchRow(title, subtitle.isEmpty() ? nullptr : textLabel(subtitle, 0.92, false, true), toggle);
}

// The name must be plain Latin-1; it becomes the object name by which the switch can be found.
ToggleSwitch* toggle(const char* name) {
    auto* t = new ToggleSwitch;
    t->setObjectName(QString::fromLatin1(name));
    return t;
}

// The variant is kept as a dynamic property on the button. The name, as in toggle(), must be
// Latin-1.
QPushButton* button(const QString& text, const char* name, const char* variant = "tonal") {
    auto* b = new QPushButton(text);
    b->setObjectName(QString::fromLatin1(name));
    b->setProperty("tjxVariant", QString::fromLatin1(variant));
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// A button at the left of its own row.
QWidget* leftAligned(QWidget* w, int left = 4) {
    // The stretch after the widget takes the rest of the width, so a button keeps its own size.
    // The default left margin of 4 lines up with the rows of switchRow; cards without such rows
    // pass 0.
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(left, 2, 4, 2);
    h->addWidget(w);
    h->addStretch(1);
    return row;
}

}  // namespace

// Delegates to the constructor below, so both ways of creating the page build it identically.
SettingsScreen::SettingsScreen(AppContext& ctx, QWidget* parent)
    : SettingsScreen(ctx, UpdateService::shared(), parent) {}

// Widgets come first and the refresh calls last, because the refresh methods use the member
// pointers without checking them for null.
SettingsScreen::SettingsScreen(AppContext& ctx, UpdateService& updates, QWidget* parent)
    : QWidget(parent), ctx_(ctx), updates_(updates) {
    setObjectName(QStringLiteral("SettingsScreen"));

    // ---- 1. the shop ----------------------------------------------------------------
    businessName_ = textLabel({}, 1.25, true);
    businessName_->setObjectName(QStringLiteral("settingsBusinessName"));
    QList<QWidget*> businessParts{businessName_};
    // Three lines for the three details refreshBusiness can show: GSTIN, phone and UPI ID. A
    // further detail there needs a further label here, or the last line is dropped.
    for (int i = 0; i < 3; ++i) {
        auto* line = textLabel({}, 0.95, false, true);
        businessLines_ << line;
        businessParts << line;
    }
    auto* edit = button(QStringLiteral("Edit"), "settingsEditBusiness");
    connect(edit, &QPushButton::clicked, this, &SettingsScreen::editBusiness);

    // ---- 2. the lock ----------------------------------------------------------------
    lockSwitch_ = toggle("settingsLockSwitch");
    lockSub_ = textLabel({}, 0.92, false, true);
    QWidget* lockRow = switchRow(QStringLiteral("4-Digit App PIN Lock"), lockSub_, lockSwitch_);
    changePin_ = button(QStringLiteral("Change PIN"), "settingsChangePin");
    changeRow_ = leftAligned(changePin_);
    bioSwitch_ = toggle("settingsBiometricSwitch");
    bioRow_ = switchRow(QStringLiteral("Fingerprint / Face ID Unlock"), QString(), bioSwitch_);
    // The clicked signal carries the state the switch has already flipped to, which is why
    // setLockSwitch has to put it back when a PIN is still missing.
    connect(lockSwitch_, &QAbstractButton::clicked, this, &SettingsScreen::setLockSwitch);
    connect(changePin_, &QPushButton::clicked, this, &SettingsScreen::openPinDialog);
    connect(bioSwitch_, &QAbstractButton::clicked, this, [this](bool on) {
        ctx_.services.security().setBiometricsEnabled(on);
        // The cached flag must follow the stored one before refreshLock, which would otherwise set
        // the switch back to its old position.
        bioOn_ = on;
        refreshLock();
    });

    // ---- 3. the theme ---------------------------------------------------------------
    darkSwitch_ = toggle("settingsDarkSwitch");
    QWidget* darkRow = switchRow(QString::fromUtf8("Dark Mode (डार्क थीम)"),
                                 QStringLiteral("Night mode / AMOLED battery saver"), darkSwitch_);
    // The switch hands over its new state; the connection to ThemeProvider::changed below then
    // sets it from the theme itself and repaints the page.
    connect(darkSwitch_, &QAbstractButton::clicked, this, [this](bool on) { ctx_.theme.toggleTheme(on); });

    // ---- 4. the language ------------------------------------------------------------
    QWidget* chipsBox = makeLanguageChips(ctx_.locale, chips_, true);

    // ---- 5. desktop power user -------------------------------------------------------
    powerSwitch_ = toggle("settingsPowerUserSwitch");
    sideSwitch_ = toggle("settingsSidePanelSwitch");
    denseSwitch_ = toggle("settingsDenseSwitch");
    hintsSwitch_ = toggle("settingsHintsSwitch");
    QWidget* powerRow = switchRow(QStringLiteral("Power user mode"), QString(), powerSwitch_);
    QWidget* sideRow = switchRow(QStringLiteral("Side panel (split view)"),
                                 QStringLiteral("Wide screen par feature ko tab ke paas kholo"), sideSwitch_);
    denseRow_ = switchRow(QStringLiteral("Dense tables & lists"), QStringLiteral("Zyada rows ek screen me"),
                          denseSwitch_);
    hintsRow_ = switchRow(QStringLiteral("Shortcut hint bar"), QStringLiteral("Window ke niche shortcut strip dikhao"),
                          hintsSwitch_);
    // "&&": a single "&" would be taken for a keyboard mnemonic.
    shortcuts_ = button(QStringLiteral("Saare shortcuts dekho"), "settingsShortcuts");
    shortcutsRow_ = leftAligned(shortcuts_);
    // These four switches just store their value. Showing and hiding the dependent rows is left to
    // refreshPrefs, which runs on UiPrefs::changed.
    connect(powerSwitch_, &QAbstractButton::clicked, this, [this](bool on) { ctx_.prefs.setPowerUser(on); });
    connect(sideSwitch_, &QAbstractButton::clicked, this, [this](bool on) { ctx_.prefs.setSidePanel(on); });
    connect(denseSwitch_, &QAbstractButton::clicked, this, [this](bool on) { ctx_.prefs.setDenseTables(on); });
    connect(hintsSwitch_, &QAbstractButton::clicked, this, [this](bool on) { ctx_.prefs.setShowHints(on); });
    connect(shortcuts_, &QPushButton::clicked, this, &SettingsScreen::openShortcuts);
    auto* powerIntro = textLabel(QStringLiteral("Counter operators ke liye: compact rows, Ctrl+K command palette aur "
                                                "poore keyboard shortcuts. Mouse ki zaroorat nahi."),
                                 0.92, false, true);

    // ---- 6. low stock -----------------------------------------------------------------
    lowStockSummary_ = textLabel({}, 0.95, true);
    lowStockSummary_->setObjectName(QStringLiteral("settingsLowStockSummary"));
    // The rows live in a widget of their own, so refreshLowStock can empty this layout and hide
    // the whole list without touching the summary or the empty state.
    lowStockList_ = new QWidget;
    lowStockRows_ = new QVBoxLayout(lowStockList_);
    lowStockRows_->setContentsMargins(0, 0, 0, 0);
    lowStockRows_->setSpacing(2);
    lowStockEmpty_ = new EmptyState(QStringLiteral("✅"), QStringLiteral("Sab theek hai — koi low stock nahi"),
                                    QStringLiteral("Stock Items screen me reorder level set karke automatic alerts on "
                                                   "karein."),
                                    nullptr, true);

    // ---- 7. backend and keys -------------------------------------------------------------
    backendBadge_ = new StatusPill(QString(), PillTone::Neutral);
    backendBadge_->setObjectName(QStringLiteral("settingsBackendBadge"));
    keyStore_ = textLabel({}, 0.88, false, true);
    keyStore_->setObjectName(QStringLiteral("settingsKeyStore"));
    // The doubled ampersand shows as a single one on the button.
    auto* manage = button(QStringLiteral("Manage Backend && AI Keys"), "settingsManageKeys", "primary");
    connect(manage, &QPushButton::clicked, this, &SettingsScreen::configRequested);

    // ---- 8. software update ---------------------------------------------------------------
    installed_ = new KeyValueRow(QStringLiteral("Installed version"), QString());
    installed_->setObjectName(QStringLiteral("settingsInstalledVersion"));
    lastChecked_ = new KeyValueRow(QStringLiteral("Last checked"), QString());
    lastChecked_->setObjectName(QStringLiteral("settingsLastChecked"));
    checkUpdates_ = button(QStringLiteral("Check for updates"), "settingsCheckUpdates", "primary");
    // Created without text because refreshUpdates chooses it, depending on whether a manifest
    // address is set.
    channel_ = button(QString(), "settingsUpdateChannel");
    connect(checkUpdates_, &QPushButton::clicked, this, &SettingsScreen::checkForUpdates);
    connect(channel_, &QPushButton::clicked, this, &SettingsScreen::openManifestDialog);
    auto* updateButtons = new QWidget;
    auto* ub = new QHBoxLayout(updateButtons);
    ub->setContentsMargins(4, 4, 4, 2);
    ub->addWidget(checkUpdates_);
    ub->addWidget(channel_);
    ub->addStretch(1);

    // ---- 9. legal ----------------------------------------------------------------------------
    auto* readLegal = button(QStringLiteral("Read all legal documents  ›"), "settingsReadLegal");
    connect(readLegal, &QPushButton::clicked, this, &SettingsScreen::legalRequested);

    // ---- the cards, in order ---------------------------------------------------------------
    auto* backendAction = new QWidget;
    auto* ba = new QHBoxLayout(backendAction);
    ba->setContentsMargins(0, 0, 0, 0);
    ba->addWidget(backendBadge_);
    // The order of this list is the order on the page. The titles also serve as keys for card(),
    // so rewording one means changing the callers that look it up.
    cards_ = {
        new SectionCard(QStringLiteral("Dukaan / Business Profile"), QString(), edit, columnOf(businessParts, 3)),
        new SectionCard(QStringLiteral("Security & Privacy"), QString(), nullptr,
                        columnOf({lockRow, changeRow_, bioRow_}, 2)),
        new SectionCard(QStringLiteral("App Appearance"), QString(), nullptr, darkRow),
        new SectionCard(QString::fromUtf8("Language / भाषा"), QString(), nullptr, chipsBox),
        new SectionCard(QStringLiteral("Desktop Power User Mode"), QString(), nullptr,
                        columnOf({powerIntro, powerRow, sideRow, denseRow_, hintsRow_, shortcutsRow_}, 2)),
        new SectionCard(QStringLiteral("Low-stock Alerts"), QString(), nullptr,
                        columnOf({lowStockSummary_, lowStockList_, lowStockEmpty_}, 6)),
        new SectionCard(QStringLiteral("Cloud Sync & AI Engine"), QString(), backendAction,
                        columnOf({textLabel(QStringLiteral("Configure Groq Cloud AI Keys, Firebase Cloud Sync, and view "
                                                           "local SQLite engine health.")),
                                  keyStore_, leftAligned(manage, 0)},
                                 8)),
        new SectionCard(QStringLiteral("Software Update"),
                        QStringLiteral("Naya version aate hi app banner dikhata hai. Update se aapka ledger safe "
                                       "rehta hai."),
                        nullptr, columnOf({installed_, lastChecked_, updateButtons}, 2)),
        new SectionCard(QStringLiteral("Legal & Compliance"),
                        QStringLiteral("Privacy Policy, Terms of Service, Refund Policy, Professional Disclaimer, data "
                                       "deletion aur Grievance Officer."),
                        nullptr, leftAligned(readLegal, 0)),
        new SectionCard(QStringLiteral("About Tijorix"), QString(), nullptr,
                        textLabel(QStringLiteral("Tijorix v2.0 Production\n• Hybrid Offline SQLite + Cloud Sync\n• CA "
                                                 "Compliance Hub (GSTR-1, GSTR-3B, P&L, Balance Sheet)\n• Multi-lingual "
                                                 "Voice Bookkeeping (Groq AI)"),
                                  0.95, false, true)),
    };
    // Both lines rely on the about card being last and on its child being the label from
    // textLabel. A card appended after it would receive the object name instead, and the cast
    // would then be applied to a widget of another type.
    cards_.last()->child()->setObjectName(QStringLiteral("settingsAbout"));
    static_cast<ClampedLabel*>(cards_.last()->child())->setMaxLines(0);

    notice_ = new InlineAlert({}, PillTone::Success, QStringLiteral("✓"));
    notice_->setObjectName(QStringLiteral("settingsNotice"));
    notice_->hide();
    noticeTimer_ = new QTimer(this);
    // Single shot, so one showNotice leads to one hide.
    noticeTimer_->setSingleShot(true);
    connect(noticeTimer_, &QTimer::timeout, notice_, &QWidget::hide);
    // The notice sits between the app bar and the body, outside the list of cards, so it does not
    // scroll away with them.
    auto* noticeBox = new QWidget;
    auto* nb = new QHBoxLayout(noticeBox);
    nb->setContentsMargins(16, 8, 16, 0);
    nb->addWidget(notice_);

    // A QList of SectionCard pointers does not convert to a QList of QWidget pointers, so the
    // cards are copied over one by one.
    QList<QWidget*> sections;
    for (SectionCard* c : cards_) sections << c;
    auto* appBar = new FeatureAppBar(title(), subtitle());
    connect(appBar, &FeatureAppBar::backRequested, this, &SettingsScreen::backRequested);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(appBar);
    page->addWidget(noticeBox);
    // The stretch of 1 gives the body the height left over by the app bar and the notice.
    page->addWidget(new ResponsiveBody(sections, false), 1);

    // One signal covers both the shop profile and the stock, so both are redrawn whichever of them
    // changed. Passing this as context ends the connection when the page is destroyed.
    connect(&ctx.state, &AppState::changed, this, [this] {
        refreshBusiness();
        refreshLowStock();
    });
    connect(&ctx.locale, &LocaleProvider::changed, this, &SettingsScreen::refreshLanguage);
    connect(&ctx.theme, &ThemeProvider::changed, this, [this] {
        darkSwitch_->setChecked(ctx_.theme.isDark());
        // The background is painted by paintEvent from the theme's colours, so a theme change
        // needs a repaint as well as the new switch position.
        update();
    });
    connect(&ctx.prefs, &UiPrefs::changed, this, &SettingsScreen::refreshPrefs);

    // What the screen shows on opening; the update values never stop it.
    SecurityService& security = ctx.services.security();
    // Read before refreshLock, which shows these flags and does not ask the service for them.
    lockOn_ = security.isLockEnabled();
    bioOn_ = security.isBiometricsEnabled();
    darkSwitch_->setChecked(ctx.theme.isDark());
    refreshBusiness();
    refreshLock();
    refreshLanguage();
    refreshPrefs();
    refreshLowStock();
    refreshBackend();
    refreshUpdates();
}

// The colour is looked up on each paint and not cached, so update() is enough after a theme
// change.
void SettingsScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), AppTheme::colors(this).background);
}

// The constructor connects no change signal for the service keys or the update service, so being
// shown again is the cue to read them once more. This also runs on the first showing.
void SettingsScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Back from the keys screen or another window: what may have changed there.
    refreshBackend();
    refreshUpdates();
}

SectionCard* SettingsScreen::card(const QString& title) const {
    // The title must match exactly, including case. The first match wins, and an unknown title
    // gives null, which callers have to check.
    for (SectionCard* c : cards_)
        if (c->title() == title) return c;
    return nullptr;
}

// ---- what is shown ----------------------------------------------------------------------

void SettingsScreen::refreshBusiness() {
    const auto& b = ctx_.state.business();
    // A missing shop and a name of nothing but spaces both fall back to the default name. Trimming
    // is just for the test; a real name is shown as stored.
    businessName_->setText(b && !b->name.trimmed().isEmpty() ? b->name : QStringLiteral("Meri Dukaan"));
    QStringList lines;
    // Skips a detail that is unset or blank, so the remaining ones move up without a gap.
    auto add = [&lines](const QString& label, const std::optional<QString>& value) {
        if (value && !value->trimmed().isEmpty()) lines << label + *value;
    };
    if (b) {
        add(QStringLiteral("GSTIN: "), b->gstin);
        add(QStringLiteral("Phone: "), b->phone);
        add(QStringLiteral("UPI ID: "), b->upiId);
    }
    // With a GSTIN and a UPI ID but no phone, lines holds two entries: labels 0 and 1 show them
    // and label 2 is hidden. value(i) gives an empty string past the end, which also clears text
    // left from an earlier shop.
    for (int i = 0; i < businessLines_.size(); ++i) {
        businessLines_.at(i)->setText(lines.value(i));
        businessLines_.at(i)->setVisible(i < lines.size());
    }
}

QStringList SettingsScreen::businessLines() const {
    // The name comes first, then the details in use, in page order.
    QStringList out{businessName_->text()};
    // isHidden tells whether the label itself was hidden by refreshBusiness. isVisible would also
    // be false for a used line while the page is not on screen.
    for (ClampedLabel* l : businessLines_)
        if (!l->isHidden()) out << l->text();
    return out;
}

// Draws the card from lockOn_ and bioOn_; whoever changes either flag must call this afterwards.
void SettingsScreen::refreshLock() {
    lockSwitch_->setChecked(lockOn_);
    lockSub_->setText(lockOn_ ? QStringLiteral("PIN enabled (Tap Change to update)")
                              : QStringLiteral("Protect your ledger with PIN"));
    changeRow_->setVisible(lockOn_);
    // The row needs both the lock and a device that offers biometrics. Availability is asked for
    // on each refresh, not cached.
    bioRow_->setVisible(lockOn_ && ctx_.services.security().isBiometricsAvailable());
    // With the lock off the switch shows off whatever bioOn_ holds.
    bioSwitch_->setChecked(lockOn_ && bioOn_);
}

void SettingsScreen::refreshLanguage() {
    const QString current = ctx_.locale.languageCode();
    // Chips are matched by the language code stored on them, not by their visible text. A code
    // that no chip carries leaves them unmarked.
    for (QToolButton* chip : chips_) chip->setChecked(chip->property("languageCode").toString() == current);
}

// Runs for changes made elsewhere too, since it hangs on UiPrefs::changed. The side panel row
// stays visible in either mode; the dense, hints and shortcuts rows follow power-user mode.
void SettingsScreen::refreshPrefs() {
    const UiPrefs& p = ctx_.prefs;
    powerSwitch_->setChecked(p.powerUser());
    sideSwitch_->setChecked(p.sidePanel());
    denseSwitch_->setChecked(p.denseTables());
    hintsSwitch_->setChecked(p.showHints());
    // Hidden, not changed: the two keep their stored values while power-user mode is off.
    denseRow_->setVisible(p.powerUser());
    hintsRow_->setVisible(p.powerUser());
    shortcutsRow_->setVisible(p.powerUser());
}

void SettingsScreen::refreshLowStock() {
    const QList<Item> low = ctx_.state.lowStockItems();
    lowStockSummary_->setText(money::grouped(double(low.size()), 0) + QStringLiteral(" item(s) below reorder level."));
    // The old rows have to go first, or each change of the shop state would add the whole list
    // again below them.
    clearLayout(lowStockRows_);
    for (const Item& item : low) {
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("settingsLowStockRow"));
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(4, 3, 4, 3);
        h->setSpacing(10);
        auto* icon = textLabel(QStringLiteral("⚠"), 1.05);
        icon->setColor(alertcolors::orange());
        auto* name = textLabel(item.name, 1.0, true);
        name->setMaxLines(1);
        // Stock first, then the reorder level: an item with 3 left and a level of 10 reads "3 /
        // 10".
        auto* figures = textLabel(money::grouped(item.stock, 0) + QStringLiteral(" / ") +
                                      money::grouped(item.reorderThreshold, 0),
                                  1.0, true);
        figures->setObjectName(QStringLiteral("settingsLowStockFigures"));
        figures->setMaxLines(1);
        figures->setColor(alertcolors::red());
        h->addWidget(icon, 0, Qt::AlignVCenter);
        h->addWidget(name, 1);
        h->addWidget(figures, 0, Qt::AlignRight | Qt::AlignVCenter);
        // lowStockRows() reads the row back from this property instead of searching the labels.
        // For the item above it holds the name, a tab and "3 / 10".
        row->setProperty("rowText", QString(item.name + QLatin1Char('\t') + figures->text()));
        lowStockRows_->addWidget(row);
    }
    // The list and the empty state are set from opposite tests of the same list, so exactly one of
    // them is switched on.
    lowStockList_->setVisible(!low.isEmpty());
    lowStockEmpty_->setVisible(low.isEmpty());
}

QStringList SettingsScreen::lowStockRows() const {
    QStringList out;
    // Rows come back in display order. The widget test passes over layout items that hold no
    // widget, such as spacers.
    for (int i = 0; i < lowStockRows_->count(); ++i)
        if (QWidget* w = lowStockRows_->itemAt(i)->widget()) out << w->property("rowText").toString();
    return out;
}

// The badge tells which keys are set, the line below it where they are kept. One key of either
// kind is enough for the success tone; with neither, the tone is neutral and the line speaks of
// offline use, since there is no key whose place could be named.
void SettingsScreen::refreshBackend() {
    const ApiConfig& cfg = ctx_.services.apiConfig();
    const bool ai = cfg.hasGroqKey();
    const bool cloud = !cfg.firebaseApiKey().isEmpty();
    const bool systemStore = Platform::secrets().isSystemStore();
    QString text;
    PillTone tone = PillTone::Success;
    if (ai && cloud) text = QStringLiteral("AI + Cloud keys set");
    else if (ai) text = QStringLiteral("AI key set");
    else if (cloud) text = QStringLiteral("Cloud key set");
    else {
        text = QStringLiteral("Offline mode — no keys");
        tone = PillTone::Neutral;
    }
    backendBadge_->setText(text);
    backendBadge_->setTone(tone);
    if (!ai && !cloud)
        keyStore_->setText(QStringLiteral("Bina keys ke offline NLP aur local SQLite poori tarah chalte hain."));
    else if (systemStore)
        keyStore_->setText(QStringLiteral("Keys is computer ke credential store mein surakshit hain."));
    else
        keyStore_->setText(QStringLiteral("Keys aapke user ki settings file mein hain (credential store nahi mila)."));
}

QString SettingsScreen::lastCheckedText(const std::optional<QDateTime>& when) {
    // Both an unset time and an invalid QDateTime count as no check so far.
    if (!when || !when->isValid()) return QStringLiteral("Never");
    // Day and month have no leading zero, while the 24-hour time does: March reads 3, and seven
    // past nine in the morning reads 09:07.
    return when->toString(QStringLiteral("d/M/yyyy HH:mm"));
}

void SettingsScreen::refreshUpdates() {
    const QString version = UpdateService::currentVersion().display();
    // An empty version shows a dash, without the "v" that goes before a real one.
    installed_->setValue(version.isEmpty() ? QStringLiteral("—") : QStringLiteral("v") + version);
    lastChecked_->setValue(lastCheckedText(updates_.lastCheckedAt()));
    channel_->setText(updates_.manifestUrl() ? QStringLiteral("Update channel") : QStringLiteral("Set update channel"));
    // Short values that must stay on one line ("Never" must not break in two).
    for (KeyValueRow* row : {installed_, lastChecked_}) {
        row->valueText()->setMaxLines(1);
        row->valueText()->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
        // Must come after setValue, because the width is measured from the text now in the label.
        // It is set again on each refresh since "Never" and a full date differ in width; the 4
        // extra pixels leave a little slack.
        row->valueText()->setMinimumWidth(row->valueText()->naturalWidth() + 4);
    }
}

void SettingsScreen::showNotice(const QString& text, bool error) {
    notice_->setText(text);
    notice_->setTone(error ? PillTone::Danger : PillTone::Success);
    notice_->show();
    // Starting a running timer restarts it: a second notice 3 seconds after the first replaces it
    // and stays its own full 4 seconds, so the pair is gone after 7.
    noticeTimer_->start(kNoticeMs);
}

// ---- actions --------------------------------------------------------------------------

void SettingsScreen::editBusiness() {
    // Nothing is read back here; the page follows AppState::changed, which runs refreshBusiness.
    EditBusinessDialog::openForShop(ctx_.state, this);
}

void SettingsScreen::setLockSwitch(bool on) {
    if (on) {
        // The switch turns on only once a PIN is saved.
        lockSwitch_->setChecked(lockOn_);
        openPinDialog();
        return;
    }
    ctx_.services.security().setLockEnabled(false);
    lockOn_ = false;
    // Clears the cached flag for display; openPinDialog reads the service's value again when a PIN
    // is next saved.
    bioOn_ = false;
    refreshLock();
}

void SettingsScreen::openPinDialog() {
    // Serves both turning the lock on and changing an existing PIN. The flags change just in the
    // saved case, so a failed change of PIN leaves a lock that was on shown as on.
    SetPinDialog::askAndSave(this, ctx_.services.security(), lockSwitch_, [this](bool saved) {
        if (!saved) {
            showNotice(QStringLiteral("PIN save nahi hua — 4 ank (0-9) daalein."), true);
            refreshLock();
            return;
        }
        lockOn_ = true;
        // Read again because setLockSwitch clears the cached flag when the lock is turned off.
        bioOn_ = ctx_.services.security().isBiometricsEnabled();
        refreshLock();
        showNotice(QStringLiteral("Security PIN set successfully!"), false);
    });
}

void SettingsScreen::checkForUpdates() {
    // The disabled button stops a second click, but the method is public and can be called
    // directly, so the flag guards that way in.
    if (checking_) return;
    checking_ = true;
    checkUpdates_->setEnabled(false);
    // The check may finish after the page has been destroyed. The guarded pointer is null by then,
    // and the callback returns without touching any member.
    QPointer<SettingsScreen> self(this);
    AppUpdate::check(this, updates_, [self] {
        if (!self) return;
        self->checking_ = false;
        self->checkUpdates_->setEnabled(true);
        // Reads the time of the last check and the manifest state again once the check has ended.
        self->refreshUpdates();
    });
}

void SettingsScreen::openManifestDialog() {
    auto* dialog = new ManifestUrlDialog(updates_, this);
    // open() returns at once, so the dialog has to outlive this method; it deletes itself on
    // closing instead of piling up as a child of the page.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // accepted follows a stored address, so cancelling leaves the button text as it was.
    connect(dialog, &QDialog::accepted, this, &SettingsScreen::refreshUpdates);
    dialog->open();
}

void SettingsScreen::openShortcuts() {
    // Purely informative, so no result is connected; its lifetime is handled as in
    // openManifestDialog.
    auto* dialog = new PowerShortcutsDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

}  // namespace tijorix::ui
