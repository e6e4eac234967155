/*
 * Shows the shop's profile and runs the actions of its sections: editing, language, theme, app
 * lock, backup, support, sign-out and deletion. The constructor builds the widgets once; after
 * that the refresh methods copy values from the application state, the locale and the lock flags
 * into them. Work that is answered later, such as the export, the PIN dialog and the
 * confirmations, goes through callbacks, and outcomes appear in the timed line of showNotice().
 * The switches listen to clicked, which setChecked() doesn't emit, so a refresh can't start an
 * action.
 */
#include "business/profile_screen.h"

#include "app/app_context.h"
#include "services/app_services.h"
#include "components/language_chips.h"
#include "components/brand_logo.h"
#include "components/clamped_label.h"
#include "components/layout_util.h"
#include "components/feature_app_bar.h"
#include "components/inline_alert.h"
#include "components/responsive_body.h"
#include "components/section_card.h"
#include "components/spinner_ring.h"
#include "components/toggle_switch.h"
#include "db/db_service.h"
#include "l10n/l10n.h"
#include "platform/app_paths.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "platform/share_service.h"
#include "platform/url_launcher.h"
#include "business/edit_business_dialog.h"
#include "auth/set_pin_dialog.h"
#include "billing/state_picker.h"
#include "auth/account_deletion.h"
#include "business/backup_export.h"
#include "business/backup_restore.h"
#include "foundation/owner_message.h"
#include "auth/security_service.h"
#include "state/app_state.h"
#include "settings/locale_provider.h"
#include "settings/theme_provider.h"
#include "theme/app_theme.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QGridLayout>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace tijorix::ui {

