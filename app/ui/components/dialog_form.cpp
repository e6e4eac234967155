/*
 * Small helpers shared by form dialogs: two correct the letter case of a line edit while the user
 * types, and one builds the foot of the form. The case helpers listen to textEdited, which Qt
 * emits for user edits but not for setText(), so writing the corrected text back does not call the
 * handler again.
 */
#include "components/dialog_form.h"

#include "theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tijorix::ui::dialogform {

void keepCapitals(QLineEdit* edit) {
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const QString upper = text.toUpper();
        if (upper == text) return;
        // setText() moves the cursor to the end, so the position is saved first and restored
        // after. It still fits as long as upper-casing keeps the length.
        const int pos = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(pos);
    });
}

QString capitalisedWords(const QString& text) {
    QString out = text;
    bool wordStart = true;
    for (QChar& ch : out) {
        if (ch.isSpace()) {
            wordStart = true;
            continue;
        }
        // Only a lower-case letter whose capital is one character changes,
        // so the text keeps its length and the cursor its place.
        if (wordStart && ch.isLower()) ch = ch.toUpper();
        // Any character other than a space ends the word start, so "3rd floor" becomes "3rd Floor"
        // and "mary-ann" becomes "Mary-ann".
        wordStart = false;
    }
    return out;
}

void capitaliseWords(QLineEdit* edit) {
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const QString fixed = capitalisedWords(text);
        if (fixed == text) return;
        const int pos = edit->cursorPosition();
        edit->setText(fixed);
        edit->setCursorPosition(pos);
    });
}

void addErrorAndButtons(QVBoxLayout* column, QLabel* error, QPushButton* cancel, QPushButton* primary,
                        const QWidget* themeSource) {
    error->setWordWrap(true);
    error->setVisible(false);
    QPalette ep = error->palette();
    ep.setColor(QPalette::WindowText, colorsFor(AppTheme::isDark(themeSource)).danger);
    error->setPalette(ep);
    column->addWidget(error);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cancel->setProperty("tjxVariant", QStringLiteral("text"));
    // Push buttons in a dialog are auto-default unless told otherwise, and would then take Enter
    // whenever they have focus.
    cancel->setAutoDefault(false);
    primary->setProperty("tjxVariant", QStringLiteral("primary"));
    primary->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(primary);
    column->addSpacing(6);
    column->addLayout(buttons);
}

}  // namespace tijorix::ui::dialogform
