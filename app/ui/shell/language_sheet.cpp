/*
 * Builds the language chooser as a two-column grid of chips and applies the choice through the
 * locale provider. Chips and codes are appended in step, so one index serves both lists. The
 * provider is held by reference and must outlive the sheet. Heading and colours are fixed at
 * construction, so a sheet opened later picks up a new language or theme.
 */
#include "shell/language_sheet.h"

#include "l10n/l10n.h"
#include "settings/locale_provider.h"
#include "theme/app_theme.h"

#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace tijorix::ui {

LanguageSheet::LanguageSheet(LocaleProvider& locale, QWidget* parent) : QDialog(parent), locale_(locale) {
    setObjectName(QStringLiteral("languageSheet"));
    const QString heading = L10n::tr(&locale, QStringLiteral("selectLanguage"));
    setWindowTitle(heading);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(20, 18, 20, 18);
    v->setSpacing(12);
    auto* title = new QLabel(heading, this);
    QFont tf = AppTheme::uiFont(13);
    tf.setBold(true);
    title->setFont(tf);
    v->addWidget(title);

    const ThemeColors& c = AppTheme::colors(parent ? parent : this);
    auto* grid = new QGridLayout;
    grid->setSpacing(8);
    const QString current = locale.languageCode();
    int i = 0;
    for (const QString& code : LocaleProvider::supportedLanguageCodes()) {
        auto* chip = new QToolButton(this);
        chip->setText(L10n::nameOf(code));
        chip->setCheckable(true);
        chip->setChecked(code == current);
        chip->setCursor(Qt::PointingHandCursor);
        chip->setToolButtonStyle(Qt::ToolButtonTextOnly);
        chip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        chip->setMinimumHeight(36);
        chip->setStyleSheet(QStringLiteral("QToolButton { border: 1px solid %1; border-radius: 18px; padding: 6px 12px;"
                                           " background: %2; color: %3; }"
                                           "QToolButton:checked { background: %4; border-color: %5; color: %5;"
                                           " font-weight: 700; }")
                                .arg(c.border.name(), c.surface.name(), c.text.name(),
                                     AppTheme::blend(c.brand, c.surface, 0.14).name(), c.brand.name()));
        connect(chip, &QToolButton::clicked, this, [this, code] { choose(code); });
        // Fills row by row: the chip with i = 3 lands in row 1, column 1.
        grid->addWidget(chip, i / 2, i % 2);
        chips_ << chip;
        codes_ << code;
        ++i;
    }
    v->addLayout(grid);
}

void LanguageSheet::choose(const QString& code) {
    const int index = codes_.indexOf(code);
    // A click toggles a checkable button before clicked() arrives, so clicking the current
    // language has just unchecked its chip; it is checked again here and the sheet stays open.
    if (code == locale_.languageCode()) {
        // Keep the chip selected; nothing changes.
        if (index >= 0) chips_[index]->setChecked(true);
        return;
    }
    // accept() is reached only after the provider has taken the language, so an accepted result
    // means that it was changed.
    if (!locale_.setLanguage(code)) return;
    // The chips share no button group, so exclusive selection is kept by hand.
    for (int i = 0; i < chips_.size(); ++i) chips_[i]->setChecked(i == index);
    accept();
}

}  // namespace tijorix::ui