namespace {

// Stands in for the shop's name wherever there is no business: in the header, the backup's title
// and the support message.
const QString kNoBusinessName = QStringLiteral("Meri Dukaan");

// A tappable row: an icon, a title with a subtitle, and a chevron.
class ActionRow : public QAbstractButton {
public:
    ActionRow(const QString& icon, const QString& title, const QString& subtitle, bool danger,
              QWidget* parent = nullptr)
        : QAbstractButton(parent), icon_(icon), subtitle_(subtitle), danger_(danger) {
        // The title is the button's own text, read back by paintEvent(); the subtitle is a field
        // of its own since a button has just one text.
        setText(title);
        setAccessibleName(title);
        setCursor(Qt::PointingHandCursor);
        // Takes the width offered but keeps the hinted height of 60.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setMinimumHeight(58);
    }
    QString subtitle() const { return subtitle_; }
    QSize sizeHint() const override { return {280, 60}; }

protected:
    // The hover background depends on underMouse() at paint time, so entering and leaving must
    // each ask for a repaint.
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }
    void paintEvent(QPaintEvent*) override {
        const ThemeColors& c = AppTheme::colors(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Insetting by half a pixel puts the edge on pixel centres. In a row of 280 by 60 the box
        // runs from 0.5 to 279.5 across and its middle is at y 30.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        if (underMouse() || isDown()) {
            p.setPen(Qt::NoPen);
            p.setBrush(c.surfaceAlt);
            p.drawRoundedRect(r, 10, 10);
        }
        const QColor tint = danger_ ? c.danger : c.brand;
        // For that row the badge covers x 8.5 to 44.5 and y 12 to 48.
        const QRectF badge(r.left() + 8, r.center().y() - 18, 36, 36);
        p.setPen(Qt::NoPen);
        p.setBrush(AppTheme::blend(tint, c.surface, c.dark ? 0.22 : 0.12));
        p.drawEllipse(badge);
        QFont iconFont = font();
        iconFont.setPointSizeF(font().pointSizeF() * 1.2);
        p.setFont(iconFont);
        p.setPen(tint);
        p.drawText(badge, Qt::AlignCenter, icon_);

        const qreal textLeft = badge.right() + 12;
        // The 30 at the right keeps the text off the chevron: in the 280 wide row the text runs
        // from 56.5 to 249.5, while the chevron starts at 260.5.
        const QRectF textBox(textLeft, r.top() + 6, r.right() - textLeft - 30, r.height() - 12);
        QFont tf = font();
        tf.setWeight(QFont::DemiBold);
        const QFontMetricsF tm(tf);
        QFont sf = font();
        sf.setPointSizeF(font().pointSizeF() * 0.9);
        const QFontMetricsF sm(sf);
        const qreal total = tm.height() + 2 + sm.height();
        // Centres the two lines and the 2 pixel gap as one block: with lines of 18 and 16 the
        // total is 36, so around y 30 the title starts at 12 and the subtitle at 32.
        const qreal top = textBox.center().y() - total / 2;
        p.setFont(tf);
        p.setPen(danger_ ? c.danger : c.text);
        p.drawText(QRectF(textLeft, top, textBox.width(), tm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   tm.elidedText(text(), Qt::ElideRight, textBox.width()));
        p.setFont(sf);
        p.setPen(c.textMuted);
        p.drawText(QRectF(textLeft, top + tm.height() + 2, textBox.width(), sm.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, sm.elidedText(subtitle_, Qt::ElideRight, textBox.width()));
        p.setPen(QPen(c.textMuted, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // Both arms go 5 back from the tip and 6 up or down, here from (260.5, 24) through (265.5,
        // 30) to (260.5, 36).
        const QPointF tip(r.right() - 14, r.center().y());
        p.drawPolyline(QPolygonF{tip + QPointF(-5, -6), tip, tip + QPointF(-5, 6)});
    }

private:
    QString icon_;
    QString subtitle_;
    bool danger_;
};

// The profile header: painted as a card with a soft brand wash.
class HeaderCard : public QWidget {
public:
    explicit HeaderCard(QWidget* parent = nullptr) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Taken by value, so the fill changed below stays with this card.
        CardDecoration deco = AppTheme::cardDecoration(AppTheme::isDark(this));
        const ThemeColors& c = AppTheme::colors(this);
        deco.fill = AppTheme::blend(c.brand, c.surface, c.dark ? 0.14 : 0.06);
        AppTheme::paintCard(p, rect(), deco);
    }
};

// The brand logo inside a circle.
class Avatar : public QWidget {
public:
    explicit Avatar(int size, QWidget* parent = nullptr) : QWidget(parent), size_(size) {
        setFixedSize(size, size);
        // Multiplying first matters in whole numbers: 68 * 6 / 10 is 40, whereas 6 / 10 alone
        // would be 0. The logo is a child widget and so is drawn over the circle.
        auto* logo = new BrandLogo(size * 6 / 10, -1, this);
        logo->move((size - logo->logoSize()) / 2, (size - logo->logoSize()) / 2);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const ThemeColors& c = AppTheme::colors(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(AppTheme::blend(c.brand, c.surface, 0.35), 2));
        p.setBrush(c.surface);
        // The inset of 1 leaves room for half of the 2 pixel pen, which would otherwise be clipped
        // at the widget's edge.
        p.drawEllipse(QRectF(1, 1, size_ - 2, size_ - 2));
    }

private:
    int size_;
};

// Text that follows the theme at paint time and wraps (at most three lines).
ClampedLabel* textLabel(const QString& text, qreal scale = 1.0, bool bold = false, bool muted = false) {
    return ClampedLabel::styled(text, 3, scale, bold ? QFont::Bold : QFont::Normal, muted);
}

// A title with a subtitle on the left and a switch on the right.
QWidget* switchRow(const QString& title, ClampedLabel* subtitle, QAbstractButton* toggle) {
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(4, 6, 4, 6);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(textLabel(title, 1.0, true));
    texts->addWidget(subtitle);
    h->addLayout(texts, 1);
    h->addWidget(toggle, 0, Qt::AlignVCenter);
    // The switch has no caption of its own, so a screen reader gets the row's title.
    toggle->setAccessibleName(title);
    return row;
}

QWidget* column(const QList<QWidget*>& children, int spacing = 4) { return columnOf(children, spacing); }

}  // namespace

QString ProfileScreen::deleteBody() {
    return QStringLiteral(
        "Ye kaam wapas nahi ho sakta. Neeche wala sab permanently delete ho jayega:\n\n"
        "• Is device ka poora ledger, customers, suppliers, items, invoices\n"
        "• Business profile aur GST/UPI details\n"
        "• Cloud backup copy (agar sync on tha)\n"
        "• App lock PIN aur legal acceptance record\n\n"
        "Pehle \"Export Full Business Backup\" se apna backup le lena behtar hai.");
}

// Fills the area the cards leave free with the theme's colour, looked up anew at each paint.
void ProfileScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), AppTheme::colors(this).background);
}

