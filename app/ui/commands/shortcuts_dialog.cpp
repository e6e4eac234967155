/*
 * Builds a modal help window from the rows that ShortcutMap::helpRows() supplies, so the keys and
 * descriptions come from the shortcut map and not from this code. The constructor does the whole
 * job in one pass: theme first, then the header, the key grid and the Close button. Rows and label
 * colours are read only at that point, and showShortcutsDialog() makes a new dialog on each call.
 */
#include "commands/shortcuts_dialog.h"

#include "components/icon_badge.h"
#include "commands/shortcut_map.h"
#include "theme/app_theme.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tijorix::ui {

ShortcutsDialog::ShortcutsDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("tjxShortcutsDialog"));
    setWindowTitle(QStringLiteral("Keyboard Shortcuts"));
    setModal(true);
    const bool dark = AppTheme::isDark(parent);
    AppTheme::applyTo(this, dark);
    const ThemeColors& c = colorsFor(dark);
    // setStyleSheet() replaces the whole sheet, so whatever is already set is read back and put
    // first. The ids repeat the values of kChipName, kDescriptionName and kGroupName and have to
    // change with them.
    setStyleSheet(styleSheet() + QStringLiteral(R"(
QLabel#tjxKeyChip { background: %1; color: %2; border: 1px solid %3; border-radius: 6px; padding: 3px 8px; }
QLabel#tjxKeyDescription { color: %2; }
QLabel#tjxShortcutGroup { color: %4; }
)")
                                    .arg(c.surfaceAlt.name(), c.text.name(), c.border.name(), c.textMuted.name()));

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(24, 22, 24, 18);
    root->setSpacing(14);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    auto* icon = new IconBadge(QStringLiteral("⌨️"), 40, IconBadge::Shape::RoundedSquare, this);
    icon->setTone(PillTone::Primary);
    header->addWidget(icon);
    auto* title = new QLabel(QStringLiteral("Keyboard Shortcuts"), this);
    QFont titleFont = AppTheme::uiFont(14);
    titleFont.setWeight(QFont::Bold);
    title->setFont(titleFont);
    header->addWidget(title, 1);
    root->addLayout(header);

    QFont mono(QStringLiteral("monospace"));
    // If no family matches the name, the hint steers Qt to a fixed-pitch font.
    mono.setStyleHint(QFont::Monospace);
    mono.setFixedPitch(true);
    mono.setPointSizeF(9.5);
    mono.setWeight(QFont::DemiBold);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(8);
    grid->setColumnStretch(1, 1);
    int row = 0;
    QString group;
    for (const ShortcutHelpRow& line : ShortcutMap::helpRows()) {
        // A heading is added whenever the group differs from the row before, so the rows of one
        // group must be adjacent or its heading appears twice. With three rows in the first group,
        // its heading takes grid row 0 and the chips rows 1 to 3; row 4 becomes the 6-pixel gap
        // and the next heading takes row 5.
        if (line.group != group) {
            group = line.group;
            auto* heading = new QLabel(group.toUpper(), this);
            heading->setObjectName(QString::fromLatin1(kGroupName));
            heading->setAccessibleName(group);
            heading->setFont(AppTheme::eyebrow());
            if (row > 0) grid->setRowMinimumHeight(row++, 6);
            grid->addWidget(heading, row++, 0, 1, 2);
        }
        auto* chip = new QLabel(line.keys, this);
        chip->setObjectName(QString::fromLatin1(kChipName));
        chip->setFont(mono);
        chip->setAlignment(Qt::AlignCenter);
        auto* description = new QLabel(line.description, this);
        description->setObjectName(QString::fromLatin1(kDescriptionName));
        description->setFont(AppTheme::uiFont(10.5));
        // The alignment keeps each chip at its own size; without it the bordered label would
        // stretch across the column.
        grid->addWidget(chip, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
        grid->addWidget(description, row, 1);
        ++row;
    }
    root->addLayout(grid);
    root->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(close);
    root->addLayout(buttons);

    setMinimumWidth(520);
}

void ShortcutsDialog::showShortcutsDialog(QWidget* context) {
    // exec() blocks until the dialog closes, so the dialog can live on the stack. A null context
    // gives it no parent.
    ShortcutsDialog dialog(context ? context->window() : nullptr);
    dialog.exec();
}

}  // namespace tijorix::ui
