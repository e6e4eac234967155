#include "devices/receipt_preview_dialog.h"

#include "platform/clipboard.h"
#include "platform/platform.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tijorix::ui {

QString ReceiptPreviewDialog::titleFor(bool is80mm) {
    return QStringLiteral("Thermal Receipt Preview (") + (is80mm ? QStringLiteral("80mm") : QStringLiteral("58mm")) +
           QLatin1Char(')');
}

ReceiptPreviewDialog::ReceiptPreviewDialog(const QString& receiptText, bool is80mm, QWidget* parent)
    : QDialog(parent), receipt_(receiptText) {
    setObjectName(QStringLiteral("receiptPreview"));
    setWindowTitle(titleFor(is80mm));
    setModal(true);

    text_ = new QPlainTextEdit(receiptText);
    text_->setObjectName(QStringLiteral("receiptText"));
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);  // the roll's own line breaks only
    // The platform's fixed font, else a common monospaced family: the
    // columns of the receipt only line up in a fixed-pitch font.
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (!QFontInfo(mono).fixedPitch()) {
        mono.setFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Noto Sans Mono"),
                          QStringLiteral("Liberation Mono"), QStringLiteral("Consolas"), QStringLiteral("Courier New"),
                          QStringLiteral("monospace")});
    }
    mono.setStyleHint(QFont::Monospace);
    mono.setFixedPitch(true);
    text_->setFont(mono);
    // Wide enough for a whole 80 mm line (48 columns) plus the frame and a
    // scroll bar; the payment link may run longer and scrolls sideways.
    const QFontMetrics fm(mono);
    text_->setMinimumWidth(fm.horizontalAdvance(QString(48, QLatin1Char('M'))) + 48);
    text_->setMinimumHeight(fm.lineSpacing() * 18);

    copy_ = new QPushButton(QStringLiteral("Copy ESC/POS Text"));
    copy_->setObjectName(QStringLiteral("copyReceipt"));
    copy_->setProperty("tjxVariant", QStringLiteral("primary"));
    close_ = new QPushButton(QStringLiteral("Close"));
    close_->setObjectName(QStringLiteral("closePreview"));
    close_->setProperty("tjxVariant", QStringLiteral("text"));
    connect(copy_, &QPushButton::clicked, this, &ReceiptPreviewDialog::copyText);
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close_);
    buttons->addWidget(copy_);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(18, 18, 18, 14);
    v->setSpacing(12);
    v->addWidget(text_, 1);
    v->addLayout(buttons);
}

QString ReceiptPreviewDialog::receiptText() const { return receipt_; }

void ReceiptPreviewDialog::copyText() {
    Platform::clipboard().setText(receipt_);  // exactly as made, trailing feeds included
    accept();
    Q_EMIT copied();
}

}  // namespace tijorix::ui
