/*
 * Supplies the painted card shell of the dashboards and the buttons on it that lead to other
 * screens. Creating and connecting such a button are separate steps: screenAction tags it with a
 * target and leaves it disabled, and wireActions later searches a widget tree for tags and
 * connects what the host can open. Buttons created after a wiring pass stay disabled until the
 * next one.
 */
#include "dashboard/dashboard_card.h"

#include "theme/app_theme.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace tijorix::ui {

QLabel* dashboardLabel(const QString& text, qreal pointSize, bool bold, const QColor& color) {
    auto* l = new QLabel(text);
    QFont f = AppTheme::uiFont(pointSize);
    f.setBold(bold);
    l->setFont(f);
    l->setWordWrap(true);
    if (color.isValid()) l->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
    return l;
}

DashboardCard::DashboardCard(QWidget* parent, int padding) : QWidget(parent), column_(new QVBoxLayout(this)) {
    // The shadow is drawn inside the widget's own rectangle, so its margins are added to the
    // padding.
    const QMargins shadow = AppTheme::cardDecoration(false).shadowMargins;
    column_->setContentsMargins(padding + shadow.left(), padding + shadow.top(), padding + shadow.right(),
                                padding + shadow.bottom());
    column_->setSpacing(8);
}

QString DashboardCard::notAvailableTip() { return QStringLiteral("Not available yet in this version"); }

QPushButton* DashboardCard::screenAction(const QString& text, const QString& target, bool flat) {
    auto* b = new QPushButton(text);
    b->setProperty("targetScreen", target);
    b->setFlat(flat);
    b->setEnabled(false);
    b->setToolTip(notAvailableTip());
    return b;
}

void DashboardCard::wireActions(QWidget* root, const Opener& opener) {
    if (!root) return;
    for (QPushButton* b : root->findChildren<QPushButton*>()) {
        const QString target = b->property("targetScreen").toString();
        if (target.isEmpty()) continue;
        const bool ok = opener.available && opener.open && opener.available(target);
        // Dropping earlier clicked connections lets wiring be repeated; otherwise one click would
        // open the target twice. A tagged button therefore can't keep a clicked handler of its
        // own.
        QObject::disconnect(b, &QPushButton::clicked, nullptr, nullptr);
        b->setEnabled(ok);
        b->setToolTip(ok ? QString() : notAvailableTip());
        if (QWidget* tile = b->parentWidget(); tile && tile->objectName().startsWith(QLatin1String("quick_")))
            tile->setToolTip(b->toolTip());
        if (ok) QObject::connect(b, &QPushButton::clicked, b, [open = opener.open, target] { open(target); });
    }
}

void DashboardCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    AppTheme::paintCard(p, QRectF(rect()), AppTheme::cardDecoration(AppTheme::isDark(this)));
}

}  // namespace tijorix::ui