ProfileScreen::ProfileScreen(AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("ProfileScreen"));

    // ---- 1. header -----------------------------------------------------------------
    auto* header = new HeaderCard;
    auto* hv = new QVBoxLayout(header);
    // The card is painted with a shadow inside the widget, so the shadow's margins are added to
    // the padding to count it from the card's edge.
    hv->setContentsMargins(QMargins(18, 16, 18, 16) + AppTheme::cardDecoration(false).shadowMargins);
    auto* top = new QHBoxLayout;
    top->setSpacing(14);
    top->addWidget(new Avatar(68), 0, Qt::AlignTop);
    name_ = textLabel({}, 1.45, true);
    name_->setObjectName(QStringLiteral("profileName"));
    phone_ = textLabel({}, 1.0, false, true);
    gstin_ = textLabel({}, 1.0, false, true);
    state_ = textLabel({}, 1.0, false, true);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    texts->addWidget(name_);
    texts->addWidget(phone_);
    texts->addWidget(gstin_);
    texts->addWidget(state_);
    top->addLayout(texts, 1);
    auto* edit = new QToolButton;
    edit->setObjectName(QStringLiteral("editProfile"));
    edit->setText(QStringLiteral("✏️"));
    edit->setToolTip(QStringLiteral("Edit Business Profile"));
    edit->setAccessibleName(QStringLiteral("Edit Business Profile"));
    edit->setCursor(Qt::PointingHandCursor);
    top->addWidget(edit, 0, Qt::AlignTop);
    hv->addLayout(top);
    upiRow_ = new QWidget;
    auto* upiH = new QHBoxLayout(upiRow_);
    // 82 is the avatar's 68 plus the spacing of 14, which lines the UPI text up with the name
    // above it.
    upiH->setContentsMargins(82, 4, 0, 0);
    upi_ = textLabel({});
    upiH->addWidget(upi_);
    hv->addWidget(upiRow_);
    connect(edit, &QToolButton::clicked, this, &ProfileScreen::editProfile);

    // ---- 2. language ------------------------------------------------------------------
    QWidget* chipsBox = makeLanguageChips(ctx_.locale, chips_, false);

    // ---- 3. theme ------------------------------------------------------------------------
    darkSwitch_ = new ToggleSwitch;
    darkSwitch_->setObjectName(QStringLiteral("darkModeSwitch"));
    darkSwitch_->setChecked(ctx.theme.isDark());
    connect(darkSwitch_, &QAbstractButton::clicked, this, [this](bool on) { ctx_.theme.toggleTheme(on); });
    QWidget* darkRow = switchRow(QStringLiteral("Dark Mode (AMOLED डार्क थीम)"),
                                 textLabel(QStringLiteral("High-contrast night mode & battery saving"), 0.92, false, true),
                                 darkSwitch_);

    // ---- 4. lock ------------------------------------------------------------------------------
    lockSwitch_ = new ToggleSwitch;
    lockSwitch_->setObjectName(QStringLiteral("lockSwitch"));
    lockSub_ = textLabel({}, 0.92, false, true);
    QWidget* lockRow = switchRow(QStringLiteral("4-Digit Security PIN Lock"), lockSub_, lockSwitch_);
    changePin_ = new QPushButton(QStringLiteral("Change PIN"));
    changePin_->setProperty("tjxVariant", QStringLiteral("tonal"));
    changePin_->setCursor(Qt::PointingHandCursor);
    bioSwitch_ = new ToggleSwitch;
    bioSwitch_->setObjectName(QStringLiteral("biometricSwitch"));
    bioRow_ = switchRow(QStringLiteral("Fingerprint / Face ID Unlock"),
                        textLabel(QStringLiteral("Biometric verification se instant kholen"), 0.92, false, true),
                        bioSwitch_);
    auto* changeRow = new QWidget;
    auto* changeH = new QHBoxLayout(changeRow);
    changeH->setContentsMargins(4, 0, 4, 4);
    changeH->addWidget(changePin_);
    changeH->addStretch(1);
    // refreshLock() hides this whole row through the button's parentWidget(), so the parent must
    // be changeRow; hiding anything wider would take other settings along.
    changePin_->setParent(changeRow);
    connect(lockSwitch_, &QAbstractButton::clicked, this, &ProfileScreen::setLockSwitch);
    connect(bioSwitch_, &QAbstractButton::clicked, this, &ProfileScreen::setBiometricSwitch);
    connect(changePin_, &QPushButton::clicked, this, &ProfileScreen::openPinDialog);

    // ---- 5. backup ------------------------------------------------------------------------------
    auto* exportRow = new ActionRow(QStringLiteral("⤓"), QStringLiteral("Export Full Business Backup"),
                                    QStringLiteral("All customer ledgers, invoices & inventory in JSON"), false);
    exportRow->setObjectName(QStringLiteral("exportBackup"));
    connect(exportRow, &QAbstractButton::clicked, this, &ProfileScreen::exportBackup);
    // Kept so that the row can be disabled while an export runs.
    exportRow_ = exportRow;
    {
        // Turns at the row's right end while the backup is written.
        auto* lay = new QHBoxLayout(exportRow);
        lay->setContentsMargins(0, 0, 16, 0);
        lay->addStretch(1);
        auto* spinner = new SpinnerRing(exportRow, 20);
        spinner->setObjectName(QStringLiteral("exportSpinner"));
        spinner->hide();
        lay->addWidget(spinner, 0, Qt::AlignVCenter);
        exportSpinner_ = spinner;
    }

    auto* restoreRow = new ActionRow(QStringLiteral("⤒"), QStringLiteral("Restore from backup"),
                                     QStringLiteral("Backup (JSON) file se dukaan ka data wapas laayein"), false);
    restoreRow->setObjectName(QStringLiteral("restoreBackup"));
    connect(restoreRow, &QAbstractButton::clicked, this, &ProfileScreen::restoreBackup);

    // ---- 6. legal and support ------------------------------------------------------------------
    auto* legalRow = new ActionRow(QStringLiteral("§"), QStringLiteral("Legal & Compliance Pack"),
                                   QStringLiteral("Privacy, Terms, Refund, Disclaimer, Grievance Officer"), false);
    legalRow->setObjectName(QStringLiteral("legalPack"));
    auto* deleteRow = new ActionRow(QStringLiteral("🗑"), QStringLiteral("Delete Account & All Data"),
                                    QStringLiteral("Cloud account + is device ka poora ledger hat jayega"), true);
    deleteRow->setObjectName(QStringLiteral("deleteAccount"));
    auto* helpRow = new ActionRow(QStringLiteral("☎"), QStringLiteral("Developer & CA Helpline (WhatsApp)"),
                                  QStringLiteral("Taxation & tech support for Indian merchants"), false);
    helpRow->setObjectName(QStringLiteral("helpline"));
    // Signal to signal: the screen opens no page itself, and the host decides what follows.
    connect(legalRow, &QAbstractButton::clicked, this, &ProfileScreen::legalRequested);
    connect(deleteRow, &QAbstractButton::clicked, this, &ProfileScreen::deleteAccount);
    connect(helpRow, &QAbstractButton::clicked, this, &ProfileScreen::openHelpline);

    // ---- 7. account actions ------------------------------------------------------------------------
    auto* logoutBtn = new QPushButton(QStringLiteral("Logout / Switch Account"));
    logoutBtn->setObjectName(QStringLiteral("logout"));
    logoutBtn->setCursor(Qt::PointingHandCursor);
    logoutBtn->setMinimumHeight(42);
    const QColor danger = colorsFor(ctx.theme.isDark()).danger;
    // The colour is fixed into the style sheet as text, so it doesn't follow the theme; the theme
    // handler below builds the same sheet again and both must stay alike.
    logoutBtn->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: %1; border: 1.5px solid %1; }")
                                 .arg(danger.name()));
    connect(logoutBtn, &QPushButton::clicked, this, &ProfileScreen::logout);
    auto* footer = textLabel(footerText(), 0.85, false, true);
    footer->setAlignment(Qt::AlignHCenter);

    const QList<QWidget*> sections{
        header,
        new SectionCard(QStringLiteral("Language / भाषा चुनें"), chipsBox),
        new SectionCard(QStringLiteral("App Appearance & Theme"), darkRow),
        new SectionCard(QStringLiteral("Security & App Lock"), column({lockRow, changeRow, bioRow_})),
        new SectionCard(QStringLiteral("Data Backup & Safety"), column({exportRow, restoreRow})),
        new SectionCard(QStringLiteral("Legal, Compliance & Support"), column({legalRow, deleteRow, helpRow})),
        new SectionCard(QStringLiteral("Account Actions"), column({logoutBtn, footer}, 12)),
    };

    notice_ = new InlineAlert({}, PillTone::Success, QStringLiteral("✓"));
    notice_->setObjectName(QStringLiteral("profileNotice"));
    notice_->setVisible(false);
    noticeTimer_ = new QTimer(this);
    noticeTimer_->setSingleShot(true);
    connect(noticeTimer_, &QTimer::timeout, notice_, &QWidget::hide);
    auto* noticeBox = new QWidget;
    auto* noticeH = new QHBoxLayout(noticeBox);
    noticeH->setContentsMargins(16, 8, 16, 0);
    noticeH->addWidget(notice_);

    auto* appBar = new FeatureAppBar(QStringLiteral("My Store Profile"));
    connect(appBar, &FeatureAppBar::backRequested, this, &ProfileScreen::backRequested);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(appBar);
    page->addWidget(noticeBox);
    page->addWidget(new ResponsiveBody(sections, false), 1);

    // From here on the three sources announce their changes and the screen follows; the refresh
    // calls at the end supply the first values, as no signal is sent for those.
    connect(&ctx.state, &AppState::changed, this, &ProfileScreen::refreshBusiness);
    connect(&ctx.locale, &LocaleProvider::changed, this, &ProfileScreen::refreshLanguage);
    // Covers what doesn't read the theme while painting: the switch's position and the logout
    // button's style sheet. update() then repaints the background.
    connect(&ctx.theme, &ThemeProvider::changed, this, [this, logoutBtn] {
        darkSwitch_->setChecked(ctx_.theme.isDark());
        logoutBtn->setStyleSheet(
            QStringLiteral("QPushButton { background: transparent; color: %1; border: 1.5px solid %1; }")
                .arg(colorsFor(ctx_.theme.isDark()).danger.name()));
        update();
    });

    SecurityService& security = ctx_.services.security();
    // The lock flags are the screen's own copies, read here and kept in step by the setters, so
    // they must be loaded before refreshLock() shows them.
    lockOn_ = security.isLockEnabled();
    bioOn_ = security.isBiometricsEnabled();
    refreshBusiness();
    refreshLanguage();
    refreshLock();
}

