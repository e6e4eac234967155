/*
 * Builds a two-column grid of exclusive chips and ties each one to a language code. A click goes
 * to LocaleProvider::setLanguage(). No chip is checked here: the caller does that through the
 * returned list and the "languageCode" property.
 */
#include "components/language_chips.h"

#include "l10n/l10n.h"
#include "settings/locale_provider.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QToolButton>
#include <QWidget>

namespace tijorix::ui {

QWidget* makeLanguageChips(LocaleProvider& locale, QList<QToolButton*>& chips, bool outlineChecked) {
    auto* box = new QWidget;
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(8);
    auto* group = new QButtonGroup(box);
    // Checking one chip unchecks the others, and clicking the checked one does not clear it.
    group->setExclusive(true);
    const QString style = outlineChecked
                              ? QStringLiteral("QToolButton { border: 1px solid palette(mid); border-radius: 14px; "
                                               "padding: 5px 10px; } QToolButton:checked { font-weight: 600; "
                                               "border: 2px solid palette(highlight); }")
                              : QStringLiteral("QToolButton { border: 1px solid palette(mid); border-radius: 14px; "
                                               "padding: 5px 10px; } QToolButton:checked { font-weight: 600; }");
    const QStringList& codes = LocaleProvider::supportedLanguageCodes();
    for (int i = 0; i < codes.size(); ++i) {
        auto* chip = new QToolButton;
        chip->setCheckable(true);
        chip->setText(L10n::nameOf(codes.at(i)));
        chip->setProperty("languageCode", codes.at(i));
        chip->setCursor(Qt::PointingHandCursor);
        chip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        chip->setStyleSheet(style);
        group->addButton(chip);
        // Appended without clearing, so chips already in the caller's list stay in front.
        chips << chip;
        // Index 3 lands in row 1, column 1.
        grid->addWidget(chip, i / 2, i % 2);
        // clicked is not sent by setChecked(), so marking the current language from code does not
        // set it again. The code is copied but `locale` is held by reference, so it must outlive
        // the box.
        QObject::connect(chip, &QToolButton::clicked, box, [&locale, code = codes.at(i)] { locale.setLanguage(code); });
    }
    return box;
}

}  // namespace tijorix::ui
