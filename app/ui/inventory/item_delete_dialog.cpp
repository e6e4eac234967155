/*
 * Asks before an item is deleted. The dialog keeps its own copy of the item, and confirm() passes
 * that copy's id to the state. It closes with accept() only after the delete went through; a
 * failure shows its message and leaves the buttons ready for another try.
 */
#include "inventory/item_delete_dialog.h"

#include "components/dialog_form.h"
#include "foundation/owner_message.h"
#include "state/app_state.h"
#include "theme/app_theme.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tijorix::ui {

ItemDeleteDialog::ItemDeleteDialog(AppState& state, const Item& item, QWidget* parent)
    : QDialog(parent), state_(state), item_(item), title_(new QLabel(titleFor(item.name))),
      cancel_(new QPushButton(QStringLiteral("Cancel"))), delete_(new QPushButton(QStringLiteral("Delete"))),
      error_(new QLabel) {
    setObjectName(QStringLiteral("itemDeleteDialog"));
    setWindowTitle(titleFor(item.name));
    setMinimumWidth(340);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(22, 20, 22, 18);
    col->setSpacing(8);
    QFont tf = AppTheme::uiFont(13);
    tf.setBold(true);
    title_->setFont(tf);
    title_->setWordWrap(true);
    col->addWidget(title_);
    auto* question = new QLabel(questionText());
    question->setWordWrap(true);
    col->addWidget(question);
    error_->setObjectName(QStringLiteral("deleteError"));
    dialogform::addErrorAndButtons(col, error_, cancel_, delete_, parent);
    delete_->setObjectName(QStringLiteral("confirmDelete"));
    delete_->setProperty("tjxVariant", QStringLiteral("danger"));
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(delete_, &QPushButton::clicked, this, [this] { confirm(); });
}

QString ItemDeleteDialog::titleText() const { return title_->text(); }

// isVisibleTo() asks whether the label would show along with the dialog, so this also works before
// the dialog is on screen.
QString ItemDeleteDialog::errorText() const { return error_->isVisibleTo(this) ? error_->text() : QString(); }

bool ItemDeleteDialog::confirm() {
    try {
        // Failure arrives as an exception, so reaching accept() below means the call returned
        // normally.
        state_.deleteItem(item_.id);
    } catch (const std::exception& e) {
        error_->setText(ownerMessage(QStringLiteral("Item delete nahi ho paya"), e));
        error_->setVisible(true);
        return false;
    }
    accept();
    return true;
}

}  // namespace tijorix::ui