// ---- what is shown ---------------------------------------------------------------------

void ProfileScreen::refreshBusiness() {
    const auto& b = ctx_.state.business();
    name_->setText(b ? b->name : kNoBusinessName);
    // A value that is missing and one that is empty count the same: the line disappears.
    const bool hasPhone = b && b->phone && !b->phone->isEmpty();
    const bool hasGstin = b && b->gstin && !b->gstin->isEmpty();
    const bool hasUpi = b && b->upiId && !b->upiId->isEmpty();
    // The text is emptied as well as hidden because headerLines() goes by the text and not by
    // visibility.
    phone_->setText(hasPhone ? QStringLiteral("📞 ") + *b->phone : QString());
    phone_->setVisible(hasPhone);
    gstin_->setText(hasGstin ? QStringLiteral("GSTIN: ") + *b->gstin : QString());
    gstin_->setVisible(hasGstin);
    state_->setText(b ? QStringLiteral("State: ") + StatePicker::labelFor(b->stateCode) : QString());
    state_->setVisible(b.has_value());
    upi_->setText(hasUpi ? QStringLiteral("UPI ID: ") + *b->upiId : QString());
    upiRow_->setVisible(hasUpi);
}

QString ProfileScreen::businessNameText() const { return name_->text(); }

QStringList ProfileScreen::headerLines() const {
    QStringList out;
    // The order is that on screen, and lines without text are left out: a shop with a phone but no
    // GSTIN or UPI id gives two entries, phone and state.
    for (ClampedLabel* l : {phone_, gstin_, state_, upi_})
        if (!l->text().isEmpty()) out << l->text();
    return out;
}

