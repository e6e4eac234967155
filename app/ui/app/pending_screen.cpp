/*
 * Fills a screen with one EmptyState (icon, title and message), kept in the middle by equal
 * stretches above and below it.
 */
#include "app/pending_screen.h"

#include "components/empty_state.h"

#include <QVBoxLayout>

namespace tijorix::ui {

PendingScreen::PendingScreen(const QString& title, const QString& message, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PendingScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addWidget(new EmptyState(QStringLiteral("🛠️"), title, message), 0, Qt::AlignCenter);
    layout->addStretch(1);
}

}  // namespace tijorix::ui
