#pragma once

#include <QList>

class QToolButton;
class QWidget;

namespace tijorix {
class LocaleProvider;
}

namespace tijorix::ui {

// One checkable chip per supported language (named by L10n::nameOf, the code
// in the "languageCode" property), two to a row, exclusive; choosing one sets
// the language through `locale`. `chips` receives the chips in order.
// `outlineChecked` also draws the chosen chip's border in the highlight colour.
QWidget* makeLanguageChips(LocaleProvider& locale, QList<QToolButton*>& chips, bool outlineChecked);

}  // namespace tijorix::ui