void ProfileScreen::refreshLanguage() {
    const QString current = ctx_.locale.languageCode();
    // The chips carry their language code as a property, so the match is made on the code and not
    // on the caption.
    for (QToolButton* chip : chips_) chip->setChecked(chip->property("languageCode").toString() == current);
}

void ProfileScreen::refreshLock() {
    lockSwitch_->setChecked(lockOn_);
    lockSub_->setText(lockOn_ ? QStringLiteral("PIN enabled (Tap Change to update)")
                              : QStringLiteral("App open hone par PIN verify karein"));
    changePin_->parentWidget()->setVisible(lockOn_);
    bioRow_->setVisible(lockOn_);
    // Shows off while the lock is off even if bioOn_ is still set, since bioOn_ starts from its
    // own setting in the security service.
    bioSwitch_->setChecked(lockOn_ && bioOn_);
}

QString ProfileScreen::lockSubtitle() const { return lockSub_->text(); }

void ProfileScreen::showNotice(const QString& text, bool error) {
    notice_->setText(text);
    notice_->setTone(error ? PillTone::Danger : PillTone::Success);
    notice_->setVisible(true);
    // Restarts a running countdown, so a second message isn't hidden by the time left from the
    // first.
    noticeTimer_->start(kNoticeMs);
}

QString ProfileScreen::noticeText() const { return notice_->isVisibleTo(this) ? notice_->text() : QString(); }

