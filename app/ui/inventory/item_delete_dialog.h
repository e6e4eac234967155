#pragma once

#include "records/item.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace tijorix {
class AppState;
}

namespace tijorix::ui {

// "Delete "<name>"?": Cancel, or Delete (red), which deletes the item. A
// delete that fails is shown in red and the dialog stays open.
class ItemDeleteDialog : public QDialog {
    Q_OBJECT
public:
    ItemDeleteDialog(AppState& state, const Item& item, QWidget* parent = nullptr);

    static QString titleFor(const QString& name) { return QStringLiteral("Delete \"") + name + QStringLiteral("\"?"); }
    static QString questionText() {
        return QStringLiteral("Kya aap sach mein is item ko delete karna chahte hain?");
    }

    QString titleText() const;
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* cancelButton() const { return cancel_; }
    QString errorText() const;

    // "Delete": false when the item could not be deleted.
    bool confirm();

private:
    AppState& state_;
    Item item_;
    QLabel* title_;
    QPushButton* cancel_;
    QPushButton* delete_;
    QLabel* error_;
};

}  // namespace tijorix::ui
