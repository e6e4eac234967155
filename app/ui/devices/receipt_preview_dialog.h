#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace tijorix::ui {

// Shows a plain-text thermal receipt as it will come out of the printer, in
// a monospaced font. "Copy ESC/POS Text" puts the text on the clipboard and
// closes the dialog with copied(); "Close" just closes it.
class ReceiptPreviewDialog : public QDialog {
    Q_OBJECT
public:
    ReceiptPreviewDialog(const QString& receiptText, bool is80mm, QWidget* parent = nullptr);

    // "Thermal Receipt Preview (58mm)" or "(80mm)".
    static QString titleFor(bool is80mm);
    QString receiptText() const;
    QPlainTextEdit* textView() const { return text_; }
    QPushButton* copyButton() const { return copy_; }
    QPushButton* closeButton() const { return close_; }

    void copyText();

Q_SIGNALS:
    void copied();

private:
    QString receipt_;
    QPlainTextEdit* text_;
    QPushButton* copy_;
    QPushButton* close_;
};

}  // namespace tijorix::ui