// Tells about the last message and keeps its answer after the line is hidden.
bool ProfileScreen::noticeIsError() const { return notice_->tone() == PillTone::Danger; }

// ---- actions ----------------------------------------------------------------------------------

void ProfileScreen::editProfile() {
    EditBusinessDialog::openForShop(ctx_.state, this);
}

// Receives the position the click has already put the switch in; the flags decide what it finally
// shows. With a PIN stored the lock goes on at once, without one the switch jumps back and the PIN
// dialog opens.
void ProfileScreen::setLockSwitch(bool on) {
    SecurityService& security = ctx_.services.security();
    if (on) {
        if (security.hasPin()) {
            security.setLockEnabled(true);
            lockOn_ = true;
        } else {
            lockOn_ = false;  // stays off until a PIN is saved
            // Puts the clicked switch back to off before the dialog appears, so that a cancelled
            // dialog leaves nothing to undo.
            refreshLock();
            openPinDialog();
            return;
        }
    } else {
        security.setLockEnabled(false);
        lockOn_ = false;
        // The biometric row is hidden without the lock, so its flag falls with it, and a later
        // switch-on starts with biometrics shown as off.
        bioOn_ = false;
    }
    refreshLock();
}

void ProfileScreen::setBiometricSwitch(bool on) {
    SecurityService& security = ctx_.services.security();
    security.setBiometricsEnabled(on);
    bioOn_ = on;
    // Turning biometrics on can raise the lock flag, if the service reports the lock as enabled,
    // but never lowers it. Turning it off leaves the flag alone.
    if (on) lockOn_ = security.isLockEnabled() || lockOn_;
    refreshLock();
}

void ProfileScreen::openPinDialog() {
    // Serves both the Change PIN button and the first switch-on; in the second case lockOn_ turns
    // true here, after a PIN was saved. On a refusal the flags stay as they were.
    SetPinDialog::askAndSave(this, ctx_.services.security(), lockSwitch_, [this](bool saved) {
        if (!saved) {
            showNotice(QStringLiteral("PIN save nahi hua — 4 ank (0-9) daalein."), true);
            return;
        }
        lockOn_ = true;
        refreshLock();
        showNotice(pinSavedNotice(), false);
    });
}

