#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace tijorix::ui::dialogform {

// Shows typed letters in capitals (GSTIN fields) without moving the cursor.
void keepCapitals(QLineEdit* edit);

// Every word's first letter upper-cased ("ramesh kumar" -> "Ramesh Kumar");
// the other letters stay as typed.
QString capitalisedWords(const QString& text);
// Capitalises each word of a name field as it is typed, keeping the cursor
// (a desktop keyboard ignores the input-method hint that does this on a phone).
void capitaliseWords(QLineEdit* edit);

// The foot of a form dialog: the hidden error line in the danger colour,
// then "Cancel" (a text button that never takes Enter) and the primary
// button (which does), right-aligned.
void addErrorAndButtons(QVBoxLayout* column, QLabel* error, QPushButton* cancel, QPushButton* primary,
                        const QWidget* themeSource);

}  // namespace tijorix::ui::dialogform
