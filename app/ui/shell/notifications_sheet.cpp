/*
 * Builds a dialog of notice rows from the application state at the moment it is constructed. The
 * state is read in the constructor and not kept, so later changes need a new sheet. Each row goes
 * through addRow(), which records its title, builds its widgets and, for a tappable row, wires the
 * click that closes the dialog and emits duesRequested().
 */
#include "shell/notifications_sheet.h"

#include "state/app_state.h"
#include "theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tijorix::ui {

// Counts customers, not amounts; zero and negative balances are left out. Balances of 500, 0, -200
// and 50 give 2.
int NotificationsSheet::customersWithDues(const AppState& state) {
    int n = 0;
    for (const Customer& c : state.customers())
        if (c.balance > 0) ++n;
    return n;
}

NotificationsSheet::NotificationsSheet(const AppState& state, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Notifications & Alerts"));
    setObjectName(QStringLiteral("notificationsSheet"));
    setMinimumWidth(360);
    // The layout has to exist before the first addRow() call, which appends to it through
    // layout().
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(20, 18, 20, 18);
    v->setSpacing(10);
    auto* heading = new QLabel(QStringLiteral("Notifications & Alerts"), this);
    QFont hf = AppTheme::uiFont(13);
    hf.setBold(true);
    heading->setFont(hf);
    v->addWidget(heading);

    const ThemeColors& c = AppTheme::colors(parent ? parent : this);
    addRow(QStringLiteral("🛡"), QStringLiteral("100% Offline SQLite Core Ready"),
           QStringLiteral("All transactions stored securely on this device"), c.success, false);
    const auto synced = state.lastSyncedAt();
    // The time of the last sync is shown without its date, in English form whatever the system
    // language: 14:05 becomes "02:05 PM". With no sync so far a fixed text takes its place.
    addRow(QStringLiteral("☁"),
           synced ? QStringLiteral("Cloud Sync: ") + QLocale(QLocale::English).toString(synced->toDateTime().time(), QStringLiteral("hh:mm AP"))
                  : QStringLiteral("Cloud Sync: Cloud sync ready for backup"),
           QStringLiteral("Encrypted ledger snapshot ready"), c.info, false);
    const int dues = customersWithDues(state);
    // With no dues the row is not created, and duesRow() stays null.
    if (dues > 0)
        addRow(QStringLiteral("₹"), QString::number(dues) + QStringLiteral(" Udhaar payment dues pending"),
               QStringLiteral("Tap to view and send WhatsApp reminders"), c.danger, true);
    v->addStretch(1);
}

// Rows appear in call order, and the title is stored in the same order, so rowTitles() matches the
// screen from top to bottom.
void NotificationsSheet::addRow(const QString& glyph, const QString& title, const QString& subtitle,
                                const QColor& tint, bool tappable) {
    titles_ << title;
    const ThemeColors& c = AppTheme::colors(parentWidget() ? parentWidget() : this);
    auto* row = new QPushButton(this);
    row->setFlat(true);
    // Rows that do nothing stay enabled too, so they are not drawn greyed out; they differ by the
    // cursor, the title colour and having no click connection.
    row->setEnabled(true);
    row->setCursor(tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // A push button takes its size hint from its own text and icon, not from a layout inside it,
    // so this minimum gives the row room for two lines.
    row->setMinimumHeight(58);
    row->setStyleSheet(QStringLiteral("QPushButton { text-align: left; border: 1px solid %1; border-radius: 12px;"
                                      " background: %2; }")
                           .arg(c.border.name(), c.surface.name()));
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(12, 8, 12, 8);
    h->setSpacing(12);
    auto* icon = new QLabel(glyph, row);
    icon->setFixedSize(34, 34);
    icon->setAlignment(Qt::AlignCenter);
    icon->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 10px; border: none;")
                            .arg(AppTheme::blend(tint, c.surface, 0.16).name(), tint.name()));
    h->addWidget(icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto* t = new QLabel(title, row);
    QFont tf = AppTheme::uiFont(10);
    tf.setBold(true);
    t->setFont(tf);
    t->setStyleSheet(QStringLiteral("border: none; background: transparent; color: %1;")
                         .arg(tappable ? c.danger.name() : c.text.name()));
    auto* s = new QLabel(subtitle, row);
    s->setFont(AppTheme::uiFont(8.5));
    s->setStyleSheet(QStringLiteral("border: none; background: transparent; color: %1;").arg(c.textMuted.name()));
    texts->addWidget(t);
    texts->addWidget(s);
    h->addLayout(texts, 1);
    // Mouse events pass through the labels to the button, which makes the whole row one click
    // target.
    for (QLabel* l : {icon, t, s}) l->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout()->addWidget(row);
    if (tappable) {
        dues_ = row;
        connect(row, &QPushButton::clicked, this, [this] {
            // The sheet is hidden first, so the receiver of the signal acts with it already out of
            // view.
            accept();
            Q_EMIT duesRequested();
        });
    }
}

}  // namespace tijorix::ui