// The whole shop is read on a worker thread with a database connection of its
// own; the row stays disabled with its spinner turning until the file is
// written, then the file is shared from here.
void ProfileScreen::exportBackup() {
    // One export at a time; backupWritten() opens the gate again.
    if (exporting_) return;
    // A copy of the whole shop is for the owner and the CA.
    if (!ctx_.state.allows(Permission::exportData)) {
        showNotice(refusalMessage(ctx_.state.role(), Permission::exportData), true);
        return;
    }
    const auto& b = ctx_.state.business();
    // Copied now, since the callback runs later, when the state may hold another name.
    const QString name = b ? b->name : kNoBusinessName;
    // The flag, the disabled row and the spinner are set before the work starts and undone in
    // backupWritten(), on success and failure alike.
    exporting_ = true;
    exportRow_->setEnabled(false);
    exportSpinner_->show();
    BackupExport::writeInBackground(this, ctx_.services.db().filePath(), b, Platform::clock().now(),
                                    Platform::paths().documentsDir(),
                                    [this, name](BackupExport::Result r) { backupWritten(name, r); });
}

void ProfileScreen::backupWritten(const QString& name, const BackupExport::Result& result) {
    exporting_ = false;
    exportRow_->setEnabled(true);
    exportSpinner_->hide();
    if (!result.ok) {
        // The reason comes from the export itself, already worded for the owner.
        showNotice(result.ownerText, true);
        return;
    }
    const QString subject = QStringLiteral("Tijorix Full Business Backup (") + name + QStringLiteral(")");
    // The file is already on disk at this point, so a failed share loses nothing and its notice
    // still names the path.
    if (Platform::share().shareFiles({result.filePath}, subject))
        showNotice(QStringLiteral("Backup taiyaar: ") + result.filePath, false);
    else
        showNotice(QStringLiteral("Backup file save ho gayi, par share nahi ho payi: ") + result.filePath, true);
}

void ProfileScreen::restoreBackup() {
    // When pickBackup_ is set it supplies the path in place of the file dialog. An empty path
    // means that nothing was chosen and ends the action without a message.
    const QString path = pickBackup_ ? pickBackup_()
                                     : QFileDialog::getOpenFileName(this, QStringLiteral("Restore from backup"),
                                                                    Platform::paths().documentsDir(),
                                                                    QStringLiteral("Tijorix backup (*.json)"));
    if (path.isEmpty()) return;
    // The whole file is read and checked before anything is asked or written.
    BackupContents backup;
    try {
        backup = BackupRestore::read(path);
    } catch (const std::exception& e) {
        showNotice(ownerMessage(QStringLiteral("Backup wapas nahi aa paya"), e), true);
        return;
    }
    // With no business there is nothing to replace, so the question is left out.
    if (!ctx_.state.business()) {
        applyBackup(backup);
        return;
    }
    // The question can be answered after this function has returned, so the callback has its own
    // copy of the backup and a pointer that turns null if the screen goes first.
    QPointer<ProfileScreen> self(this);
    askRestoreConfirmation([self, backup](bool yes) {
        if (yes && self) self->applyBackup(backup);
    });
}

void ProfileScreen::applyBackup(const BackupContents& backup) {
    try {
        // Returns where the previous data file was kept, or an empty string when there is none to
        // name; the notice adds the path in the first case.
        const QString kept = ctx_.state.restoreBackup(backup);
        showNotice(kept.isEmpty() ? QStringLiteral("Backup se dukaan wapas aa gayi.")
                                  : QStringLiteral("Backup se dukaan wapas aa gayi. Pehle ki file yahan rakhi hai: ") + kept,
                   false);
    } catch (const std::exception& e) {
        showNotice(ownerMessage(QStringLiteral("Backup wapas nahi aa paya"), e), true);
    }
}

