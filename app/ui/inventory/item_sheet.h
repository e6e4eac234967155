#pragma once

#include "records/item.h"

#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tijorix {
class AppState;
}

namespace tijorix::ui {

// The add / edit item sheet: "Naya Item Add Karein" or "Edit Item", the
// item's fields (numbers exactly as stored), and "Save Item" / "Update
// Item". A blank name is ignored; a number the shop cannot mean, or a save
// that fails, is shown in red with the sheet kept open as typed.
class ItemSheet : public QDialog {
    Q_OBJECT
public:
    ItemSheet(AppState& state, const std::optional<Item>& editing, QWidget* parent = nullptr);

    QLineEdit* nameEdit() const { return name_; }
    QLineEdit* rateEdit() const { return rate_; }
    QLineEdit* purchaseEdit() const { return purchase_; }
    QLineEdit* stockEdit() const { return stock_; }
    QLineEdit* unitEdit() const { return unit_; }
    QLineEdit* hsnEdit() const { return hsn_; }
    QLineEdit* gstEdit() const { return gst_; }
    QLineEdit* alertEdit() const { return alert_; }
    QLineEdit* barcodeEdit() const { return barcode_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelButton() const { return cancel_; }
    QString titleText() const;
    QString errorText() const;  // "" when no error is shown
    // The note under the HSN field once a code was suggested; "" otherwise.
    QString hsnHintText() const;
    const std::optional<Item>& saved() const { return saved_; }

    // The button: false when nothing was saved (a blank name, a refused
    // number, or the books could not be written).
    bool save();

private:
    void showError(const QString& text);
    // Fills a blank HSN field (and an untouched GST rate) of a new item from
    // the HSN lookup of its name.
    void suggestHsn();

    AppState& state_;
    std::optional<Item> editing_;
    QLabel* title_;
    QLineEdit* name_;
    QLineEdit* rate_;
    QLineEdit* purchase_;
    QLineEdit* stock_;
    QLineEdit* unit_;
    QLineEdit* hsn_;
    QLineEdit* gst_;
    QLineEdit* alert_;
    QLineEdit* barcode_;
    QPushButton* cancel_;
    QPushButton* save_;
    QLabel* error_;
    QLabel* hsnHint_ = nullptr;
    QString defaultGst_;
    QString suggestedFor_;
    std::optional<Item> saved_;
};

}  // namespace tijorix::ui
