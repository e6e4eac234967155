/*
 * Shows the accountant's key figures and, to those who may manage the team, a form for creating
 * local logins and the list of existing ones. refresh() fills the figures from AppState and runs
 * again on its change signal; refreshTeam() rebuilds the list and runs at the start and after each
 * invite or removal. An invite is checked first, then its password is hashed in the background,
 * then the login is stored back on the GUI thread. Results and errors of all these steps go
 * through showNotice() into one shared notice.
 */
#include "team/team_screen.h"

#include "app/app_context.h"
#include "auth/password_credential.h"
#include "components/auto_fit_text.h"
#include "components/clamped_label.h"
#include "components/feature_app_bar.h"
#include "components/inline_alert.h"
#include "components/layout_util.h"
#include "components/page_body.h"
#include "components/responsive_row.h"
#include "components/section_card.h"
#include "dashboard/dashboard_figures.h"
#include "foundation/money.h"
#include "foundation/owner_message.h"
#include "platform/background_task.h"
#include "state/app_state.h"
#include "theme/app_theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tijorix::ui {

namespace {

// A label at the left and its amount at the right, shrunk to fit.
QWidget* figureRow(const QString& label, AutoFitText*& value, const QString& name) {
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 4, 0, 4);
    h->setSpacing(12);
    h->addWidget(ClampedLabel::styled(label, 2, 1.0, QFont::Normal, true), 1);
    // Handed back through the reference parameter, so the caller's member points at the label that
    // refresh() later fills.
    value = new AutoFitText(QString(), AppTheme::money(15), Qt::AlignRight | Qt::AlignVCenter);
    value->setObjectName(name);
    h->addWidget(value, 1);
    return row;
}

}  // namespace

QString TeamScreen::addedNotice(const QString& email, Role role) {
    return QStringLiteral("Login bana diya: ") + email + QStringLiteral(" (") + roleLabel(role) +
           QStringLiteral(") — sirf isi computer par, is email aur password se sign in hoga. Kuch bheja nahi gaya.");
}