void ProfileScreen::askRestoreConfirmation(std::function<void(bool)> answer) {
    // A set confirmRestore_ takes the question over completely and must call the answer itself.
    if (confirmRestore_) {
        confirmRestore_(std::move(answer));
        return;
    }
    auto* box = new QMessageBox(QMessageBox::Warning, restoreTitle(), restoreTitle(), QMessageBox::NoButton, this);
    box->setObjectName(QStringLiteral("restoreConfirmation"));
    box->setInformativeText(restoreBody());
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* cancel = box->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    QPushButton* replace = box->addButton(QStringLiteral("Replace shop"), QMessageBox::DestructiveRole);
    replace->setProperty("tjxVariant", QStringLiteral("danger"));
    // Cancel is both the default and the escape button, so a hasty Enter or Escape doesn't replace
    // the shop.
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    // finished arrives however the box is closed, and anything but a click on "Replace shop"
    // counts as no, so the caller gets an answer in either case.
    connect(box, &QMessageBox::finished, this, [box, replace, answer] { answer(box->clickedButton() == replace); });
    box->open();
}

void ProfileScreen::openHelpline() {
    const auto& b = ctx_.state.business();
    const QString text = QStringLiteral("Namaste Tijorix Support Team! Mujhe app me help chahiye.\nBusiness: ") +
                         (b ? b->name : kNoBusinessName);
    QUrl url(QStringLiteral("https://wa.me/"));
    QUrlQuery query;
    // QUrlQuery takes values as percent-encoded text, so the message is encoded first: a shop
    // called "50% Off" goes in as 50%25%20Off, and the line break as %0A.
    query.addQueryItem(QStringLiteral("text"), QString::fromLatin1(QUrl::toPercentEncoding(text)));
    url.setQuery(query);
    if (Platform::urlLauncher().open(url)) return;
    // No WhatsApp or browser: hand the message over so it can be sent another way.
    if (Platform::share().shareText(text, QStringLiteral("Tijorix Merchant Support")))
        showNotice(QStringLiteral("WhatsApp nahi khula — support message copy ho gaya, kisi bhi app se bhej dein."), false);
    else
        showNotice(QStringLiteral("WhatsApp nahi khula aur message share nahi ho paya."), true);
}

void ProfileScreen::logout() {
    // Signed out first, so that a listener of signedOut() already finds the sign-out done.
    ctx_.state.signOut();
    Q_EMIT signedOut();
}

// Same pattern as askRestoreConfirmation(): a set confirm_ answers in place of the box, Cancel is
// the default, and closing the box in another way counts as no.
void ProfileScreen::askDeleteConfirmation(std::function<void(bool)> answer) {
    if (confirm_) {
        confirm_(std::move(answer));
        return;
    }
    auto* box = new QMessageBox(QMessageBox::Warning, deleteTitle(), deleteTitle(), QMessageBox::NoButton, this);
    box->setObjectName(QStringLiteral("deleteConfirmation"));
    box->setInformativeText(deleteBody());
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* cancel = box->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    QPushButton* del = box->addButton(QStringLiteral("Delete permanently"), QMessageBox::DestructiveRole);
    del->setProperty("tjxVariant", QStringLiteral("danger"));
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    connect(box, &QMessageBox::finished, this, [box, del, answer] { answer(box->clickedButton() == del); });
    box->open();
}

void ProfileScreen::deleteAccount() {
    // Only the owner deletes the shop; a team login is told why not.
    if (!ctx_.state.allows(Permission::deleteRecords)) {
        showNotice(refusalMessage(ctx_.state.role(), Permission::deleteRecords), true);
        return;
    }
    QPointer<ProfileScreen> self(this);
    askDeleteConfirmation([self](bool yes) {
        // A no and a closed screen both end here, before anything is deleted.
        if (!yes || !self) return;
        const auto report =
            AccountDeletion::run(AccountDeletion::defaultSteps(self->ctx_.state, self->ctx_.services));
        // Checked again because the steps reach into the application state, and what reacts to
        // them may destroy this screen before run() returns.
        if (!self) return;
        // The flags are reset whether or not the deletion fully worked; the report decides the
        // tone of the message and the value that accountDeleted() carries.
        self->lockOn_ = false;
        self->bioOn_ = false;
        self->refreshLock();
        self->showNotice(report.message(), !report.ok());
        Q_EMIT self->accountDeleted(report.ok());
    });
}

}  // namespace tijorix::ui