TeamScreen::TeamScreen(AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("teamScreen"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    appBar_ = new FeatureAppBar(titleText(), subtitleText());
    connect(appBar_, &FeatureAppBar::backRequested, this, &TeamScreen::backRequested);
    v->addWidget(appBar_);

    // The CA's figures.
    auto* caText = ClampedLabel::styled(
        QStringLiteral("Apne CA ko read-only access do — wo sirf dekh sakte hain (sales, GST, reports), edit nahi. "
                       "Perfect for filing."),
        0, 0.95, QFont::Normal, true);
    auto* openCa = new QPushButton(QStringLiteral("Open CA read-only dashboard"));
    openCa->setObjectName(QStringLiteral("openCaDashboard"));
    openCa->setProperty("tjxVariant", QStringLiteral("tonal"));
    auto* caCard = new SectionCard(
        QStringLiteral("CA View (read-only)"),
        columnOf({caText, figureRow(QStringLiteral("Total Sales"), totalSales_, QStringLiteral("caTotalSales")),
                  figureRow(QStringLiteral("GST Payable"), gstPayable_, QStringLiteral("caGstPayable")),
                  figureRow(QStringLiteral("Outstanding Udhaar"), outstanding_, QStringLiteral("caOutstanding")),
                  openCa},
                 8));

    // The invite form: a login on this computer.
    email_ = new QLineEdit;
    email_->setObjectName(QStringLiteral("teamEmail"));
    email_->setPlaceholderText(QStringLiteral("CA / staff email"));
    email_->setAccessibleName(QStringLiteral("CA / staff email"));
    password_ = new QLineEdit;
    password_->setObjectName(QStringLiteral("teamPassword"));
    password_->setEchoMode(QLineEdit::Password);
    password_->setPlaceholderText(QStringLiteral("Password (min 6 char)"));
    password_->setAccessibleName(QStringLiteral("Password (min 6 char)"));
    role_ = new QComboBox;
    role_->setObjectName(QStringLiteral("teamRole"));
    role_->setAccessibleName(QStringLiteral("Role"));
    // The stored role name, not the visible text, is what invite() reads, so the wording can
    // change freely.
    role_->addItem(QStringLiteral("CA (read)"), roleName(Role::ca));
    role_->addItem(QStringLiteral("Staff"), roleName(Role::staff));
    role_->setCurrentIndex(0);
    invite_ = new QPushButton(QStringLiteral("Invite"));
    invite_->setObjectName(QStringLiteral("teamInvite"));
    invite_->setProperty("tjxVariant", QStringLiteral("primary"));
    invite_->setCursor(Qt::PointingHandCursor);
    connect(invite_, &QPushButton::clicked, this, &TeamScreen::invite);
    // Enter in the password field submits the form just as the button does.
    connect(password_, &QLineEdit::returnPressed, this, &TeamScreen::invite);
    inviteRow_ = new ResponsiveRow({email_, password_, role_, invite_}, kStackBelow);
    auto* inviteNote = ClampedLabel::styled(
        QStringLiteral("Staff: billing, customers aur stock. CA: sirf dekhna aur reports. Login isi computer par "
                       "banta hai — koi email nahi jaata."),
        0, 0.9, QFont::Normal, true);
    notice_ = new InlineAlert({}, PillTone::Success, QStringLiteral("✓"));
    notice_->setObjectName(QStringLiteral("teamNotice"));
    notice_->hide();
    auto* inviteCard =
        new SectionCard(QStringLiteral("Invite team member"), columnOf({inviteRow_, inviteNote, notice_}, 10));

    // The logins made so far.
    auto* listHost = new QWidget;
    teamList_ = new QVBoxLayout(listHost);
    teamList_->setContentsMargins(0, 0, 0, 0);
    teamList_->setSpacing(6);
    teamEmpty_ = ClampedLabel::styled(QStringLiteral("Abhi koi team login nahi hai."), 0, 0.95, QFont::Normal, true);
    teamEmpty_->setObjectName(QStringLiteral("teamEmpty"));
    teamCard_ = new SectionCard(QStringLiteral("Team logins"), columnOf({teamEmpty_, listHost}, 6));
    teamCard_->setObjectName(QStringLiteral("teamLogins"));

    // Read once, when the screen is built. The figures card stays visible either way.
    const bool manages = ctx_.state.allows(Permission::manageTeam);
    inviteCard->setVisible(manages);
    teamCard_->setVisible(manages);

    v->addWidget(new PageBody(columnOf({caCard, inviteCard, teamCard_}, 14), false), 1);

    connect(&ctx_.state, &AppState::changed, this, [this](Changes what) {
        // Only changes that can affect the figures matter here. The team list does not follow this
        // signal.
        if (what.testAnyFlags(Change::Figures | Change::Customers | Change::Business | Change::Session)) refresh();
    });
    // Both need the widgets created above, so they come last.
    refresh();
    refreshTeam();
}

void TeamScreen::refresh() {
    const AppState& s = ctx_.state;
    const bool privacy = s.privacyMode();
    const auto shown = [privacy](double v) { return privacy ? DashboardFigures::masked() : money::inr(v, 0); };
    const auto& stats = s.stats();
    // Balances are added with their sign: 500 and -200 give 300. The sum is rounded to whole paise
    // before display to drop the small errors that adding doubles leaves.
    double owed = 0;
    for (const Customer& c : s.customers()) owed += c.balance;
    // Until statistics are available the sales and GST figures show as zero.
    totalSales_->setText(shown(stats ? stats->totalSales : 0));
    gstPayable_->setText(shown(stats ? stats->gstPayable : 0));
    outstanding_->setText(shown(money::roundPaise(owed)));
}

void TeamScreen::refreshTeam() {
    while (QLayoutItem* item = teamList_->takeAt(0)) {
        // The row must outlive this call: a click on its Remove button leads through remove() to
        // here, while that button is still emitting its signal and the strings captured by its
        // handler are still in use. The layout item has no such user and is deleted at once.
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
    // Checked after the clearing, so that without the permission no old rows remain.
    if (!ctx_.state.allows(Permission::manageTeam)) return;
    QList<LocalUser> logins;
    try {
        logins = ctx_.state.teamLogins();
    } catch (const std::exception& e) {
        // logins stays empty after a failed read, and this message replaces whatever the notice
        // showed before.
        showNotice(ownerMessage(QStringLiteral("Team logins padh nahi paye"), e), true);
    }
    teamEmpty_->setVisible(logins.isEmpty());
    for (const LocalUser& u : logins) {
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("teamLogin"));
        // listedLogins() reads these two properties back, so their names must match there.
        row->setProperty("teamEmail", u.email);
        row->setProperty("teamRole", roleName(u.role));
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 2, 0, 2);
        h->setSpacing(10);
        h->addWidget(ClampedLabel::styled(u.email, 1, 1.0, QFont::DemiBold), 1);
        h->addWidget(ClampedLabel::styled(roleLabel(u.role), 1, 0.95, QFont::Normal, true));
        auto* removeButton = new QPushButton(QStringLiteral("Remove"));
        removeButton->setObjectName(QStringLiteral("teamRemove"));
        removeButton->setProperty("tjxVariant", QStringLiteral("text"));
        removeButton->setCursor(Qt::PointingHandCursor);
        // The id and email are captured by value because the list they come from ends with this
        // method.
        connect(removeButton, &QPushButton::clicked, this,
                [this, id = u.id, email = u.email] { remove(id, email); });
        h->addWidget(removeButton);
        teamList_->addWidget(row);
    }
}

void TeamScreen::invite() {
    // Needed besides the disabled button, since Enter in the password field still reaches this
    // method while a hash is being made.
    if (busy_) return;
    // The inputs are copied now, so edits made during the hashing do not affect the login being
    // created.
    const QString email = email_->text();
    // Checked as typed but trimmed before hashing: a password typed with a space at either end is
    // hashed without it.
    const QString password = password_->text();
    // If the role cannot be read, the read-only one is used, which grants the least.
    const Role role = roleFromName(role_->currentData().toString()).value_or(Role::ca);
    try {
        // Run before the hashing so that bad input is reported at once. An OwnerError carries a
        // message fit to show as it is; other exceptions get an introductory text.
        ctx_.state.checkTeamLogin(email, password, role);
    } catch (const OwnerError& e) {
        showNotice(e.message(), true);
        return;
    } catch (const std::exception& e) {
        showNotice(ownerMessage(QStringLiteral("Login nahi ban paya"), e), true);
        return;
    }
    // The background step gets only its own copy of the password and touches no widget, as widgets
    // may be used on the GUI thread alone.
    setBusy(true);
    notice_->hide();
    // The password's hash is slow on purpose: it is made off the GUI thread.
    runInBackground<QString>(
        this, [secret = password.trimmed()] { return credential::hash(secret); },
        [this, email, role](QString stored) {
            // Done before storing, so the form is usable again even if that throws.
            setBusy(false);
            try {
                const LocalUser added = ctx_.state.storeTeamLogin(email, stored, role);
                // The fields are cleared only after success; on an error the input stays for
                // another try.
                email_->clear();
                password_->clear();
                showNotice(addedNotice(added.email, role), false);
            } catch (const OwnerError& e) {
                showNotice(e.message(), true);
            } catch (const std::exception& e) {
                showNotice(ownerMessage(QStringLiteral("Login nahi ban paya"), e), true);
            }
            refreshTeam();
        });
}

// A false result means the login was already gone, which is shown as an error. The list is read
// again in every case, so an outdated row disappears too.
void TeamScreen::remove(const QString& id, const QString& email) {
    try {
        if (ctx_.state.removeTeamLogin(id))
            showNotice(QStringLiteral("Login hata diya: ") + email + QStringLiteral(" — ab is computer par sign in "
                                                                                     "nahi ho sakta."),
                       false);
        else
            showNotice(QStringLiteral("Yeh login pehle hi hat chuka hai."), true);
    } catch (const OwnerError& e) {
        showNotice(e.message(), true);
    } catch (const std::exception& e) {
        showNotice(ownerMessage(QStringLiteral("Login hata nahi paye"), e), true);
    }
    refreshTeam();
}

// There is a single notice, so a newer message replaces the older one.
void TeamScreen::showNotice(const QString& text, bool error) {
    noticeError_ = error;
    notice_->setTone(error ? PillTone::Danger : PillTone::Success);
    notice_->setText(text);
    notice_->show();
}

// Pairs the flag that invite() tests with the button's look; change them only together, through
// here.
void TeamScreen::setBusy(bool busy) {
    busy_ = busy;
    invite_->setEnabled(!busy);
    invite_->setText(busy ? QStringLiteral("Login ban raha hai…") : QStringLiteral("Invite"));
}

QString TeamScreen::totalSalesText() const { return totalSales_->text(); }
QString TeamScreen::gstPayableText() const { return gstPayable_->text(); }
QString TeamScreen::outstandingText() const { return outstanding_->text(); }
// isHidden() tells only whether the notice itself was hidden. isVisible() would also be false
// while the screen around it is not shown, and the text would be lost.
QString TeamScreen::noticeText() const { return notice_->isHidden() ? QString() : notice_->text(); }

// Gives one "email — role" entry for each row, in list order, using the stored role name instead
// of the label on screen. Rows awaiting deletion have already left the layout and are not counted.
QStringList TeamScreen::listedLogins() const {
    QStringList out;
    for (int i = 0; i < teamList_->count(); ++i)
        if (QWidget* w = teamList_->itemAt(i)->widget())
            out << w->property("teamEmail").toString() + QStringLiteral(" — ") + w->property("teamRole").toString();
    return out;
}

}  // namespace tijorix::ui
